// The start-up weather package: the pictures and terms file that the weather guide shows, kept in
// data\startup_weather_pop\img\ of the module's folder. An index (index.zip, unpacked into
// data\startup_weather_pop\) names the current package by its MD5; a package not yet installed is
// fetched as <MD5>.zip and unpacked into img\. The ball runs both on a worker thread at start-up.
#pragma once

#include <functional>
#include <string>

// Downloads `url` into a new file at `path`; true when the whole answer was written.
using DownloadUrlToFileFn = std::function<bool(const std::wstring& url, const std::wstring& path)>;

struct StartupWeatherPackageSource {
    std::wstring moduleFolder;  // ends in a separator
    std::wstring server;        // the pop download server's address; empty: nothing is fetched
    DownloadUrlToFileFn download;

    // The module's folder, the server of [pop_download] "base_url" in its data\services.ini and
    // the download library.
    [[nodiscard]] static StartupWeatherPackageSource Default();
};

// The setting that holds the MD5 of the last package unpacked completely.
inline constexpr wchar_t kStartupWeatherPackageSetting[] = L"startup_weather_package_md5";

// Fetches and unpacks the index; false when the folder cannot be made, nothing was fetched or the
// index did not unpack completely.
bool DownloadStartupWeatherPackage(const StartupWeatherPackageSource& source = StartupWeatherPackageSource::Default());
// Installs the package that the index offers when it is not the installed one; true when a new
// package was unpacked completely and recorded.
bool CheckStartupWeatherPackage(const StartupWeatherPackageSource& source = StartupWeatherPackageSource::Default());
// Both, in this order: a package is looked for only when a fresh index arrived, so that an old
// index never sends the ball after its package again. True when a new package was installed.
bool RefreshStartupWeatherPackage(const StartupWeatherPackageSource& source = StartupWeatherPackageSource::Default());

// Unpacks every item of the zip into `folder`. The items land in a fresh folder beside it first
// and replace the files of `folder` only when all of them unpacked, so that a damaged archive
// leaves `folder` as it was. True when every item arrived.
bool UnzipToFolder(const std::wstring& zipPath, const std::wstring& folder);

// True when a package name from the index is safe as a file name and in an address: ASCII letters,
// digits, "-" and "_" only, and not empty.
[[nodiscard]] bool IsPackageNameSafe(const std::wstring& name);
