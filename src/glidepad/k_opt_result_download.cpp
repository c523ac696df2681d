#include "glidepad/k_opt_result_download.h"

#include "common/http/http_client.h"
#include "common/module_path.h"
#include "common/suite_language.h"
#include "common/text.h"
#include "common/win.h"
#include "common/yr_ini.h"
#include "common/zip_archive.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int kPackVersion = 2;
constexpr int kMaxRetriedCompletions = 4;
constexpr wchar_t kPackFile[] = L"data\\optresulttxt2.zip";
constexpr wchar_t kStagingFolder[] = L"data\\optresulttxt2.unpack";

std::atomic<int> g_completions{0};

void RemoveTree(const fs::path& folder) {
    std::error_code error;
    fs::remove_all(folder, error);
}

// Moves every file below `from` to the same place below `to`, replacing what is there.
bool MoveTreeInto(const fs::path& from, const fs::path& to) {
    std::error_code error;
    for (fs::recursive_directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
        const fs::path target = to / fs::relative(it->path(), from, error);
        if (error) return false;
        if (it->is_directory(error)) {
            fs::create_directories(target, error);
        } else if (!::MoveFileExW(it->path().c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            return false;
        }
    }
    return !error;
}

bool Unpack(const std::wstring& zip, const std::wstring& moduleFolder) {
    const fs::path staging = moduleFolder + kStagingFolder;
    RemoveTree(staging);
    std::error_code error;
    fs::create_directories(staging, error);
    rz::KZipArchive archive;
    bool unpacked = !error && archive.Open(zip.c_str()) && archive.SetBaseDir(staging.c_str()) && archive.ExtractAll();
    archive.Close();
    if (unpacked) unpacked = MoveTreeInto(staging, moduleFolder + L"data");
    RemoveTree(staging);
    return unpacked;
}

}  // namespace

OptResultDownloadSource OptResultDownloadSource::Default() {
    OptResultDownloadSource source;
    source.moduleFolder = rz::GetModuleDir(rz::GetCurrentModule());
    const yr::WinUtils::YRIni services((source.moduleFolder + L"data\\services.ini").c_str());
    source.server = services.ReadString(L"result_text", L"base_url", L"");
    source.tryNo = rz::GetTrovilTryNo();
    source.download = [](const std::wstring& url, const std::wstring& path, const std::atomic<bool>&) {
        return rz::HttpDownloadToFile(url.c_str(), path.c_str());
    };
    return source;
}

bool DownloadOptResultText(const OptResultDownloadSource& source, const std::atomic<bool>& closing) {
    if (source.server.empty() || !source.download) return false;
    std::wstring server = source.server;
    while (!server.empty() && server.back() == L'/') server.pop_back();
    const std::wstring zip = source.moduleFolder + kPackFile;
    const std::wstring paths[] = {
        rz::Format(L"/weatherpanelbg/optresulttxt2_%d_%d.zip", kPackVersion, source.tryNo),
        rz::Format(L"/weatherpanelbg/optresulttxt2_%d.zip", kPackVersion),
    };
    bool fetched = false;
    for (const auto& path : paths) {
        if (closing) return false;
        fetched = source.download(server + path, zip, closing);
        if (fetched) break;
    }
    return fetched && !closing && Unpack(zip, source.moduleFolder);
}

bool ShouldRetryOptResultDownload(bool ok, int completionsBefore) {
    return !ok && completionsBefore < kMaxRetriedCompletions;
}

bool KOptResultDownload::CountCompletion(bool ok) { return ShouldRetryOptResultDownload(ok, g_completions++); }

bool KOptResultDownload::Start(OptResultDownloadSource source, std::function<void(bool ok)> done) {
    if (m_closing || m_running) return false;
    if (m_thread.joinable()) m_thread.join();
    m_running = true;
    m_thread = std::thread([this, source = std::move(source), done = std::move(done)] {
        const bool ok = DownloadOptResultText(source, m_closing);
        if (!m_closing && done) done(ok);
        m_running = false;
    });
    return true;
}

void KOptResultDownload::Stop() {
    m_closing = true;
    if (m_thread.joinable()) m_thread.join();
}
