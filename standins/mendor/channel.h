// A download channel of the download library: fetches a named file from the source that
// [skin_download] "source" of data\services.ini in this library's folder names, a web address or
// a folder, empty by default (then every download fails). The file is written beside its target under a
// temporary name and moved into place only when it arrived whole.
#pragma once

#include "common/unknown_impl.h"
#include "suite/mendor.h"

#include <atomic>
#include <string>

namespace mendor {

class Channel final : public rz::IUnknownImpl<Channel, suite::mendor::IKChannel> {
public:
    explicit Channel(std::wstring settingsPath) : m_settingsPath(std::move(settingsPath)) {}

    int STDMETHODCALLTYPE QueryChannel(const wchar_t* indexName, suite::mendor::IKChannelProcess* process) override;
    int STDMETHODCALLTYPE Prepare() override;
    int STDMETHODCALLTYPE Download(const wchar_t* fileName, const wchar_t* targetPath) override;
    int STDMETHODCALLTYPE Cancel() override;

    // Called by the readers after every block with the bytes so far and the whole size (0 when
    // unknown); false when the download is to stop.
    bool Advance(uint64_t done, uint64_t total);

private:
    std::wstring m_settingsPath;
    std::wstring m_source;
    std::wstring m_index;
    suite::mendor::IKChannelProcess* m_process = nullptr;
    std::atomic<bool> m_cancelled{false};
    int m_lastProgress = -1;
};

}  // namespace mendor
