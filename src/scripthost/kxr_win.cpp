#include "scripthost/kxr_win.h"

#include "common/settings_store.h"
#include "common/telvo/k_telvo_report_client.h"
#include "scripthost/script_error.h"
#include "scripthost/xr_engine_api.h"
#include "scripthost/xr_resources.h"

namespace rz {

namespace {
const KXrEngineApi& Api() { return KXrEngineApi::Instance(); }

constexpr UINT kShowFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW;
constexpr UINT kEngineToolA = 0x14CCC;  // right Ctrl + F12, for the engine's own tools
constexpr UINT kEngineToolB = 0x14CCE;  // right Ctrl + F11
}  // namespace

int CursorIdFromName(std::wstring_view name) {
    static const struct {
        const wchar_t* name;
        int id;
    } kCursors[] = {{L"IDC_ARROW", 32512}, {L"IDC_HAND", 32649}, {L"IDC_UPARROW", 32516}, {L"IDC_IBEAM", 32513}};
    for (const auto& c : kCursors)
        if (name == c.name) return c.id;
    return 0;
}

POINT ToolTipPosition(int x, int y) { return {x + 10, y - 10}; }

KXrWin::KXrWin() : m_pToolInfo(std::make_unique<TOOLINFOW>()) {}

KXrWin::~KXrWin() { KXrWin::Destroy(); }

int KXrWin::Create(HWND owner, DWORD style, DWORD exStyle, const RECT& rect, WORD flag, intptr_t extra) {
    if (!Api().XrCreateRealWndAttachedWebPage || !Api().XrGetHWNDFromPagePtr) return -1;
    XrWindowCreate record{};
    record.style = style;
    record.exStyle = exStyle;
    record.x = rect.left;
    record.y = rect.top;
    record.width = rect.right - rect.left;
    record.height = rect.bottom - rect.top;
    record.owner = uint32_t(reinterpret_cast<uintptr_t>(owner));
    record.flag = flag;
    XrGuiObj* gui = Api().XrGetMainGuiObj ? Api().XrGetMainGuiObj() : nullptr;
    m_pPage = Api().XrCreateRealWndAttachedWebPage(gui, &record, this, extra);
    if (!m_pPage) return -1;
    m_hWnd = Api().XrGetHWNDFromPagePtr(m_pPage);
    if (!m_hWnd) return -1;
    m_hOwner = owner;
    return 0;
}

int KXrWin::LoadPage(const wchar_t* url) {
    m_pageUrl = url ? url : L"";
    if (Api().XrLoadPageFormUrl) Api().XrLoadPageFormUrl(m_pPage, url);
    if (Api().XrRegisterXMLOnRealy) Api().XrRegisterXMLOnRealy(m_pPage, &KXrWin::OnXmlReady, this);
    if (Api().XrRegisterScriptInit) Api().XrRegisterScriptInit(m_pPage, &KXrWin::OnScriptInit, this);
    if (Api().XrRegisterResHandle) Api().XrRegisterResHandle(m_pPage, &KXrWin::OnResRequest, this);
    if (Api().XrRegisterMsgHandle)
        Api().XrRegisterMsgHandle(m_pPage, &KXrWin::OnPageMessage, &KXrWin::OnPreTranslateKey, this);
    if (Api().XrRegisterError) Api().XrRegisterError(m_pPage, &KXrWin::OnScriptError, this);
    return 0;
}

void KXrWin::Destroy() {
    if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
    m_pPage = nullptr;
    m_hVM = nullptr;
}

int KXrWin::RunMessageLoop() {
    MSG msg;
    int got;
    // -1 is an error, not a message: the loop ends there too.
    while ((got = ::GetMessageW(&msg, nullptr, 0, 0)) != 0 && got != -1) {
        if (!::TranslateAcceleratorW(msg.hwnd, nullptr, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    return got;
}

int KXrWin::DoModal() {
    const bool disabled = m_hOwner && ::EnableWindow(m_hOwner, FALSE) == FALSE;
    MSG msg;
    for (;;) {
        const int got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1 || m_bModalEnd) break;
        if (!::TranslateAcceleratorW(msg.hwnd, nullptr, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    if (disabled) ::EnableWindow(m_hOwner, TRUE);
    return m_nModalResult;
}

int KXrWin::EndModal(int result) {
    m_nModalResult = result;
    m_bModalEnd = 1;
    ::PostThreadMessageW(::GetCurrentThreadId(), WM_NULL, 0, 0);
    return 0;
}

int KXrWin::MoveWindow(const RECT& rect, BOOL repaint) {
    if (m_hWnd) ::MoveWindow(m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
    return 0;
}

RECT KXrWin::GetWindowRect() {
    RECT rect{};
    if (m_hWnd) ::GetWindowRect(m_hWnd, &rect);
    return rect;
}

BOOL KXrWin::IsWindowVisible() { return ::IsWindowVisible(m_hWnd); }

int KXrWin::ShowWindow(BOOL show) {
    if (!m_hWnd) return 0;
    if (show) {
        ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, kShowFlags);
        ::ShowWindow(m_hWnd, SW_SHOW);
    } else {
        ::ShowWindow(m_hWnd, SW_HIDE);
    }
    return 0;
}

BOOL KXrWin::SetWindowText(const std::wstring& text) { return ::SetWindowTextW(m_hWnd, text.c_str()); }

std::wstring KXrWin::GetWindowText() {
    wchar_t buffer[512] = {};
    ::GetWindowTextW(m_hWnd, buffer, 512);
    return buffer;
}

BOOL KXrWin::IsZoomed() { return ::IsZoomed(m_hWnd); }
BOOL KXrWin::IsIconic() { return ::IsIconic(m_hWnd); }
BOOL KXrWin::BringWindowToTop() { return ::BringWindowToTop(m_hWnd); }
BOOL KXrWin::Invalidate() { return ::InvalidateRect(m_hWnd, nullptr, FALSE); }
BOOL KXrWin::IsWindowEnabled() { return ::IsWindowEnabled(m_hWnd); }
BOOL KXrWin::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
HWND KXrWin::SetActiveWindow() { return ::SetActiveWindow(m_hWnd); }
HWND KXrWin::SetFocus() { return ::SetFocus(m_hWnd); }

void KXrWin::SetCursor(const std::wstring&, const std::wstring& cursor) {
    if (const int id = CursorIdFromName(cursor)) m_nCursorId = id;
}

UINT_PTR KXrWin::SetTimer(UINT_PTR id, UINT periodMs) { return ::SetTimer(m_hWnd, id, periodMs, nullptr); }
BOOL KXrWin::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
BOOL KXrWin::IsWindow() { return ::IsWindow(m_hWnd); }

BOOL KXrWin::ForceForeground() {
    KXrWin::SetActiveWindow();
    ::SetForegroundWindow(m_hWnd);
    KXrWin::SetFocus();
    const DWORD foreground = ::GetWindowThreadProcessId(::GetForegroundWindow(), nullptr);
    ::SystemParametersInfoW(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr, 0);
    BOOL result = ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, kShowFlags);
    const DWORD current = ::GetCurrentThreadId();
    if (foreground != current) {
        ::AttachThreadInput(foreground, current, TRUE);
        result = ::SetForegroundWindow(m_hWnd);
        ::AttachThreadInput(foreground, current, FALSE);
    }
    return result;
}

int KXrWin::ReportTelvo(const std::wstring& record, const std::wstring& values) {
    KTelvoReportClient client;
    if (!client.Interface()) return 0;
    client.SetTable(record.c_str());
    client.SetData(values.c_str());
    return client.Write();
}

BOOL KXrWin::ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT& result, DWORD) {
    if (message != WM_SETCURSOR) return FALSE;
    ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(m_nCursorId)));
    result = 1;
    return TRUE;
}

int KXrWin::OnLoadRes(XrPage*, const wchar_t* url, IXrResSink* sink) {
    if (!url) return -1;
    if (OnLoadResFromModule(ThisModuleHandle(), url, sink) == 0) return 0;
    return OnLoadResFromFile(GetSuiteInstallDir(), url, sink);
}

LRESULT KXrWin::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return m_hWnd ? ::SendMessageW(m_hWnd, message, wParam, lParam) : -1;
}

LRESULT KXrWin::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return m_hWnd ? ::PostMessageW(m_hWnd, message, wParam, lParam) : 0;
}

