#include "scripthost/script_call.h"

#include "scripthost/xr_engine_api.h"

#include <functional>

namespace rz {
namespace {

bool PageReady(HSQUIRRELVM vm) {
    const KXrEngineApi& api = KXrEngineApi::Instance();
    XrPage* page = api.SbuGetXrPageHandle ? api.SbuGetXrPageHandle(vm) : nullptr;
    return !page || !api.XrHasJsonReady || api.XrHasJsonReady(page) != 0;
}

// One call: look the function up in the root table, call it with the root table as `this`.
int Call(HSQUIRRELVM vm, const wchar_t* name, bool needsReady, bool wantResult, int argCount,
         const std::function<void()>& pushArgs) {
    if (!vm || !name) return 0;
    if (needsReady && !PageReady(vm)) return 0;
    const KXrEngineApi& api = KXrEngineApi::Instance();
    const SQInteger top = xr::GetTop(vm);
    int result = 0;
    xr::PushRootTable(vm);
    xr::PushString(vm, name, -1);
    if (api.sq_get && xr::SqGetFromTop(vm) >= 0) {
        xr::PushRootTable(vm);
        pushArgs();
        if (SQ_SUCCEEDED(xr::SqCall(vm, 1 + argCount, wantResult)) && wantResult) {
            SQInteger value = 0;
            if (api.sq_getinteger && SQ_SUCCEEDED(api.sq_getinteger(vm, -1, &value))) {
                result = int(value);
            } else if (SQBool flag = SQFalse; api.sq_getbool && SQ_SUCCEEDED(api.sq_getbool(vm, -1, &flag))) {
                result = flag ? 1 : 0;
            }
        }
    }
    xr::SetTop(vm, top);
    return result;
}

}  // namespace

void CallScript(HSQUIRRELVM vm, const wchar_t* name) {
    Call(vm, name, true, false, 0, [] {});
}

void CallScriptBool(HSQUIRRELVM vm, const wchar_t* name, bool value) {
    Call(vm, name, true, false, 1, [&] { xr::PushBool(vm, value); });
}

void CallScriptInt(HSQUIRRELVM vm, const wchar_t* name, int value) {
    Call(vm, name, true, false, 1, [&] { xr::PushInteger(vm, value); });
}

void CallScriptFloat(HSQUIRRELVM vm, const wchar_t* name, float value) {
    Call(vm, name, true, false, 1, [&] { xr::PushFloat(vm, value); });
}

void CallScriptString(HSQUIRRELVM vm, const wchar_t* name, const std::wstring& value) {
    Call(vm, name, true, false, 1, [&] { xr::PushString(vm, value.c_str(), SQInteger(value.size())); });
}

void CallScriptStringString(HSQUIRRELVM vm, const wchar_t* name, const std::wstring& first,
                            const std::wstring& second) {
    Call(vm, name, true, false, 2, [&] {
        xr::PushString(vm, first.c_str(), SQInteger(first.size()));
        xr::PushString(vm, second.c_str(), SQInteger(second.size()));
    });
}

void CallScriptWith(HSQUIRRELVM vm, const wchar_t* name, int argCount, const std::function<void()>& pushArgs) {
    Call(vm, name, true, false, argCount, pushArgs);
}

void CallScriptInts(HSQUIRRELVM vm, const wchar_t* name, int first, int second, int third, int fourth) {
    Call(vm, name, true, false, 4, [&] {
        for (const int value : {first, second, third, fourth}) xr::PushInteger(vm, value);
    });
}

void CallScriptIntsFloats(HSQUIRRELVM vm, const wchar_t* name, int first, int second, float third, float fourth) {
    Call(vm, name, true, false, 4, [&] {
        xr::PushInteger(vm, first);
        xr::PushInteger(vm, second);
        xr::PushFloat(vm, third);
        xr::PushFloat(vm, fourth);
    });
}

void CallScriptIntInt(HSQUIRRELVM vm, const wchar_t* name, int first, int second) {
    Call(vm, name, false, false, 2, [&] {
        xr::PushInteger(vm, first);
        xr::PushInteger(vm, second);
    });
}

void NotifyScriptSkinChanged(HSQUIRRELVM vm, const std::wstring& skin, int value) {
    Call(vm, L"sksvg_OnSkinChanged", false, false, 2, [&] {
        xr::PushString(vm, skin.c_str(), SQInteger(skin.size()));
        xr::PushInteger(vm, value);
    });
}

int CallScriptReadInt(HSQUIRRELVM vm, const wchar_t* name) {
    return Call(vm, name, false, true, 0, [] {});
}

}  // namespace rz
