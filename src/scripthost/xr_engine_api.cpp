#include "scripthost/xr_engine_api.h"

#include "common/module_path.h"
#include "common/safe_path.h"
#include "common/settings_store.h"
#include "common/text.h"

#include <io.h>

namespace rz {

KXrEngineApi& KXrEngineApi::Instance() {
    static KXrEngineApi api;
    return api;
}

void KXrEngineApi::Reset() {
#define KGP_XR_CLEAR(name) name = nullptr;
    KGP_XR_PAGE_ENTRIES(KGP_XR_CLEAR, KGP_XR_CLEAR)
    KGP_XR_BINDING_ENTRIES(KGP_XR_CLEAR, KGP_XR_CLEAR)
    KGP_XR_SQUIRREL_ENTRIES(KGP_XR_CLEAR)
#undef KGP_XR_CLEAR
}

int KXrEngineApi::Resolve(HMODULE engine) {
    int found = 0;
    auto bind = [&](auto& entry, const char* name) {
        FARPROC p = ::GetProcAddress(engine, name);
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(reinterpret_cast<void*>(p));
        if (p) ++found;
    };
#define KGP_XR_BIND(name) bind(name, #name);
    KGP_XR_PAGE_ENTRIES(KGP_XR_BIND, KGP_XR_BIND)
    KGP_XR_BINDING_ENTRIES(KGP_XR_BIND, KGP_XR_BIND)
    KGP_XR_SQUIRREL_ENTRIES(KGP_XR_BIND)
#undef KGP_XR_BIND
    return found;
}

std::wstring ChooseXrEngineName(bool sorvaneLoaded, bool sorvaneOptLoaded, int tryNo, int enable,
                                std::wstring_view hostPath) {
    if (sorvaneLoaded) return L"sorvane.dll";
    if (sorvaneOptLoaded) return L"sorvaneopt.dll";
    const bool fromTray = LowerCase(hostPath).find(L"ombrel.exe") != std::wstring::npos;
    if (enable != 0 && fromTray && (tryNo == 1337 || tryNo == 1509)) return L"sorvaneopt.dll";
    return L"sorvane.dll";
}

std::wstring ChooseXrEngineDll() {
    // In this order, and no further than needed.
    const bool sorvaneLoaded = IsModuleLoaded(L"sorvane.dll");
    const bool sorvaneOptLoaded = !sorvaneLoaded && IsModuleLoaded(L"sorvaneopt.dll");
    if (sorvaneLoaded || sorvaneOptLoaded) return ChooseXrEngineName(sorvaneLoaded, sorvaneOptLoaded, 0, 0, {});
    const std::wstring host = GetModuleFileNameStr(nullptr);
    const std::wstring hostDir = GetModuleDir(nullptr);
    const int tryNo =
        int(::GetPrivateProfileIntW(L"Common", L"TryNo", 0, JoinPath(hostDir, L"ressrc\\chs\\trovil.svr").c_str()));
    const int enable =
        int(::GetPrivateProfileIntW(L"sorvaneopt", L"enable", 1, JoinPath(hostDir, L"cloudctrl.config").c_str()));
    return ChooseXrEngineName(false, false, tryNo, enable, host);
}

bool LoadXrEngine() {
    const std::wstring name = ChooseXrEngineDll();
    for (const std::wstring& folder : {GetModuleDir(nullptr), GetModuleDir(GetCurrentModule()), GetSuiteInstallDir()}) {
        const std::wstring path = JoinPath(folder, name);
        if (folder.empty() || ::_waccess(path.c_str(), 0) != 0) continue;
        KXrEngineApi& api = KXrEngineApi::Instance();
        if (!api.holder.Load(path.c_str())) return false;
        api.Resolve(api.holder.get());
        return true;
    }
    return false;
}

namespace xr {

namespace {
const KXrEngineApi& Api() { return KXrEngineApi::Instance(); }
}  // namespace

SQInteger GetTop(HSQUIRRELVM vm) { return Api().sq_gettop ? Api().sq_gettop(vm) : 0; }
void SetTop(HSQUIRRELVM vm, SQInteger top) {
    if (Api().sq_settop) Api().sq_settop(vm, top);
}
void NewTable(HSQUIRRELVM vm) {
    if (Api().sq_newtable) Api().sq_newtable(vm);
}
void RegisterNatives(HSQUIRRELVM vm, std::span<const Native> natives) {
    if (!Api().SbuRegisterGlobalFunc) return;
    for (const Native& native : natives) Api().SbuRegisterGlobalFunc(vm, native.function, native.name);
}
void RegisterNatives(HSQUIRRELVM vm, std::initializer_list<Native> natives) {
    RegisterNatives(vm, std::span<const Native>(natives.begin(), natives.size()));
}
void PushString(HSQUIRRELVM vm, const wchar_t* text, SQInteger length) {
    if (Api().sq_pushstring) Api().sq_pushstring(vm, text ? text : L"", text ? length : 0);
}
void PushRootTable(HSQUIRRELVM vm) {
    if (Api().sq_pushroottable) Api().sq_pushroottable(vm);
}
void PushInteger(HSQUIRRELVM vm, SQInteger value) {
    if (Api().sq_pushinteger) Api().sq_pushinteger(vm, value);
}
void PushBool(HSQUIRRELVM vm, bool value) {
    if (Api().sq_pushbool) Api().sq_pushbool(vm, value ? SQTrue : SQFalse);
}
void PushFloat(HSQUIRRELVM vm, float value) {
    if (Api().sq_pushfloat) Api().sq_pushfloat(vm, value);
}
SQRESULT SqNewSlot(HSQUIRRELVM vm) { return Api().sq_newslot ? Api().sq_newslot(vm, -3, SQFalse) : 0; }
SQRESULT SqGetFromTop(HSQUIRRELVM vm) { return Api().sq_get ? Api().sq_get(vm, -2) : 0; }
SQRESULT SqCall(HSQUIRRELVM vm, SQInteger params, bool wantResult) {
    return Api().sq_call ? Api().sq_call(vm, params, wantResult ? SQTrue : SQFalse, SQTrue) : 0;
}
void SetScriptTableInt(HSQUIRRELVM vm, const wchar_t* key, SQInteger value) {
    PushString(vm, key, -1);
    PushInteger(vm, value);
    SqNewSlot(vm);
}
void SetScriptTableSlot(HSQUIRRELVM vm, const wchar_t* key, const std::wstring& value) {
    PushString(vm, key, -1);
    PushString(vm, value.c_str(), SQInteger(value.size()));
    SqNewSlot(vm);
}
SQInteger ArgInt(HSQUIRRELVM vm, SQInteger index, SQInteger fallback) {
    if (GetTop(vm) < index) return fallback;
    SQInteger value = fallback;
    if (Api().sq_getinteger && SQ_FAILED(Api().sq_getinteger(vm, index, &value))) value = fallback;
    return value;
}
bool ArgBool(HSQUIRRELVM vm, SQInteger index, bool fallback) {
    if (GetTop(vm) < index) return fallback;
    SQBool value = fallback ? SQTrue : SQFalse;
    if (Api().sq_getbool && SQ_FAILED(Api().sq_getbool(vm, index, &value))) return fallback;
    return value != SQFalse;
}
float ArgFloat(HSQUIRRELVM vm, SQInteger index, float fallback) {
    if (GetTop(vm) < index) return fallback;
    SQFloat value = fallback;
    if (Api().sq_getfloat && SQ_FAILED(Api().sq_getfloat(vm, index, &value))) return fallback;
    return value;
}
std::wstring ArgString(HSQUIRRELVM vm, SQInteger index) {
    if (GetTop(vm) < index) return {};
    const SQChar* text = nullptr;
    if (Api().sq_getstring && SQ_SUCCEEDED(Api().sq_getstring(vm, index, &text)) && text) return text;
    return {};
}

}  // namespace xr
}  // namespace rz
