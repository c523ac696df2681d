#include "glidepad/small_glide_pad.h"

#include "common/pellix/ipc_interface.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/pellix/pellix_exec_wrap.h"
#include "common/posted.h"
#include "glidepad/ball_messages.h"
#include "glidepad/ball_status.h"
#include "glidepad/ball_tool_commands.h"

namespace {

constexpr wchar_t kBallObject[] = L"KSmallGlidePad";
// The module's own cursor resource, which the page selects by this name.
constexpr wchar_t kOwnCursor[] = L"cj_hand";

// The ball whose object the methods are bound to. Methods are registered once until that ball
// shuts down or goes; a ball built meanwhile leaves them alone.
std::mutex g_ipcOwnerLock;
KSmallGlidePad* g_ipcOwner = nullptr;

}  // namespace

KSmallGlidePad::KSmallGlidePad(KWeatherMgrEx* weather, KGlidePadMgr* manager)
    : m_weatherSide(std::make_unique<KFloatWeatherMgr>(this, weather)), m_weatherMgr(weather), m_manager(manager) {
    rz::CreateNoInterrupt(m_noInterrupt);
    m_mainMenu.SetBall(&m_menuLink);
    m_weatherGuide = std::make_unique<KWeatherLahuoGuide>(&m_guideLink, weather);
    rz::AddWeatherObserver(this);
    m_observingWeather = true;
    RegisterIpcMethods();
}

KSmallGlidePad::~KSmallGlidePad() {
    // Shut-down ran these already unless the ball never started; the library and the weather
    // list must not keep a pointer to a ball that is gone.
    RemoveIpcMethods();
    if (m_observingWeather) rz::RemoveWeatherObserver(this);
    UnsubscribeNoInterrupt();
}

RECT KSmallGlidePad::GetContentRect() { return rz::ContentRect(rz::KXrWin::GetWindowRect(), GetContentPaddings()); }

void KSmallGlidePad::SetCursor(const std::wstring& element, const std::wstring& cursor) {
    m_ownCursor = cursor == kOwnCursor;
    if (!m_ownCursor) rz::KXrWin::SetCursor(element, cursor);
}

int KSmallGlidePad::GetCurrentStatus() {
    std::lock_guard lock(m_statusLock);
    return rz::CurrentStatusOf(m_statusSet);
}

std::wstring KSmallGlidePad::GetUserRecord() {
    std::lock_guard lock(m_userRecordLock);
    return m_userRecord;
}

