// The base of every script-page window: creates the page through the engine, loads it, answers
// the engine's callbacks and resource requests, and registers the natives every page may call.
// A KXrWin belongs to the thread that created its window.
#pragma once

#include "common/win.h"
#include "suite/sorvane.h"

#include <commctrl.h>

#include <memory>
#include <string>

namespace rz {

// WM_SETCURSOR's cursor ids by the names pages use; 0 for any other name.
[[nodiscard]] int CursorIdFromName(std::wstring_view name);
// Where the tooltip for a script point goes: 10 right and 10 up.
[[nodiscard]] POINT ToolTipPosition(int x, int y);

class KXrWin {
public:
    KXrWin();
    KXrWin(const KXrWin&) = delete;
    KXrWin& operator=(const KXrWin&) = delete;
    virtual ~KXrWin();

    virtual int Create(HWND owner, DWORD style, DWORD exStyle, const RECT& rect, WORD flag, intptr_t extra);
    virtual int LoadPage(const wchar_t* url);
    virtual void Destroy();
    virtual int RunMessageLoop();
    virtual int DoModal();
    virtual int EndModal(int result);
    virtual int MoveWindow(const RECT& rect, BOOL repaint);
    virtual RECT GetWindowRect();
    virtual int Reserved1() { return 0; }
    virtual int Reserved2() { return 0; }
    virtual BOOL IsWindowVisible();
    virtual int ShowWindow(BOOL show);
    virtual BOOL SetWindowText(const std::wstring& text);
    virtual std::wstring GetWindowText();
    virtual BOOL IsZoomed();
    virtual BOOL IsIconic();
    virtual BOOL BringWindowToTop();
    virtual BOOL Invalidate();
    virtual BOOL IsWindowEnabled();
    virtual BOOL EnableWindow(BOOL enable);
    virtual HWND SetActiveWindow();
    virtual HWND SetFocus();
    virtual void SetCursor(const std::wstring& element, const std::wstring& cursor);
    virtual UINT_PTR SetTimer(UINT_PTR id, UINT periodMs);
    virtual BOOL KillTimer(UINT_PTR id);
    virtual BOOL IsWindow();
    virtual LRESULT ShowToolTip(BOOL show, const std::wstring& text, int x, int y);
    virtual BOOL ForceForeground();
    // One text record of the usage reports: table name and "key=value" pairs joined by "&".
    virtual int ReportTelvo(const std::wstring& record, const std::wstring& values);
    virtual void OnPageReady() {}
    // Overrides call the base first.
    virtual void RegisterScriptFunctions(HSQUIRRELVM vm);
    virtual BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                      DWORD mapId);
    virtual int OnLoadRes(XrPage* page, const wchar_t* url, IXrResSink* sink);
    // The page itself could not be read or parsed: it never becomes ready.
    virtual void OnPageLoadFailed() {}

    LRESULT SendMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT PostMessage(UINT message, WPARAM wParam, LPARAM lParam);
    HWND CreateToolTip(HWND page, TOOLINFOW* tool);

    [[nodiscard]] HWND GetHwnd() const { return m_hWnd; }
    [[nodiscard]] HSQUIRRELVM GetVM() const { return m_hVM; }
    [[nodiscard]] XrPage* GetPage() const { return m_pPage; }
    [[nodiscard]] bool IsPageReady() const { return m_bPageReady != 0; }
    [[nodiscard]] int GetCursorId() const { return m_nCursorId; }

    // The engine's callbacks, with this window as user data.
    static int XR_CALL OnXmlReady(void* user, XrPage* page);
    static int XR_CALL OnScriptInit(void* user, HSQUIRRELVM vm);
    static int XR_CALL OnResRequest(void* user, XrPage* page, const wchar_t* url, IXrResSink* sink);
    static intptr_t XR_CALL OnPageMessage(void* user, HWND__* window, unsigned message, uintptr_t wParam,
                                          intptr_t lParam, unsigned char* continueEngine);
    static int XR_CALL OnPreTranslateKey(void* user, tagMSG* message);
    static int XR_CALL OnScriptError(void* user, HSQUIRRELVM vm, const wchar_t* kind, intptr_t second, intptr_t third,
                                     intptr_t fourth, intptr_t fifth);

protected:
    HSQUIRRELVM m_hVM = nullptr;
    XrPage* m_pPage = nullptr;
    HWND m_hWnd = nullptr;
    HWND m_hOwner = nullptr;
    int m_bModalEnd = 0;
    int m_nModalResult = 0;
    int m_nCursorId = 32512;  // IDC_ARROW
    HWND m_hToolTip = nullptr;
    std::unique_ptr<TOOLINFOW> m_pToolInfo;
    std::wstring m_strToolTip;
    int m_bPageReady = 0;
    std::wstring m_pageUrl;
};

// The KXrWin of the VM a native was called from; null when its page is gone.
[[nodiscard]] KXrWin* XrWinOf(HSQUIRRELVM vm);

}  // namespace rz
