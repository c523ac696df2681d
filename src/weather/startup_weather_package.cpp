#include "weather/startup_weather_package.h"

#include "common/mendor/upd_dll_requests.h"
#include "common/module_path.h"
#include "common/settings_store.h"
#include "common/tip_settings.h"
#include "common/win.h"
#include "common/yr_ini.h"
#include "common/zip_archive.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr wchar_t kPackageFolder[] = L"data\\startup_weather_pop";
constexpr wchar_t kImageFolder[] = L"data\\startup_weather_pop\\img";
constexpr wchar_t kRemoteFolder[] = L"/startup_weather_pop/";
constexpr wchar_t kIndexZip[] = L"index.zip";
constexpr wchar_t kIndexFile[] = L"\\index.ini";
constexpr wchar_t kIndexSection[] = L"file";
// Where an archive is unpacked before its items replace those of the target folder.
constexpr wchar_t kStagingSuffix[] = L".unpack";
constexpr DWORD kMaxPackageName = 260;

bool IsFolder(const std::wstring& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool EnsureFolder(const std::wstring& folder) { return rz::CreateDirectoryTree(folder) && IsFolder(folder); }

std::wstring WithoutTrailingSeparators(std::wstring path) {
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return path;
}

// Fetches `name` of the server's package folder into `path`; a failed transfer leaves no file.
bool Fetch(const StartupWeatherPackageSource& source, const std::wstring& name, const std::wstring& path) {
    if (source.server.empty() || !source.download) return false;
    const std::wstring url = WithoutTrailingSeparators(source.server) + kRemoteFolder + name;
    if (source.download(url, path)) return true;
    ::DeleteFileW(path.c_str());
    return false;
}

// Moves every file below `from` to the same place below `to`; true when all of them moved.
bool MoveTreeInto(const fs::path& from, const fs::path& to) {
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
        if (it->is_directory(error)) {
            fs::create_directories(to / it->path().lexically_relative(from), error);
            error.clear();
        } else {
            files.push_back(it->path());
        }
    }
    if (error) return false;
    bool all = true;
    for (const auto& file : files) {
        const fs::path target = to / file.lexically_relative(from);
        fs::create_directories(target.parent_path(), error);
        if (!::MoveFileExW(file.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED))
            all = false;
    }
    return all;
}

void RemoveTree(const fs::path& folder) {
    std::error_code error;
    fs::remove_all(folder, error);
}

std::wstring ReadIndexText(const std::wstring& index, const wchar_t* key) {
    wchar_t text[kMaxPackageName] = {};
    ::GetPrivateProfileStringW(kIndexSection, key, L"", text, kMaxPackageName, index.c_str());
    return text;
}

}  // namespace

StartupWeatherPackageSource StartupWeatherPackageSource::Default() {
    StartupWeatherPackageSource source;
    source.moduleFolder = rz::GetModuleDir(rz::GetCurrentModule());
    const yr::WinUtils::YRIni services((source.moduleFolder + L"data\\services.ini").c_str());
    source.server = services.ReadString(L"pop_download", L"base_url", L"");
    source.download = [](const std::wstring& url, const std::wstring& path) {
        return rz::HttpDownloadViaUpdDll(url.c_str(), path.c_str()) != 0;
    };
    return source;
}

bool DownloadStartupWeatherPackage(const StartupWeatherPackageSource& source) {
    const std::wstring folder = source.moduleFolder + kPackageFolder;
    if (!EnsureFolder(folder)) return false;
    const std::wstring zip = folder + L"\\" + kIndexZip;
    if (!Fetch(source, kIndexZip, zip)) return false;
    const bool unpacked = UnzipToFolder(zip, folder);
    ::DeleteFileW(zip.c_str());
    return unpacked;
}

bool CheckStartupWeatherPackage(const StartupWeatherPackageSource& source) {
    if (!EnsureFolder(source.moduleFolder + kImageFolder)) return false;
    const std::wstring index = source.moduleFolder + kPackageFolder + kIndexFile;
    if (!rz::FileExists(index)) return false;
    if (::GetPrivateProfileIntW(kIndexSection, L"popswitch", 0, index.c_str()) == 0) return false;
    const std::wstring name = ReadIndexText(index, L"MD5");
    std::wstring installed;
    rz::ReadOperationValue(kStartupWeatherPackageSetting, installed);
    if (name.empty() || name == installed) return false;
    // The name becomes a file name and a part of the address.
    if (!IsPackageNameSafe(name)) return false;

    const std::wstring zip = source.moduleFolder + kPackageFolder + L"\\" + name + L".zip";
    if (!Fetch(source, name + L".zip", zip)) return false;
    const bool unpacked = UnzipToFolder(zip, source.moduleFolder + kImageFolder);
    ::DeleteFileW(zip.c_str());
    if (unpacked) rz::WriteOperationValue(kStartupWeatherPackageSetting, name.c_str());
    return unpacked;
}

bool RefreshStartupWeatherPackage(const StartupWeatherPackageSource& source) {
    return DownloadStartupWeatherPackage(source) && CheckStartupWeatherPackage(source);
}

bool UnzipToFolder(const std::wstring& zipPath, const std::wstring& folder) {
    const std::wstring target = WithoutTrailingSeparators(folder);
    if (target.empty()) return false;
    const std::wstring staging = target + kStagingSuffix;
    RemoveTree(staging);
    if (!EnsureFolder(staging)) return false;
    rz::KZipArchive archive;
    bool unpacked = archive.Open(zipPath.c_str()) && archive.SetBaseDir(staging.c_str()) && archive.ExtractAll();
    archive.Close();
    if (unpacked) unpacked = EnsureFolder(target) && MoveTreeInto(staging, target);
    RemoveTree(staging);
    return unpacked;
}

bool IsPackageNameSafe(const std::wstring& name) {
    if (name.empty()) return false;
    for (const wchar_t c : name) {
        const bool safe =
            (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' || c == L'_';
        if (!safe) return false;
    }
    return true;
}
