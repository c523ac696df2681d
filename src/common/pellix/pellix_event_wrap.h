// Binds one member function of an object as a listener of a named event. The library owns a
// subscribed binding; an equal binding (same object, same function) finds it again to unsubscribe:
//
//   SubscribeIpcEvent(L"PosChange", this, &KPushTip::OnPosChange);
//   ...
//   UnsubscribeIpcEvent(L"PosChange", this, &KPushTip::OnPosChange);  // before `this` goes away
#pragma once

#include "common/pellix/ipc_interface.h"
#include "suite/pellix.h"

template <typename T>
class PellixEventWrap final : public pellix::IListener {
public:
    // The library's three values: the event's name, its bag and the flag it was fired with.
    using Handler = int32_t (T::*)(const wchar_t* event, pellix::IParamBag* params, int32_t flags);

    // Null for a null object. A null function makes a binding that does nothing.
    [[nodiscard]] static PellixEventWrap* Create(T* object, Handler handler) {
        return object ? new PellixEventWrap(object, handler) : nullptr;
    }
    PellixEventWrap(T* object, Handler handler) : m_object(object), m_handler(handler) {}

    void Release() override { delete this; }
    // No exception goes on into the library.
    int32_t OnEvent(const wchar_t* event, pellix::IParamBag* params, int32_t flags) override {
        try {
            return m_handler ? (m_object->*m_handler)(event, params, flags) : 0;
        } catch (...) {
            return -1;
        }
    }
    // Member-function pointers compare with their adjustment to the declaring base.
    uint8_t Equals(pellix::IListener* other) override {
        const auto* same = dynamic_cast<const PellixEventWrap*>(other);
        return same && same->m_object == m_object && same->m_handler == m_handler;
    }

private:
    T* m_object;
    Handler m_handler;
};

// Subscribes `object`'s `handler` to `event`; false without the library or when it refused.
template <typename T>
bool SubscribeIpcEvent(const wchar_t* event, T* object, typename PellixEventWrap<T>::Handler handler) {
    pellix::IServer* server = GetIpcInterface();
    auto* binding = PellixEventWrap<T>::Create(object, handler);
    if (!server || !binding) {
        if (binding) binding->Release();
        return false;
    }
    return server->Subscribe(event, binding) == pellix::kOk;
}

// Ends that subscription; returns once its handler runs on no other thread. Harmless when there is
// none.
template <typename T>
void UnsubscribeIpcEvent(const wchar_t* event, T* object, typename PellixEventWrap<T>::Handler handler) {
    pellix::IServer* server = GetIpcInterface();
    if (!server || !object) return;
    PellixEventWrap<T> binding(object, handler);
    server->Unsubscribe(event, &binding);
}
