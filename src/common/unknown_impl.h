// The IUnknown part of an object that the module hands to a suite library: an interlocked
// reference count, and QueryInterface for the interface's own id (its static kId) and IUnknown.
// The object deletes itself when the last reference goes. Create objects with `new` and take the
// first reference with AddRef, or hold them in a RefPtr.
#pragma once

#include "common/win.h"

#include <utility>

namespace rz {

template <typename T, typename Interface>
class IUnknownImpl : public Interface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!object) return E_INVALIDARG;
        if (::IsEqualIID(id, Interface::kId) || ::IsEqualIID(id, IID_IUnknown)) {
            *object = static_cast<Interface*>(this);
            this->AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(::InterlockedIncrement(&m_references)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = ::InterlockedDecrement(&m_references);
        if (left == 0) delete static_cast<T*>(this);
        return ULONG(left);
    }

protected:
    IUnknownImpl() = default;
    ~IUnknownImpl() = default;

private:
    LONG m_references = 0;
};

// One reference to a COM-style object, given back when the holder goes.
template <typename I>
class RefPtr {
public:
    RefPtr() = default;
    // Takes a reference of its own.
    explicit RefPtr(I* object) : m_object(object) {
        if (m_object) m_object->AddRef();
    }
    // Takes over the reference that an out parameter handed to the caller.
    [[nodiscard]] static RefPtr Adopt(I* object) {
        RefPtr held;
        held.m_object = object;
        return held;
    }
    RefPtr(const RefPtr&) = delete;
    RefPtr& operator=(const RefPtr&) = delete;
    RefPtr(RefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            reset();
            m_object = std::exchange(other.m_object, nullptr);
        }
        return *this;
    }
    ~RefPtr() { reset(); }

    void reset() {
        if (auto* object = std::exchange(m_object, nullptr)) object->Release();
    }
    [[nodiscard]] I* get() const { return m_object; }
    I* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    I* m_object = nullptr;
};

}  // namespace rz
