// Unpacks a downloaded zip archive into a folder: every item lands below the base folder under
// the relative name stored in the archive. Names that would leave the folder are refused.
#pragma once

#include "common/handle.h"

#include <string>

namespace rz {

namespace handle_traits {
struct Unzip {
    static constexpr void* Invalid() noexcept { return nullptr; }
    static void Close(void* archive) noexcept;
};
}  // namespace handle_traits

class KZipArchive {
public:
    KZipArchive() = default;
    KZipArchive(const KZipArchive&) = delete;
    KZipArchive& operator=(const KZipArchive&) = delete;
    ~KZipArchive() = default;

    // Closes an open archive, then opens `zipPath`; the base folder becomes the folder that holds
    // it. False for a null path, a missing file or one that is not a zip archive.
    bool Open(const wchar_t* zipPath);
    // The folder under which items are written; false without an open archive or for no folder.
    bool SetBaseDir(const wchar_t* folder);
    // Writes every item in index order, creating folders as needed. An item that fails (a damaged
    // one, an encrypted one, or one whose name is absolute, names a drive or steps up with "..")
    // is skipped and the rest are still written; the answer is true only when every item was.
    bool ExtractAll();
    void Close();

    [[nodiscard]] bool IsOpen() const noexcept { return m_archive.valid(); }
    [[nodiscard]] const std::wstring& BaseDir() const noexcept { return m_baseDir; }

private:
    bool ExtractCurrentItem();

    Owned<void*, handle_traits::Unzip> m_archive;
    std::wstring m_baseDir;
};

}  // namespace rz
