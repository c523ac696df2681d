// The engine's exported entry points.
#include "page.h"

#include <mutex>

using namespace sorvane;

namespace {

void StartGdiplus() {
    // Started once for the process and never stopped: stopping it belongs in no DLL's unload.
    static std::once_flag once;
    std::call_once(once, [] {
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
    });
}

XrGuiObj* ThreadGui() {
    // Pages belong to the thread that creates them: the thread is the GUI object.
    return reinterpret_cast<XrGuiObj*>(static_cast<uintptr_t>(::GetCurrentThreadId()));
}

bool Mine(XrPage* page) { return page && page->thread == ::GetCurrentThreadId() && !page->closed; }

}  // namespace

XR_API int XR_CALL XrInitThread() {
    StartGdiplus();
    return RegisterPageClass() ? 0 : -1;
}

XR_API int XR_CALL XrUninitThread() {
    FreeClosedPages();
    return 0;
}

XR_API XrGuiObj* XR_CALL XrGetMainGuiObj() { return ThreadGui(); }

XR_API XrPage* XR_CALL XrCreateRealWndAttachedWebPage(XrGuiObj*, const XrWindowCreate* create, void* user, intptr_t) {
    if (!create) return nullptr;
    StartGdiplus();
    return CreatePage(*create, user);
}

XR_API HWND__* XR_CALL XrGetHWNDFromPagePtr(XrPage* page) { return Mine(page) ? page->window : nullptr; }

XR_API int XR_CALL XrCloseRealWndAttachedWebPage(XrPage* page) {
    if (!Mine(page)) return -1;
    ::DestroyWindow(page->window);
    return 0;
}

XR_API int XR_CALL XrLoadPageFormUrl(XrPage* page, const wchar_t* url) {
    if (!Mine(page) || !url) return -1;
    StartLoad(page, url);
    return 0;
}

XR_API int XR_CALL XrRegisterXMLOnRealy(XrPage* page, XrReadyProc proc, void* user) {
    if (!Mine(page)) return -1;
    page->callbacks.ready = proc;
    page->callbacks.readyUser = user;
    return 0;
}

XR_API int XR_CALL XrRegisterScriptInit(XrPage* page, XrScriptInitProc proc, void* user) {
    if (!Mine(page)) return -1;
    page->callbacks.scriptInit = proc;
    page->callbacks.scriptInitUser = user;
    return 0;
}

XR_API int XR_CALL XrRegisterResHandle(XrPage* page, XrResProc proc, void* user) {
    if (!Mine(page)) return -1;
    // The handler registered last serves every address that is not a file.
    page->callbacks.resource = proc;
    page->callbacks.resourceUser = user;
    return 0;
}

XR_API int XR_CALL XrRegisterMsgHandle(XrPage* page, XrMsgProc handler, XrPreTranslateProc filter, void* user) {
    if (!Mine(page)) return -1;
    page->callbacks.message = handler;
    page->callbacks.preTranslate = filter;
    page->callbacks.messageUser = user;
    return 0;
}

XR_API int XR_CALL XrRegisterError(XrPage* page, XrErrorProc proc, void* user) {
    if (!Mine(page)) return -1;
    page->callbacks.error = proc;
    page->callbacks.errorUser = user;
    return 0;
}

XR_API int XR_CALL XrHasJsonReady(XrPage* page) { return Mine(page) && page->scriptReady ? 1 : 0; }

XR_API int XR_CALL XrFireSharedTimer() {
    FreeClosedPages();
    ForEachPageOfThread([](XrPage* page) {
        if (page->needFrame && !page->framePosted) DrawFrame(page);
    });
    return 0;
}

XR_API int XR_CALL XrCopyMemoryDC(XrPage* page, HDC__* dc, const tagRECT* rect) {
    if (!Mine(page) || !dc || !rect) return -1;
    CopyFrameTo(page, dc, *rect);
    return 0;
}

XR_API void* XR_CALL SbuGetPagePtr(HSQUIRRELVM vm) {
    XrPage* page = vm ? static_cast<XrPage*>(sq_getforeignptr(vm)) : nullptr;
    return page && !page->closed ? page->user : nullptr;
}

XR_API XrPage* XR_CALL SbuGetXrPageHandle(HSQUIRRELVM vm) {
    XrPage* page = vm ? static_cast<XrPage*>(sq_getforeignptr(vm)) : nullptr;
    return page && !page->closed ? page : nullptr;
}

extern "C" int XR_CALL XrRegisterHostNative(HSQUIRRELVM v, SQFUNCTION function, const wchar_t* name);

XR_API int XR_CALL SbuRegisterGlobalFunc(HSQUIRRELVM vm, SQFUNCTION function, const wchar_t* name) {
    return XrRegisterHostNative(vm, function, name);
}

XR_API HWND__* XR_CALL SbuGetHWND(HSQUIRRELVM vm) {
    XrPage* page = SbuGetXrPageHandle(vm);
    return page ? page->window : nullptr;
}
