// Binds one member function of an object as the handler of a method that the module serves. The
// library owns the binding once it is registered and releases it when the object is removed.
//
//   server->RegisterMethod(L"KSmallGlidePad", L"Navigate",
//                          PellixExecWrap<KSmallGlidePad>::Create(this, &KSmallGlidePad::OnIpcNavigate));
#pragma once

#include "suite/pellix.h"

template <typename T>
class PellixExecWrap final : public pellix::IMethod {
public:
    using Handler = int32_t (T::*)(pellix::IParamBag* in, pellix::IParamBag* out);

    // Null when the object or the function is null.
    [[nodiscard]] static PellixExecWrap* Create(T* object, Handler handler) {
        return object && handler ? new PellixExecWrap(object, handler) : nullptr;
    }

    void Release() override { delete this; }
    // No exception goes on into the library: the call fails instead.
    int32_t Exec(pellix::IParamBag* in, pellix::IParamBag* out) override {
        try {
            return (m_object->*m_handler)(in, out);
        } catch (...) {
            return -1;
        }
    }

private:
    PellixExecWrap(T* object, Handler handler) : m_object(object), m_handler(handler) {}

    T* m_object;
    Handler m_handler;
};
