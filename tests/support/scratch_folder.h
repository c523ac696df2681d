// A fresh folder under the temporary folder for one test, removed with everything in it at the
// end of the test.
#pragma once

#include <string>

namespace rz::test {

class ScratchFolder {
public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    // The folder, with a trailing backslash.
    [[nodiscard]] const std::wstring& path() const { return m_path; }
    // `name` inside the folder.
    [[nodiscard]] std::wstring operator/(const std::wstring& name) const { return m_path + name; }
    // Writes `bytes` to the file `name` inside the folder and gives its path.
    std::wstring Put(const std::wstring& name, const std::string& bytes) const;

private:
    std::wstring m_path;
};

// Writes `bytes` to `path`, replacing it; true when all were written.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);
// The whole file; empty when it cannot be read.
[[nodiscard]] std::string ReadFileBytes(const std::wstring& path);

}  // namespace rz::test
