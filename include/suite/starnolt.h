// The condition engine: evaluates the recommendation conditions of a rule file. Its export
// "GetInterface" (class id, address of the interface) hands out the engine.
#pragma once

#include <guiddef.h>

#include <cstdint>

namespace starnolt {

// {4FCDA435-CB48-4B31-B04B-2ECB95C233EA}
inline constexpr GUID kEngineClassId = {0x4FCDA435, 0xCB48, 0x4B31, {0xB0, 0x4B, 0x2E, 0xCB, 0x95, 0xC2, 0x33, 0xEA}};

// The operation names the engine is asked about.
inline constexpr wchar_t kInitialize[] = L"Initialize";
inline constexpr wchar_t kUnInitialize[] = L"UnInitialize";
inline constexpr wchar_t kLoad[] = L"Load";
inline constexpr wchar_t kIsRecommanded[] = L"IsRecommanded";

// The rules of the loaded file.
class IRuleObject {
public:
    virtual void Reserved0() = 0;
    virtual void Reserved1() = 0;
    virtual void Reserved2() = 0;
    virtual void Reserved3() = 0;
    virtual void Reserved4() = 0;
    virtual void Reserved5() = 0;
    // Slot 6: non-zero when the conditions recommend.
    virtual int IsRecommended() = 0;
};

class IEngine {
public:
    // Slot 0: starts the engine; its handle, 0 on failure.
    virtual intptr_t Initialize(int reserved, int mode, intptr_t parameter) = 0;
    virtual void UnInitialize() = 0;  // slot 1
    virtual void Reserved2() = 0;
    virtual void Reserved3() = 0;
    virtual void Reserved4() = 0;
    // Slot 5: non-zero when the engine offers the named operation.
    virtual int IsSupported(const wchar_t* operation) = 0;
    // Slot 6: non-zero when rules of `kind` are loaded (1: rules from a file).
    virtual int HasRules(int kind) = 0;
    virtual void Reserved7() = 0;
    virtual void Reserved8() = 0;
    // Slot 9: reads a rule file; non-zero on success.
    virtual int LoadFile(const wchar_t* path, int flags) = 0;
    // Slot 10: the rules of the loaded file; null when none are loaded. The engine owns it.
    virtual IRuleObject* GetRuleObject(int flags) = 0;
};

// Rules that a file of kind 1 holds.
inline constexpr int kFileRules = 1;

using GetInterfaceFunction = long(__stdcall*)(const GUID* classId, void** engine);

}  // namespace starnolt
