// Hands an owned object to another thread's window by a posted message, so that only the
// receiver frees it and a message forged by another process, with any lParam, finds nothing.
//
//   rz::PostOwned(window, WM_GLIDEPAD_NAVIGATE, 0, std::make_unique<rz::KBundle>(...));
//   ...
//   case WM_GLIDEPAD_NAVIGATE:
//       if (auto bundle = rz::TakePosted<rz::KBundle>(lParam)) Handle(*bundle);
//
// The receiver calls DiscardPostedTo in WM_NCDESTROY so that payloads still queued are freed.
#pragma once

#include "common/win.h"

#include <memory>
#include <typeinfo>

namespace rz {

namespace posted_detail {
using Deleter = void (*)(void*);
// Records the payload as posted to `window`; false when it could not be posted (it is then freed).
bool Post(HWND window, UINT message, WPARAM wParam, void* payload, const std::type_info& type, Deleter deleter);
void* Take(LPARAM lParam, const std::type_info& type);
}  // namespace posted_detail

// Posts `payload` as lParam. False when the post failed; the payload is then already freed.
template <typename T>
bool PostOwned(HWND window, UINT message, WPARAM wParam, std::unique_ptr<T> payload) {
    if (!payload) return false;
    return posted_detail::Post(window, message, wParam, payload.release(), typeid(T),
                               [](void* p) { delete static_cast<T*>(p); });
}

// The payload that PostOwned sent with this lParam, once; null for anything else.
template <typename T>
[[nodiscard]] std::unique_ptr<T> TakePosted(LPARAM lParam) {
    return std::unique_ptr<T>(static_cast<T*>(posted_detail::Take(lParam, typeid(T))));
}

// Frees every payload still waiting for `window`.
void DiscardPostedTo(HWND window);

}  // namespace rz