int XR_CALL KXrWin::OnXmlReady(void* user, XrPage*) {
    auto* self = static_cast<KXrWin*>(user);
    self->m_bPageReady = 1;
    self->OnPageReady();
    return 0;
}

int XR_CALL KXrWin::OnScriptInit(void* user, HSQUIRRELVM vm) {
    static_cast<KXrWin*>(user)->RegisterScriptFunctions(vm);
    return 0;
}

int XR_CALL KXrWin::OnResRequest(void* user, XrPage* page, const wchar_t* url, IXrResSink* sink) {
    return static_cast<KXrWin*>(user)->OnLoadRes(page, url, sink);
}

intptr_t XR_CALL KXrWin::OnPageMessage(void* user, HWND__* window, unsigned message, uintptr_t wParam, intptr_t lParam,
                                       unsigned char* continueEngine) {
    auto* self = static_cast<KXrWin*>(user);
    LRESULT result = 0;
    if (self->ProcessWindowMessage(window, message, wParam, lParam, result, 0) && continueEngine) *continueEngine = 0;
    if (message == WM_NCDESTROY) {
        self->m_hVM = nullptr;
        self->m_pPage = nullptr;
        self->m_hWnd = nullptr;
        self->m_hOwner = nullptr;
        self->m_bPageReady = 0;
        self->m_hToolTip = nullptr;  // owned by the page window, destroyed with it
    }
    return result;
}

