// A fresh folder under the temporary folder for one test, removed with everything in it at the end.
#pragma once

#include <string>
#include <string_view>

namespace test {

class ScratchFolder {
public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    [[nodiscard]] const std::wstring& Path() const { return m_path; }
    // `name` inside the folder.
    [[nodiscard]] std::wstring File(std::wstring_view name) const;

    // Writes `bytes` to the file `name` and gives its path.
    std::wstring Write(std::wstring_view name, std::string_view bytes) const;
    // The file's bytes; empty when it cannot be read.
    [[nodiscard]] std::string Read(std::wstring_view name) const;

private:
    std::wstring m_path;
};

}  // namespace test
