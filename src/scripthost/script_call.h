// Calls from the native side into a page's script, by function name. A function the script does
// not define is no error: the call does nothing and a reader answers 0. The VM's stack is left
// as it was found. Runs on the thread that owns the page.
#pragma once

#include "suite/sorvane.h"

#include <functional>
#include <string>

namespace rz {

// Dropped while the page's script is not initialised yet.
void CallScript(HSQUIRRELVM vm, const wchar_t* name);
void CallScriptBool(HSQUIRRELVM vm, const wchar_t* name, bool value);
void CallScriptInt(HSQUIRRELVM vm, const wchar_t* name, int value);
void CallScriptFloat(HSQUIRRELVM vm, const wchar_t* name, float value);
void CallScriptString(HSQUIRRELVM vm, const wchar_t* name, const std::wstring& value);
void CallScriptStringString(HSQUIRRELVM vm, const wchar_t* name, const std::wstring& first, const std::wstring& second);
// The four figures of a hardware feed: all integers, or two integers and two floats.
void CallScriptInts(HSQUIRRELVM vm, const wchar_t* name, int first, int second, int third, int fourth);
void CallScriptIntsFloats(HSQUIRRELVM vm, const wchar_t* name, int first, int second, float third, float fourth);
// Made whatever the page's state.
void CallScriptIntInt(HSQUIRRELVM vm, const wchar_t* name, int first, int second);
void NotifyScriptSkinChanged(HSQUIRRELVM vm, const std::wstring& skin, int value);
// A call whose `argCount` arguments of mixed kinds `pushArgs` pushes (with the xr:: pushes).
void CallScriptWith(HSQUIRRELVM vm, const wchar_t* name, int argCount, const std::function<void()>& pushArgs);
// "Sq_GetTipWidth", "Sq_GetTipHeight", "Sq_getIsMouseInCloseBtn" and the like.
[[nodiscard]] int CallScriptReadInt(HSQUIRRELVM vm, const wchar_t* name);

}  // namespace rz
