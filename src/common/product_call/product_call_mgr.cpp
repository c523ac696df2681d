#include "common/product_call/product_call_mgr.h"

#include "common/lazy_library.h"
#include "common/module_path.h"
#include "common/win.h"

namespace rz {

namespace {

constexpr wchar_t kDownloadInstallLibrary[] = L"rudvick.dll";
// This product's section keeps its own index for another product; its download uses this one.
constexpr wchar_t kWenvolkKey[] = L"Product_Wenvolk";
constexpr wchar_t kWenvolkIndex[] = L"indexzorcom";

}  // namespace

int DownloadModeOf(int mode) { return mode == 1 || mode == 2 ? mode : 0; }

KProductCallMgr::KProductCallMgr(std::wstring moduleFolder)
    : m_moduleFolder(moduleFolder.empty() ? GetModuleDir(GetCurrentModule()) : std::move(moduleFolder)) {}

KProductCallMgr::~KProductCallMgr() { Uninit(); }

int KProductCallMgr::LastTaskId() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastTaskId;
}

KProductCallMgr::Call KProductCallMgr::CreateProductCall(const wchar_t* productKey) const {
    auto call = std::make_unique<KCallProduct::KCmnExeProductCall>();
    call->m_item.Load(productKey, m_moduleFolder);
    if (call->m_item.productKey == kWenvolkKey) {
        call->m_item.index = kWenvolkIndex;
        call->m_item.hasIndex = true;
    }
    return call;
}

int KProductCallMgr::CallProduct(const wchar_t* productKey, const wchar_t* displayName, int mode,
                                 const wchar_t* parameters, const wchar_t* exeOverride) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lastTaskId = suite::kNoTask;
    if (!productKey || !*productKey) return kCallNoProductKey;

    Call call = CreateProductCall(productKey);
    if (!call->m_item.hasIndex) return kCallNoIndex;
    call->m_call.parameters = parameters ? parameters : L"";
    call->m_call.exeOverride = exeOverride ? exeOverride : L"";
    call->m_call.tag.clear();

    if (!call->NeedsDownload()) return call->Run() == KCallProduct::kRunStarted ? kCallStarted : kCallRunFailed;
    return StartDownload(std::move(call), displayName, mode);
}

void KProductCallMgr::EnsureDownloadInstall() {
    if (m_libraryLoaded) return;
    // A missing library is not looked for again.
    m_libraryLoaded = true;
    m_libraryPath = m_moduleFolder + kDownloadInstallLibrary;
    m_library.reset(::LoadLibraryExW(m_libraryPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!m_library) return;
    const auto getClassObject =
        ProcAs<suite::DllGetClassObjectFn>(::GetProcAddress(m_library.get(), suite::kDownloadInstallExport));
    void* object = nullptr;
    if (!getClassObject || FAILED(getClassObject(IID_IUnknown, suite::kIidDownloadInstall, &object)) || !object) {
        return;
    }
    m_downloadInstall = static_cast<suite::IDownloadInstall*>(object);
    m_downloadInstall->Initialize();
}

int KProductCallMgr::StartDownload(Call call, const wchar_t* displayName, int mode) {
    EnsureDownloadInstall();
    if (!m_downloadInstall) return kCallDownloadRefused;

    const KDelayDownloadItem& item = call->m_item;
    std::wstring task = item.index + item.subindex;
    if (displayName) task += displayName;
    const int hasDisplayName = displayName && *displayName ? 1 : 0;
    const int taskId =
        call->m_callbackForm == 2
            ? m_downloadInstall->Start2(task.c_str(), item.index.c_str(), item.subindex.c_str(), hasDisplayName,
                                        displayName, item.skin.c_str(), DownloadModeOf(mode), call.get())
            : m_downloadInstall->Start(task.c_str(), item.index.c_str(), item.subindex.c_str(), hasDisplayName,
                                       displayName, item.skin.c_str(), DownloadModeOf(mode), call.get());
    if (taskId == suite::kNoTask) return kCallDownloadRefused;
    m_lastTaskId = taskId;
    m_downloads.emplace_back(taskId, std::move(call));
    return kCallStarted;
}

void KProductCallMgr::Uninit() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Cancel returns only when no callback of the task runs or follows, so each call can go.
    for (auto& [taskId, call] : m_downloads) {
        if (taskId != suite::kNoTask && m_downloadInstall) m_downloadInstall->Cancel(taskId);
        call.reset();
    }
    m_downloads.clear();
    if (m_downloadInstall) {
        m_downloadInstall->Release();
        m_downloadInstall = nullptr;
    }
    m_library.reset();
}

}  // namespace rz
