// One small owner for every kind of Windows handle: it closes what it holds exactly once.
// Add a kind by naming its invalid value and its close function, as the aliases below do.
#pragma once

#include "common/win.h"

#include <utility>

namespace rz {

template <typename T, typename Traits>
class Owned {
public:
    Owned() noexcept = default;
    explicit Owned(T value) noexcept : m_value(value) {}
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Owned(Owned&& other) noexcept : m_value(other.release()) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    ~Owned() { reset(); }

    [[nodiscard]] T get() const noexcept { return m_value; }
    [[nodiscard]] bool valid() const noexcept { return m_value != Traits::Invalid(); }
    explicit operator bool() const noexcept { return valid(); }

    // Gives up ownership without closing.
    [[nodiscard]] T release() noexcept { return std::exchange(m_value, Traits::Invalid()); }

    void reset(T value = Traits::Invalid()) noexcept {
        T old = std::exchange(m_value, value);
        if (old != Traits::Invalid()) Traits::Close(old);
    }

    // For functions that fill in a handle through a pointer; closes what was held first.
    [[nodiscard]] T* put() noexcept {
        reset();
        return &m_value;
    }

private:
    T m_value = Traits::Invalid();
};

namespace handle_traits {
template <typename T, auto CloseFn>
struct NullIsInvalid {
    static constexpr T Invalid() noexcept { return nullptr; }
    static void Close(T value) noexcept { CloseFn(value); }
};
struct File {
    static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE value) noexcept { ::CloseHandle(value); }
};
struct Find {
    static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE value) noexcept { ::FindClose(value); }
};
inline void DeleteGdi(HGDIOBJ object) noexcept { ::DeleteObject(object); }
}  // namespace handle_traits

// Kernel objects: events, mutexes, threads, processes, file mappings.
using UniqueHandle = Owned<HANDLE, handle_traits::NullIsInvalid<HANDLE, &::CloseHandle>>;
// Files and snapshots, whose failure value is INVALID_HANDLE_VALUE.
using UniqueFile = Owned<HANDLE, handle_traits::File>;
using UniqueFind = Owned<HANDLE, handle_traits::Find>;
using UniqueKey = Owned<HKEY, handle_traits::NullIsInvalid<HKEY, &::RegCloseKey>>;
using UniqueModule = Owned<HMODULE, handle_traits::NullIsInvalid<HMODULE, &::FreeLibrary>>;
using UniqueWindow = Owned<HWND, handle_traits::NullIsInvalid<HWND, &::DestroyWindow>>;
using UniqueIcon = Owned<HICON, handle_traits::NullIsInvalid<HICON, &::DestroyIcon>>;
using UniqueMenu = Owned<HMENU, handle_traits::NullIsInvalid<HMENU, &::DestroyMenu>>;
using UniqueDc = Owned<HDC, handle_traits::NullIsInvalid<HDC, &::DeleteDC>>;
using UniqueMapView = Owned<LPVOID, handle_traits::NullIsInvalid<LPVOID, &::UnmapViewOfFile>>;
template <typename T>
using UniqueGdi = Owned<T, handle_traits::NullIsInvalid<T, &handle_traits::DeleteGdi>>;
using UniqueBitmap = UniqueGdi<HBITMAP>;
using UniqueFont = UniqueGdi<HFONT>;
using UniqueBrush = UniqueGdi<HBRUSH>;
using UniquePen = UniqueGdi<HPEN>;
using UniqueRegion = UniqueGdi<HRGN>;

// A device context borrowed from a window with GetDC, given back with ReleaseDC.
class WindowDc {
public:
    explicit WindowDc(HWND window) noexcept : m_window(window), m_dc(::GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (m_dc) ::ReleaseDC(m_window, m_dc);
    }
    [[nodiscard]] HDC get() const noexcept { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
};

// Puts an object into a device context and takes it out again at the end of the scope.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) noexcept : m_dc(dc), m_old(::SelectObject(dc, object)) {}
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    ~SelectedObject() {
        if (m_old) ::SelectObject(m_dc, m_old);
    }

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

}  // namespace rz