int XR_CALL KXrWin::OnPreTranslateKey(void* user, tagMSG* message) {
    auto* self = static_cast<KXrWin*>(user);
    if (!message || message->message != WM_KEYDOWN) return 0;
    const bool rightCtrl = (::GetKeyState(VK_RCONTROL) & 0x8000) != 0;
    if (rightCtrl && message->wParam == VK_F12) ::PostMessageW(self->m_hWnd, kEngineToolA, 0, 0);
    if (rightCtrl && message->wParam == VK_F11) ::PostMessageW(self->m_hWnd, kEngineToolB, 0, 0);
    return 0;
}

int XR_CALL KXrWin::OnScriptError(void* user, HSQUIRRELVM vm, const wchar_t* kind, intptr_t second, intptr_t third,
                                  intptr_t fourth, intptr_t fifth) {
    if (!kind) return 0;
    std::optional<ScriptFrame> level1, level2;
    const std::wstring_view k(kind);
    // A resource that could not be read is the page itself when it names the page's address.
    if (auto* self = static_cast<KXrWin*>(user); self && !self->m_bPageReady && k == L"*load res error*" && second &&
                                                 self->m_pageUrl == reinterpret_cast<const wchar_t*>(second)) {
        self->OnPageLoadFailed();
    }
    if (k.find(L"*script error*") != std::wstring_view::npos && Api().sq_stackinfos) {
        auto read = [&](SQInteger level) -> std::optional<ScriptFrame> {
            SQStackInfos si{};
            if (SQ_FAILED(Api().sq_stackinfos(vm, level, &si))) return std::nullopt;
            ScriptFrame f;
            if (si.funcname) f.function = StrFromWideA(si.funcname);
            f.line = int(si.line);
            if (si.source) f.source = StrFromWideA(si.source);
            return f;
        };
        level1 = read(1);
        if (level1) level2 = read(2);
    }
    const std::string line = FormatScriptError(k, second, third, fourth, fifth, level1, level2);
    if (!line.empty() || k.find(L"*script error*") != std::wstring_view::npos) ::OutputDebugStringA(line.c_str());
    return 0;
}

KXrWin* XrWinOf(HSQUIRRELVM vm) {
    return Api().SbuGetPagePtr && vm ? static_cast<KXrWin*>(Api().SbuGetPagePtr(vm)) : nullptr;
}

}  // namespace rz
