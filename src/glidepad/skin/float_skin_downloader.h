// Fetches missing skin packages through the download library and reports them to the skin
// manager. One query thread, alive while downloads run or callers want progress, turns the
// downloads' states into notifications every 300 ms; it idles between busy spells and ends only
// in Stop.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class IFloatSkinDownloadCallback;
class KFloatSkinDownloadItem;

class KFloatSkinDownloader {
public:
    // Packages land in moduleDir + "data\floatskin\"; the library is moduleDir + "mendor.dll".
    explicit KFloatSkinDownloader(std::wstring moduleDir);
    KFloatSkinDownloader(const KFloatSkinDownloader&) = delete;
    KFloatSkinDownloader& operator=(const KFloatSkinDownloader&) = delete;
    ~KFloatSkinDownloader();

    // Starts the download of `name` unless one is listed already. The caller may hold the skin
    // manager's lock: the callbacks reach it from the query thread only after the item lock is
    // left, and OnBegin on this thread.
    void Request(const std::wstring& name, IFloatSkinDownloadCallback* callback);
    // A use of the query thread: it runs passes while the count is above 0.
    void StartQueryProgress();
    // Gives one back; the count never drops below 0.
    void StopQueryProgress();
    // Ends the query thread, cancels the running downloads and waits for them. No notification
    // follows, and later requests do nothing.
    void Stop();

    [[nodiscard]] int GetUseCount();
    [[nodiscard]] size_t GetItemCount();

private:
    void QueryThread();
    void QueryPass();

    std::wstring m_moduleDir;

    std::vector<std::unique_ptr<KFloatSkinDownloadItem>> m_items;
    std::mutex m_itemLock;

    std::thread m_queryThread;
    // Guarded by m_countLock.
    int m_useCount = 0;
    std::atomic<bool> m_stopped{false};
    std::mutex m_countLock;
    std::condition_variable m_countChanged;
};
