/*
 * Runs one package download through a channel of the download library. The channel must be loaded
 * and bound to the skin index before Start, which launches a worker that blocks in the library and
 * then stores the outcome. The worker sends no notification itself: the downloader's query thread
 * polls the atomic state and progress, and the library learns of a stop through the return value
 * of OnProgress.
 */
#include "glidepad/skin/float_skin_download_item.h"

#include "common/module_path.h"
#include "common/text.h"
#include "glidepad/skin/float_skin.h"
#include "glidepad/skin/float_skin_downloader.h"

namespace {

// The index under which the download library keeps the skins.
constexpr wchar_t kSkinIndex[] = L"indexubo";

}  // namespace

KFloatSkinDownloadItem::KFloatSkinDownloadItem(std::wstring name, IFloatSkinDownloadCallback* callback,
                                               KFloatSkinDownloader* owner)
    : m_name(std::move(name)), m_callback(callback), m_owner(owner) {}

KFloatSkinDownloadItem::~KFloatSkinDownloadItem() {
    if (m_worker.joinable()) m_worker.join();
    // The channel goes before the library; the library itself stays loaded.
    m_channel.reset();
}

bool KFloatSkinDownloadItem::LoadLibrary(const std::wstring& libraryPath) {
    if (!m_library.get() && !m_library.Load(libraryPath.c_str())) return false;
    const auto get = reinterpret_cast<suite::mendor::GetClassObjectFunction>(
        reinterpret_cast<void*>(m_library.GetProc("DllGetClassObject")));
    if (!get) return false;
    void* object = nullptr;
    if (FAILED(get(&IID_IUnknown, &suite::mendor::IKChannel::kId, &object)) || !object) return false;
    // Adopt takes over the reference that the library returned with the object, so the holder
    // releases it just once.
    m_channel = rz::RefPtr<suite::mendor::IKChannel>::Adopt(static_cast<suite::mendor::IKChannel*>(object));
    return true;
}

bool KFloatSkinDownloadItem::QueryChannel() { return m_channel && m_channel->QueryChannel(kSkinIndex, this) == 0; }

void KFloatSkinDownloadItem::Start(const std::wstring& skinFolder) {
    m_owner->StartQueryProgress();
    if (m_callback) m_callback->OnBegin(m_name.c_str());
    if (!m_channel || m_state == kRunning) return;
    // A worker that has finished stays joinable, and assigning a new thread over a joinable one
    // would terminate the process.
    if (m_worker.joinable()) m_worker.join();
    // Set before the thread exists, because OnProgress answers -1 in any other state and would
    // cancel the download at its first report.
    m_state = kRunning;
    m_fileName = rz::Format(L"%s.skin", m_name.c_str());
    m_targetPath = rz::Format(L"%s%s", skinFolder.c_str(), m_fileName.c_str());
    // Nobody else creates the skin folder.
    rz::CreateDirectoryTree(skinFolder);
    m_worker = std::thread([this] { WorkerThread(); });
}

void KFloatSkinDownloadItem::Stop() {
    m_progress = 0;
    if (m_channel && m_state == kRunning) {
        m_channel->Cancel();
        if (m_worker.joinable()) m_worker.join();
        // Stored after the join, since the worker's last act is to write done or failed and would
        // overwrite an earlier "stopped".
        m_state = kStopped;
    }
    m_owner->StopQueryProgress();
}

int KFloatSkinDownloadItem::OnProgress(int value) {
    m_progress = value;
    return m_state == kRunning ? 0 : -1;
}

void KFloatSkinDownloadItem::WorkerThread() {
    // A failed Prepare skips the download and leaves -1, so both failures end as kFailed.
    int result = -1;
    if (m_channel->Prepare() == 0) result = m_channel->Download(m_fileName.c_str(), m_targetPath.c_str());
    m_state = result == 0 ? kDone : kFailed;
}
