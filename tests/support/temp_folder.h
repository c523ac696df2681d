// A fresh folder for one test, removed with everything in it when the test ends; and the folder
// of the fixture files that the build copies beside the test programs.
#pragma once

#include <string>

namespace rz::test {

class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    // The folder's full path, without a trailing backslash.
    [[nodiscard]] const std::wstring& path() const noexcept { return m_path; }
    // `relative` below the folder.
    [[nodiscard]] std::wstring operator/(const std::wstring& relative) const { return m_path + L"\\" + relative; }

private:
    std::wstring m_path;
};

// The full path of a fixture file by name.
[[nodiscard]] std::wstring FixturePath(const std::wstring& name);

// Whole-file helpers for checking what code under test wrote.
[[nodiscard]] bool FileExists(const std::wstring& path);
[[nodiscard]] bool FolderExists(const std::wstring& path);
[[nodiscard]] std::string ReadFileBytes(const std::wstring& path);
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);

}  // namespace rz::test
