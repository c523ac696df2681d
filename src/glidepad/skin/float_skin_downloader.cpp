/*
 * Keeps the list of downloads and reports their progress and results from one polling thread.
 * Request adds an item, whose Start raises the use count and wakes that thread; each pass copies
 * the states under the item lock, drops what is no longer running and then calls back without the
 * lock. A final report gives back the count its item took, so the thread goes idle after the last
 * one. Where both locks are needed, the item lock is taken before the count lock.
 */
#include "glidepad/skin/float_skin_downloader.h"

#include "common/perf/perf_info_aop.h"

#include "glidepad/skin/float_skin.h"
#include "glidepad/skin/float_skin_download_item.h"

#include <chrono>

namespace {

constexpr auto kQueryPeriod = std::chrono::milliseconds(300);
// The query thread's performance sample: its name, function id and kind (a thread's loop).
constexpr wchar_t kQueryThreadSample[] = L"KFloatSkinDownloader::QueryThread";
constexpr int kQueryThreadFuncId = 18;
constexpr int kPerfTypeThread = 1;

}  // namespace

KFloatSkinDownloader::KFloatSkinDownloader(std::wstring moduleDir) : m_moduleDir(std::move(moduleDir)) {}

KFloatSkinDownloader::~KFloatSkinDownloader() { Stop(); }

void KFloatSkinDownloader::Request(const std::wstring& name, IFloatSkinDownloadCallback* callback) {
    std::lock_guard lock(m_itemLock);
    // Stop raises the flag before it empties the list under this lock.
    if (m_stopped) return;
    // A finished download stays listed until the next pass, so a repeated request for it before
    // then is ignored.
    for (const auto& item : m_items)
        if (item->name() == name) return;
    m_items.push_back(std::make_unique<KFloatSkinDownloadItem>(name, callback, this));
    KFloatSkinDownloadItem& item = *m_items.back();
    if (!item.HasChannel()) item.LoadLibrary(m_moduleDir + L"mendor.dll");
    if (item.QueryChannel()) item.Start(m_moduleDir + L"data\\floatskin\\");
}

void KFloatSkinDownloader::StartQueryProgress() {
    std::lock_guard lock(m_countLock);
    if (m_stopped) return;
    ++m_useCount;
    // The thread is created on first use and kept for later spells. It starts by taking the count
    // lock held here, so it sees the raised count.
    if (!m_queryThread.joinable()) m_queryThread = std::thread([this] { QueryThread(); });
    m_countChanged.notify_all();
}

void KFloatSkinDownloader::StopQueryProgress() {
    std::lock_guard lock(m_countLock);
    if (m_useCount > 0) --m_useCount;
    // The waiting thread tests for zero, so a drop from 2 to 1 need not wake it.
    if (m_useCount == 0) m_countChanged.notify_all();
}

void KFloatSkinDownloader::Stop() {
    std::thread query;
    {
        std::lock_guard lock(m_countLock);
        m_useCount = 0;
        m_stopped = true;
        // The handle is moved out so that the join happens without the count lock, which the
        // thread needs in order to leave. A second Stop, such as the destructor's, finds no thread
        // to join.
        query = std::move(m_queryThread);
        m_countChanged.notify_all();
    }
    // Joined before the list is emptied, so no pass can run beside the clean-up. The caller must
    // not hold a lock that the callbacks take, or both threads would wait forever.
    if (query.joinable()) query.join();
    std::lock_guard lock(m_itemLock);
    for (const auto& item : m_items) item->Stop();
    m_items.clear();
}

int KFloatSkinDownloader::GetUseCount() {
    std::lock_guard lock(m_countLock);
    return m_useCount;
}

size_t KFloatSkinDownloader::GetItemCount() {
    std::lock_guard lock(m_itemLock);
    return m_items.size();
}

void KFloatSkinDownloader::QueryThread() {
    std::unique_lock lock(m_countLock);
    for (;;) {
        m_countChanged.wait(lock, [this] { return m_stopped || m_useCount > 0; });
        if (m_stopped) return;
        lock.unlock();
        {
            // One busy spell, one performance sample, reported without the count lock held: a pass
            // every period until the count falls to 0.
            rz::KPerfInfoAop sample(kQueryThreadSample, kQueryThreadFuncId, kPerfTypeThread);
            lock.lock();
            for (;;) {
                sample.AddRun();
                // True means stopped or idle and ends the spell; a time-out means another pass is
                // due. The first pass therefore comes 300 ms after the spell begins.
                if (m_countChanged.wait_for(lock, kQueryPeriod, [this] { return m_stopped || m_useCount == 0; })) break;
                // QueryPass takes the item lock, while Request holds that lock when it asks for
                // the count lock. Keeping the count lock here could deadlock the two.
                lock.unlock();
                QueryPass();
                lock.lock();
            }
            lock.unlock();
        }
        lock.lock();
        if (m_stopped) return;
    }
}

void KFloatSkinDownloader::QueryPass() {
    struct Taken {
        std::wstring name;
        int state;
        int progress;
        IFloatSkinDownloadCallback* callback;
    };
    std::vector<Taken> taken;
    {
        std::lock_guard lock(m_itemLock);
        std::vector<std::unique_ptr<KFloatSkinDownloadItem>> running;
        for (auto& item : m_items) {
            // One reading of the state decides both the report and the removal.
            const int state = item->state();
            if (item->callback()) taken.push_back({item->name(), state, item->progress(), item->callback()});
            if (state == KFloatSkinDownloadItem::kRunning) running.push_back(std::move(item));
        }
        // The finished items are left in the other vector, which is destroyed before the lock is
        // released. Their destructors join workers that have already stored a final state and take
        // neither lock.
        m_items.swap(running);
    }
    // The callbacks take the skin manager's lock, whose holder may be waiting for the item lock.
    for (const Taken& t : taken) {
        switch (t.state) {
            case KFloatSkinDownloadItem::kRunning:
                t.callback->OnProgress(t.name.c_str(), t.progress);
                break;
            case KFloatSkinDownloadItem::kFailed:
                t.callback->OnFail(t.name.c_str());
                // Gives back the count taken by the item's Start. With two downloads running, the
                // first to end lowers it from 2 to 1 and polling goes on for the other.
                StopQueryProgress();
                break;
            case KFloatSkinDownloadItem::kStopped:
                t.callback->OnStop(t.name.c_str());
                StopQueryProgress();
                break;
            case KFloatSkinDownloadItem::kDone:
                t.callback->OnSuccess(t.name.c_str());
                StopQueryProgress();
                break;
            default:
                break;
        }
    }
}
