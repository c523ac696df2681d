// The download of the result-text pack: a zip archive holding optresulttxt2.xml, fetched on a
// thread of its own and unpacked into the data folder, so that the ball reloads its texts.
#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <thread>

struct OptResultDownloadSource {
    std::wstring moduleFolder;  // the host executable's folder, ending in a separator
    std::wstring server;        // base address of the content server; empty means no request
    int tryNo = 0;              // the updater's try number
    // Fetches `url` into the file `path`; it may end early once `closing` is set.
    std::function<bool(const std::wstring& url, const std::wstring& path, const std::atomic<bool>& closing)> download;

    // The server from data\services.ini beside the module, downloads through the suite's library.
    [[nodiscard]] static OptResultDownloadSource Default();
};

// One attempt: the pack for this try number, else the general pack, into data\optresulttxt2.zip,
// then unpacked. True only when a pack arrived and every item of it was unpacked; the files in
// data\ are replaced only then, so a damaged archive leaves the old texts.
bool DownloadOptResultText(const OptResultDownloadSource& source, const std::atomic<bool>& closing);

// Whether the ball arms its download timer again after an outcome, given the completions counted
// before this one: a failure is retried until five attempts have been made.
[[nodiscard]] bool ShouldRetryOptResultDownload(bool ok, int completionsBefore);

class KOptResultDownload {
public:
    KOptResultDownload() = default;
    KOptResultDownload(const KOptResultDownload&) = delete;
    KOptResultDownload& operator=(const KOptResultDownload&) = delete;
    ~KOptResultDownload() { Stop(); }

    // Starts an attempt on a new thread unless one runs or the object is stopping. `done` runs on
    // that thread with the outcome, never after Stop has begun; the caller posts it to its window.
    bool Start(OptResultDownloadSource source, std::function<void(bool ok)> done);
    // Marks the owner as closing, which ends an attempt between its steps, and waits for the thread.
    void Stop();
    [[nodiscard]] bool running() const { return m_running; }

    // Counts an outcome for the whole process; true when the timer is to be armed again.
    static bool CountCompletion(bool ok);

private:
    std::atomic<bool> m_closing{false};
    std::atomic<bool> m_running{false};
    std::thread m_thread;
};
