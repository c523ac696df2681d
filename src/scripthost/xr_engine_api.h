// The process-wide table of the script-page engine's entry points, bound by name once the
// engine is loaded. An entry the engine does not export stays null and its call is skipped.
#pragma once

#include "common/module_holder.h"
#include "common/win.h"
#include "scripthost/xr_squirrel_entries.h"
#include "suite/sorvane.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// Page functions, then binding functions, in table order. T: an entry the module calls, typed by
// the engine's header; U: an entry that is resolved and not called.
// clang-format off
#define KGP_XR_PAGE_ENTRIES(T, U) \
    T(XrInitThread) T(XrUninitThread) U(XrCreateGuiObj) T(XrGetMainGuiObj) T(XrCreateRealWndAttachedWebPage) \
    T(XrGetHWNDFromPagePtr) T(XrCloseRealWndAttachedWebPage) T(XrLoadPageFormUrl) T(XrRegisterXMLOnRealy) \
    U(XrRegisterUninit) T(XrRegisterScriptInit) T(XrRegisterResHandle) U(XrRegisterResOtherNameQuery) \
    U(XrSendTimerEvent) U(XrSendResizeEvent) U(XrSendPaintEvent) U(XrSendMouseEvent) U(XrSendCaptureChanged) \
    T(XrRegisterMsgHandle) U(XrIsDraggableRegionNcHitTest) U(XrDeletePageNotCloseWindow) \
    U(XrPostResToAsynchronousLoad) T(XrCopyMemoryDC) T(XrRegisterError) T(XrHasJsonReady) T(XrFireSharedTimer)
#define KGP_XR_BINDING_ENTRIES(T, U) \
    T(SbuGetPagePtr) T(SbuGetXrPageHandle) T(SbuRegisterGlobalFunc) T(SbuGetHWND) U(SbuCreateStaticClass) \
    U(SbuCreateStaticNamespace) U(SbuCreateClass) U(SbuInitScriptClasses) U(SbuCreateNativeClassInstance)
// clang-format on

namespace rz {

struct KXrEngineApi {
#define KGP_XR_TYPED(name) decltype(&::name) name = nullptr;
#define KGP_XR_UNTYPED(name) FARPROC name = nullptr;
    KGP_XR_PAGE_ENTRIES(KGP_XR_TYPED, KGP_XR_UNTYPED)
    KGP_XR_BINDING_ENTRIES(KGP_XR_TYPED, KGP_XR_UNTYPED)
    KGP_XR_SQUIRREL_ENTRIES(KGP_XR_TYPED)
#undef KGP_XR_TYPED
#undef KGP_XR_UNTYPED
    KModuleHolder holder;  // the engine; it stays loaded until the process ends

    static constexpr int kEntryCount = 164;
    [[nodiscard]] static KXrEngineApi& Instance();
    // Every entry null: the state before the engine is loaded.
    void Reset();
    // Fills every entry from `engine`; answers how many were found.
    int Resolve(HMODULE engine);
};

// Which engine library to load. `hostPath` is the host executable's full path.
[[nodiscard]] std::wstring ChooseXrEngineName(bool sorvaneLoaded, bool sorvaneOptLoaded, int tryNo, int enable,
                                              std::wstring_view hostPath);
// The same with the facts of this process and of the host folder's files.
[[nodiscard]] std::wstring ChooseXrEngineDll();
// Finds, loads and binds the engine: beside the host executable, else beside this module, else
// in the suite's install folder.
// True when an engine is bound.
bool LoadXrEngine();

// Wrappers the module calls instead of the raw entries; each answers its default without the entry.
namespace xr {
SQInteger GetTop(HSQUIRRELVM vm);
void SetTop(HSQUIRRELVM vm, SQInteger top);
void NewTable(HSQUIRRELVM vm);
void PushString(HSQUIRRELVM vm, const wchar_t* text, SQInteger length = -1);
void PushRootTable(HSQUIRRELVM vm);
void PushInteger(HSQUIRRELVM vm, SQInteger value);
void PushBool(HSQUIRRELVM vm, bool value);
void PushFloat(HSQUIRRELVM vm, float value);
// sq_newslot(vm, -3, not static): adds the key and value on top to the table below them.
SQRESULT SqNewSlot(HSQUIRRELVM vm);
// sq_get(vm, -2): replaces the key on top by its value in the object below.
SQRESULT SqGetFromTop(HSQUIRRELVM vm);
SQRESULT SqCall(HSQUIRRELVM vm, SQInteger params, bool wantResult);
void SetScriptTableInt(HSQUIRRELVM vm, const wchar_t* key, SQInteger value);
void SetScriptTableSlot(HSQUIRRELVM vm, const wchar_t* key, const std::wstring& value);
// Native arguments; `fallback` when the argument is missing or of another kind.
SQInteger ArgInt(HSQUIRRELVM vm, SQInteger index, SQInteger fallback = 0);
bool ArgBool(HSQUIRRELVM vm, SQInteger index, bool fallback = false);
float ArgFloat(HSQUIRRELVM vm, SQInteger index, float fallback = 0);
std::wstring ArgString(HSQUIRRELVM vm, SQInteger index);

// One native of a page: the global name its scripts call and the function behind it.
struct Native {
    const wchar_t* name;
    SQFUNCTION function;
};
// Makes each native a global of the page's VM, in their order; a later name replaces an earlier
// one, so a window registers its own natives after its base's.
void RegisterNatives(HSQUIRRELVM vm, std::span<const Native> natives);
void RegisterNatives(HSQUIRRELVM vm, std::initializer_list<Native> natives);
}  // namespace xr

}  // namespace rz
