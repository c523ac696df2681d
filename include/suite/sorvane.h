// The script-page engine's exports, as both the engine and the module see them. Every function is
// `extern "C"`, undecorated and __cdecl; the public Squirrel 3 API (wide characters) is exported
// beside these under its standard names. The module binds every entry by name at run time and
// treats a missing one as "do nothing".
#pragma once

#include <squirrel.h>

#include <cstddef>
#include <cstdint>

#ifndef XR_CALL
#define XR_CALL __cdecl
#endif

#ifdef SORVANE_BUILD
#define XR_API extern "C" __declspec(dllexport)
#else
#define XR_API extern "C"
#endif

struct HWND__;
struct HDC__;
struct tagMSG;
struct tagRECT;

// A page: one window, its document and its script VM. Opaque to the module.
struct XrPage;
// The per-thread object that owns a thread's pages.
struct XrGuiObj;

// What XrCreateRealWndAttachedWebPage makes: 40 bytes in both targets.
#pragma pack(push, 4)
struct XrWindowCreate {
    uint32_t style;
    uint32_t exStyle;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    uint32_t owner;  // the owner window's handle; window handles fit 32 bits in both targets
    uint8_t reserved[8];
    uint16_t flag;
    uint16_t reserved2;
};
#pragma pack(pop)
static_assert(sizeof(XrWindowCreate) == 40, "the window-creation record is 40 bytes");

// The engine's receiver of a resource: Write copies the bytes before it returns.
struct IXrResSink {
    virtual void Write(const void* data, size_t size) = 0;
};

// Callbacks, each with the user data given at registration.
using XrReadyProc = int(XR_CALL*)(void* user, XrPage* page);
using XrScriptInitProc = int(XR_CALL*)(void* user, HSQUIRRELVM vm);
// Answers 0 when it handed the resource to the sink, -1 when it does not serve `url`.
using XrResProc = int(XR_CALL*)(void* user, XrPage* page, const wchar_t* url, IXrResSink* sink);
// Sees every message of the page window first; clearing *continueEngine keeps the engine out.
using XrMsgProc = intptr_t(XR_CALL*)(void* user, HWND__* window, unsigned message, uintptr_t wParam, intptr_t lParam,
                                     unsigned char* continueEngine);
// Sees each key message before the engine; non-zero swallows it.
using XrPreTranslateProc = int(XR_CALL*)(void* user, tagMSG* message);
// Script errors. `kind` is one of "*compiler error*" (second: script name, third: line, fourth:
// column, fifth: message), "*script error*" (second: the page's error count; the call stack of
// the VM is still there to read), "*load script error*" (second: 0, third: script name) and
// "*load res error*" (second: the page's address, third: the address that failed or why).
using XrErrorProc = int(XR_CALL*)(void* user, HSQUIRRELVM vm, const wchar_t* kind, intptr_t second, intptr_t third,
                                  intptr_t fourth, intptr_t fifth);

// Threads and pages.
XR_API int XR_CALL XrInitThread();
XR_API int XR_CALL XrUninitThread();
XR_API XrGuiObj* XR_CALL XrGetMainGuiObj();
XR_API XrPage* XR_CALL XrCreateRealWndAttachedWebPage(XrGuiObj* gui, const XrWindowCreate* create, void* user,
                                                      intptr_t extra);
XR_API HWND__* XR_CALL XrGetHWNDFromPagePtr(XrPage* page);
XR_API int XR_CALL XrCloseRealWndAttachedWebPage(XrPage* page);
// Starts loading; the page's resources, script and readiness follow from the window's messages.
XR_API int XR_CALL XrLoadPageFormUrl(XrPage* page, const wchar_t* url);
XR_API int XR_CALL XrRegisterXMLOnRealy(XrPage* page, XrReadyProc proc, void* user);
XR_API int XR_CALL XrRegisterScriptInit(XrPage* page, XrScriptInitProc proc, void* user);
XR_API int XR_CALL XrRegisterResHandle(XrPage* page, XrResProc proc, void* user);
XR_API int XR_CALL XrRegisterMsgHandle(XrPage* page, XrMsgProc handler, XrPreTranslateProc filter, void* user);
XR_API int XR_CALL XrRegisterError(XrPage* page, XrErrorProc proc, void* user);
XR_API int XR_CALL XrHasJsonReady(XrPage* page);
// Draws pages of this thread whose content changed since their last frame.
XR_API int XR_CALL XrFireSharedTimer();
// Blends the page's current image into `dc` over `rect` (client coordinates).
XR_API int XR_CALL XrCopyMemoryDC(XrPage* page, HDC__* dc, const tagRECT* rect);

// The binding of a VM to its page.
XR_API void* XR_CALL SbuGetPagePtr(HSQUIRRELVM vm);
XR_API XrPage* XR_CALL SbuGetXrPageHandle(HSQUIRRELVM vm);
XR_API int XR_CALL SbuRegisterGlobalFunc(HSQUIRRELVM vm, SQFUNCTION function, const wchar_t* name);
XR_API HWND__* XR_CALL SbuGetHWND(HSQUIRRELVM vm);
