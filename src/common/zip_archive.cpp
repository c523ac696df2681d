#include "common/zip_archive.h"

#include "common/module_path.h"
#include "common/safe_path.h"
#include "common/text.h"

#include <unzip.h>
// After unzip.h, whose types it uses.
#include <iowin32.h>

#include <vector>

namespace rz {

void handle_traits::Unzip::Close(void* archive) noexcept { ::unzClose(archive); }

namespace {

// General-purpose flag bits of an item.
constexpr uLong kFlagEncrypted = 0x0001;
constexpr uLong kFlagUtf8Name = 0x0800;
constexpr size_t kMaxItemName = 1024;
constexpr unsigned kReadChunk = 64 * 1024;

std::wstring FullPath(const wchar_t* path) {
    wchar_t buffer[MAX_PATH];
    const DWORD length = ::GetFullPathNameW(path, MAX_PATH, buffer, nullptr);
    if (length == 0 || length >= MAX_PATH) return path;
    return std::wstring(buffer, length);
}

bool EnsureFolder(const std::wstring& folder) {
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return CreateDirectoryTree(folder);
}

std::wstring ParentOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// Copies the open item into `target`; a short or damaged item leaves no file behind.
bool WriteCurrentItem(unzFile archive, const std::wstring& target) {
    UniqueFile file(
        ::CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    std::vector<char> buffer(kReadChunk);
    bool written = true;
    for (;;) {
        const int read = ::unzReadCurrentFile(archive, buffer.data(), kReadChunk);
        if (read == 0) break;
        DWORD done = 0;
        if (read < 0 || !::WriteFile(file.get(), buffer.data(), DWORD(read), &done, nullptr) || done != DWORD(read)) {
            written = false;
            break;
        }
    }
    // Closing the item is where a wrong checksum shows.
    if (::unzCloseCurrentFile(archive) != UNZ_OK) written = false;
    file.reset();
    if (!written) ::DeleteFileW(target.c_str());
    return written;
}

}  // namespace

bool KZipArchive::Open(const wchar_t* zipPath) {
    Close();
    if (!zipPath || !*zipPath) return false;
    const DWORD attributes = ::GetFileAttributesW(zipPath);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    zlib_filefunc64_def io;
    ::fill_win32_filefunc64W(&io);
    m_archive.reset(::unzOpen2_64(zipPath, &io));
    if (!m_archive) return false;
    const std::wstring full = FullPath(zipPath);
    size_t slash = full.find_last_of(L'\\');
    if (slash == std::wstring::npos) slash = full.find_last_of(L'/');
    m_baseDir = slash == std::wstring::npos ? std::wstring() : full.substr(0, slash);
    return true;
}

bool KZipArchive::SetBaseDir(const wchar_t* folder) {
    if (!m_archive || !folder || !*folder) return false;
    m_baseDir = FullPath(folder);
    return true;
}

bool KZipArchive::ExtractAll() {
    if (!m_archive) return false;
    unz_global_info64 info{};
    if (::unzGetGlobalInfo64(m_archive.get(), &info) != UNZ_OK) return false;
    bool all = true;
    int step = ::unzGoToFirstFile(m_archive.get());
    for (ZPOS64_T index = 0; index < info.number_entry && step == UNZ_OK; ++index) {
        if (!ExtractCurrentItem()) all = false;
        step = ::unzGoToNextFile(m_archive.get());
    }
    // A directory that breaks off early lost the items after the break.
    if (step != UNZ_OK && step != UNZ_END_OF_LIST_OF_FILE) all = false;
    return all;
}

bool KZipArchive::ExtractCurrentItem() {
    unz_file_info64 info{};
    char name[kMaxItemName + 1] = {};
    if (::unzGetCurrentFileInfo64(m_archive.get(), &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    if (info.size_filename > kMaxItemName || (info.flag & kFlagEncrypted)) return false;
    const std::wstring relative =
        CodePageToWide(std::string_view(name, info.size_filename), (info.flag & kFlagUtf8Name) ? CP_UTF8 : CP_OEMCP);
    const auto target = ConfinePath(m_baseDir, relative);
    if (!target) return false;

    const bool isFolder = relative.back() == L'/' || relative.back() == L'\\';
    if (isFolder) return EnsureFolder(target->substr(0, target->size() - 1));
    if (!EnsureFolder(ParentOf(*target))) return false;
    if (::unzOpenCurrentFile(m_archive.get()) != UNZ_OK) return false;
    return WriteCurrentItem(m_archive.get(), *target);
}

void KZipArchive::Close() {
    m_archive.reset();
    m_baseDir.clear();
}

}  // namespace rz
