// One skin download: a channel of the download library of its own, a worker thread that runs
// the download, and the state and last progress that the downloader's query thread reports.
#pragma once

#include "common/module_holder.h"
#include "common/unknown_impl.h"
#include "suite/mendor.h"

#include <atomic>
#include <string>
#include <thread>

class IFloatSkinDownloadCallback;
class KFloatSkinDownloader;

class KFloatSkinDownloadItem final : public suite::mendor::IKChannelProcess {
public:
    enum State : int { kIdle = 0, kRunning = 1, kFailed = 2, kStopped = 3, kDone = 4 };

    KFloatSkinDownloadItem(std::wstring name, IFloatSkinDownloadCallback* callback, KFloatSkinDownloader* owner);
    KFloatSkinDownloadItem(const KFloatSkinDownloadItem&) = delete;
    KFloatSkinDownloadItem& operator=(const KFloatSkinDownloadItem&) = delete;
    // Waits for the worker, which has ended or is about to once the state left "running".
    ~KFloatSkinDownloadItem();

    // Loads the download library and asks it for a channel; true when one came.
    bool LoadLibrary(const std::wstring& libraryPath);
    // Binds the channel to the skins' index with this item as progress sink; true when accepted.
    bool QueryChannel();
    // Takes a count of the query thread, announces the begin and starts the worker, which
    // writes the package to skinFolder + name + ".skin".
    void Start(const std::wstring& skinFolder);
    // Cancels a running download and waits for its worker; gives back the query thread's count.
    void Stop();

    // Called by the library on the worker thread; -1 asks it to stop once the item is no longer
    // running.
    int STDMETHODCALLTYPE OnProgress(int value) override;

    [[nodiscard]] const std::wstring& name() const { return m_name; }
    [[nodiscard]] IFloatSkinDownloadCallback* callback() const { return m_callback; }
    [[nodiscard]] int state() const { return m_state; }
    [[nodiscard]] int progress() const { return m_progress; }
    [[nodiscard]] bool HasChannel() const { return bool(m_channel); }

private:
    void WorkerThread();

    std::wstring m_name;
    IFloatSkinDownloadCallback* m_callback;
    KFloatSkinDownloader* m_owner;
    std::atomic<int> m_progress{0};

    rz::KModuleHolder m_library;
    rz::RefPtr<suite::mendor::IKChannel> m_channel;
    std::thread m_worker;
    std::wstring m_fileName;
    std::wstring m_targetPath;
    // Written by the worker, read by the query thread.
    std::atomic<int> m_state{kIdle};
};
