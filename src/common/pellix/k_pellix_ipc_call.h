// One call to a method of a named object that this or another process serves, or one event to
// every subscriber. Built on the stack, used once or a few times, destroyed right after:
//
//   KPellixIpcCall call(L"KSmallGlidePad");
//   call.SetInt(L"lock", 0);
//   if (call.Call(L"GetHideLockStatus") == 0) result = call.GetInt(L"result");
//
// Each call or event clears the inputs afterwards. Without the library every operation fails
// quietly: Call and Fire answer -1, the setters false, the readers their defaults.
#pragma once

#include "common/pellix/k_pellix_library.h"
#include "common/pellix/k_pellix_params.h"

#include <cstdint>

class KPellixIpcCall {
public:
    // `object` is null for an event.
    explicit KPellixIpcCall(const wchar_t* object);
    ~KPellixIpcCall();
    KPellixIpcCall(const KPellixIpcCall&) = delete;
    KPellixIpcCall& operator=(const KPellixIpcCall&) = delete;

    bool SetString(const wchar_t* name, const wchar_t* value);
    bool SetInt(const wchar_t* name, int32_t value);

    // 0 on success, the method's own non-zero answer, a library failure, or -1 without a library.
    int Call(const wchar_t* method);
    // 0 on success. `flag` is 1 for "UpdateFileResult" (delivered on the library's own thread),
    // 0 for every other event.
    int Fire(const wchar_t* event, int32_t flag = 0);
    // Gives an event fired with flag 1 up to `milliseconds` to be delivered; 0 when it was.
    int WaitDelivered(uint32_t milliseconds);

    // The reply of the last Call, read by name; only meaningful when Call answered 0.
    [[nodiscard]] int GetInt(const wchar_t* name, int fallback = 0) const { return m_output.GetInt(name, fallback); }
    [[nodiscard]] const wchar_t* GetString(const wchar_t* name, const wchar_t* fallback = nullptr) const;
    [[nodiscard]] pellix::IParamBag* Input() const { return m_input.Bag(); }
    [[nodiscard]] pellix::IParamBag* Output() const { return m_output.Bag(); }

private:
    KPellixLibrary m_library;
    pellix::ICall* m_call = nullptr;
    KPellixParams m_input;
    KPellixParams m_output;
};