int KSmallGlidePad::RequestCloseConfirm() {
    RECT workArea{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    KPellixIpcCall call(kBallObject);
    call.SetInt(L"MenuX", workArea.right - 416);
    call.SetInt(L"MenuY", workArea.bottom - 340);
    call.SetString(L"FromType", L"KFloatSubMenuWin");
    call.SetInt(L"FromInt", 3);
    return call.Call(L"ShowConfirmDlg");
}

// ---- IPC service ----------------------------------------------------------------------------

void KSmallGlidePad::RegisterIpcMethods() {
    pellix::IServer* server = GetIpcInterface();
    if (!server) return;
    {
        std::lock_guard lock(g_ipcOwnerLock);
        if (g_ipcOwner) return;
        g_ipcOwner = this;
    }
    using Method = int32_t (KSmallGlidePad::*)(pellix::IParamBag*, pellix::IParamBag*);
    const struct {
        const wchar_t* name;
        Method method;
    } methods[] = {
        {L"ModifyGlidePadStatus", &KSmallGlidePad::IpcModifyGlidePadStatus},
        {L"GetGlidePadStatus", &KSmallGlidePad::IpcGetGlidePadStatus},
        {L"GetGlidePadMargin", &KSmallGlidePad::IpcGetGlidePadMargin},
        {L"GetHideLockStatus", &KSmallGlidePad::IpcGetHideLockStatus},
        {L"SetGlidePadDebugInfo", &KSmallGlidePad::IpcSetGlidePadDebugInfo},
        {L"Navigate", &KSmallGlidePad::IpcNavigate},
        {L"GetGlidePadPadding", &KSmallGlidePad::IpcGetGlidePadPadding},
        {L"OpenBigWeatherPanel", &KSmallGlidePad::IpcOpenBigWeatherPanel},
        {L"OpenVornPell", &KSmallGlidePad::IpcOpenVornPell},
        {L"ShowConfirmDlg", &KSmallGlidePad::IpcShowConfirmDlg},
        {L"RestoreSmallGlidePad", &KSmallGlidePad::IpcRestoreSmallGlidePad},
        {L"EnableSmallGlidePadShrink", &KSmallGlidePad::IpcEnableSmallGlidePadShrink},
        {L"GetSmallGlidePadRealRect", &KSmallGlidePad::IpcGetSmallGlidePadRealRect},
        {L"NotifyShowLittleTailTip", &KSmallGlidePad::IpcNotifyShowLittleTailTip},
        {L"NotifyUpdateUserRecord", &KSmallGlidePad::IpcNotifyUpdateUserRecord},
        {L"NotifyGetUserRecord", &KSmallGlidePad::IpcNotifyGetUserRecord},
    };
    for (const auto& m : methods)
        server->RegisterMethod(kBallObject, m.name, PellixExecWrap<KSmallGlidePad>::Create(this, m.method));
    m_ownsIpcMethods = true;
}

void KSmallGlidePad::StartServingIpc() {
    if (!m_ownsIpcMethods) return;
    if (pellix::IServer* server = GetIpcInterface()) server->StartServing(kBallObject);
}

void KSmallGlidePad::RemoveIpcMethods() {
    if (!m_ownsIpcMethods) return;
    m_ownsIpcMethods = false;
    if (pellix::IServer* server = GetIpcInterface()) {
        server->StopServing(kBallObject);
        server->RemoveObject(kBallObject);
    }
    std::lock_guard lock(g_ipcOwnerLock);
    if (g_ipcOwner == this) g_ipcOwner = nullptr;
}

int32_t KSmallGlidePad::PostBagCopy(pellix::IParamBag* in, UINT message, WPARAM wParam) {
    if (!in) return -1;
    // Without a window a post would go to the calling thread's queue, where nobody frees it.
    const HWND window = PublishedWindow();
    if (!window) return 0;
    auto copy = std::make_unique<KPellixParams>();
    if (!copy->Bag() || in->CopyTo(copy->Bag()) != 0) return 0;
    rz::PostOwned(window, message, wParam, std::move(copy));
    return 0;
}

int32_t KSmallGlidePad::IpcModifyGlidePadStatus(pellix::IParamBag* in, pellix::IParamBag* out) {
    if (!out) return -1;
    return PostBagCopy(in, WM_GLIDEPAD_MODIFY_STATUS, 0);
}

int32_t KSmallGlidePad::IpcGetGlidePadStatus(pellix::IParamBag* in, pellix::IParamBag* out) {
    if (!in || !out) return -1;
    out->SetInt(L"cur_status", GetCurrentStatus());
    out->SetInt(L"hide", IsShrunk() ? 1 : 0);
    out->SetInt(L"shrink_dir", m_edgeShrinker.GetCurrentEdge());
    out->SetInt(L"level", m_edgeShrinker.IsLevelPreview() ? 1 : 0);
    return 0;
}

namespace {

void PutPaddings(pellix::IParamBag* out, const rz::Paddings& p) {
    out->SetInt(L"left", p.left);
    out->SetInt(L"top", p.top);
    out->SetInt(L"right", p.right);
    out->SetInt(L"bottom", p.bottom);
}

}  // namespace

int32_t KSmallGlidePad::IpcGetGlidePadMargin(pellix::IParamBag* in, pellix::IParamBag* out) {
    if (!in || !out) return -1;
    PutPaddings(out, GetContentPaddings());
    return 0;
}

int32_t KSmallGlidePad::IpcGetHideLockStatus(pellix::IParamBag* in, pellix::IParamBag* out) {
    if (!out) return -1;
    return PostBagCopy(in, WM_GLIDEPAD_HIDE_LOCK, 0);
}

int32_t KSmallGlidePad::IpcSetGlidePadDebugInfo(pellix::IParamBag* in, pellix::IParamBag* out) {
    if (!in) return 0;
    if (!out) return -1;
    m_trueWeather = in->GetInt(L"bIsTrueWeather", 0);
    m_weatherKindOverride = in->GetInt(L"WeatherKind", 0);
    return 0;
}

int32_t KSmallGlidePad::IpcNavigate(pellix::IParamBag* in, pellix::IParamBag* out) {
    if (!out) return -1;
    return PostBagCopy(in, WM_GLIDEPAD_IPC_NAVIGATE, kIpcNavigateCode);
}

int32_t KSmallGlidePad::IpcGetGlidePadPadding(pellix::IParamBag* in, pellix::IParamBag* out) {
    if (!in || !out) return -1;
    PutPaddings(out, GetContentPaddings());
    return 0;
}

int32_t KSmallGlidePad::IpcOpenBigWeatherPanel(pellix::IParamBag* in, pellix::IParamBag* out) {
    if (!in || !out) return -1;
    const KPellixParams params(in);
    const auto parameters = rz::WeatherPanelParameters(params.GetString(L"cmd"), params.GetInt(L"from", 0));
    if (!parameters) return -1;
    LaunchWeatherPanel(parameters->c_str());
    return 0;
}

int32_t KSmallGlidePad::IpcOpenVornPell(pellix::IParamBag* in, pellix::IParamBag* out) {
    if (!in || !out) return -1;
    LaunchDesktopTool(KPellixParams(in).GetString(L"cmd").c_str());
    return 0;
}

int32_t KSmallGlidePad::IpcShowConfirmDlg(pellix::IParamBag* in, pellix::IParamBag*) {
    return PostBagCopy(in, WM_GLIDEPAD_SHOW_CONFIRM, 0);
}

int32_t KSmallGlidePad::IpcRestoreSmallGlidePad(pellix::IParamBag*, pellix::IParamBag*) {
    if (const HWND window = PublishedWindow()) ::PostMessageW(window, WM_GLIDEPAD_RESTORE, 0, 0);
    return 0;
}

int32_t KSmallGlidePad::IpcEnableSmallGlidePadShrink(pellix::IParamBag* in, pellix::IParamBag* out) {
    if (!in || !out) return -1;
    const HWND window = PublishedWindow();
    if (!window) return 0;
    const KPellixParams params(in);
    // The reason travels with its own message, so two quick calls each keep theirs.
    auto reason = std::make_unique<std::wstring>(params.GetString(L"Reason"));
    rz::PostOwned(window, WM_GLIDEPAD_ENABLE_SHRINK, WPARAM(params.GetInt(L"bEnable", 0)), std::move(reason));
    return 0;
}

int32_t KSmallGlidePad::IpcGetSmallGlidePadRealRect(pellix::IParamBag* in, pellix::IParamBag* out) {
    if (!in || !out) return -1;
    const RECT rect = GetContentRect();
    out->SetInt(L"left", rect.left);
    out->SetInt(L"top", rect.top);
    out->SetInt(L"right", rect.right);
    out->SetInt(L"bottom", rect.bottom);
    return 0;
}

int32_t KSmallGlidePad::IpcNotifyShowLittleTailTip(pellix::IParamBag* in, pellix::IParamBag* out) {
    if (!out) return -1;
    return PostBagCopy(in, WM_GLIDEPAD_TAIL_TIP, 0);
}

int32_t KSmallGlidePad::IpcNotifyUpdateUserRecord(pellix::IParamBag* in, pellix::IParamBag* out) {
    if (!in || !out) return -1;
    std::wstring record = KPellixParams(in).GetString(L"recorddata");
    std::lock_guard lock(m_userRecordLock);
    m_userRecord = std::move(record);
    return 0;
}

int32_t KSmallGlidePad::IpcNotifyGetUserRecord(pellix::IParamBag* in, pellix::IParamBag* out) {
    if (!in || !out) return -1;
    out->SetString(L"recorddata", GetUserRecord().c_str());
    return 0;
}
