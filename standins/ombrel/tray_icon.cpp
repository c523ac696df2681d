#include "tray_icon.h"

#include <shellapi.h>

#include <cmath>
#include <cstdint>
#include <cwchar>
#include <iterator>

namespace ombrel {

namespace {
constexpr UINT kIconId = 1;
constexpr uint32_t kAccent = 0x3BA0F2;
}  // namespace

HICON DrawTrayIcon(int size) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    rz::UniqueBitmap colour(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    rz::UniqueBitmap mask(::CreateBitmap(size, size, 1, 1, nullptr));
    if (!colour || !mask) return nullptr;
    auto* pixels = static_cast<uint32_t*>(bits);
    const double centre = (size - 1) / 2.0, radius = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = x - centre, dy = y - centre;
            // Coverage over one pixel of the edge, premultiplied.
            double cover = radius - std::sqrt(dx * dx + dy * dy) + 0.5;
            cover = cover < 0 ? 0 : (cover > 1 ? 1 : cover);
            const auto alpha = static_cast<uint32_t>(cover * 255);
            const auto channel = [alpha](uint32_t c) { return c * alpha / 255; };
            pixels[y * size + x] = alpha << 24 | channel(kAccent >> 16 & 0xFF) << 16 |
                                   channel(kAccent >> 8 & 0xFF) << 8 | channel(kAccent & 0xFF);
        }
    }
    ICONINFO icon = {TRUE, 0, 0, mask.get(), colour.get()};
    return ::CreateIconIndirect(&icon);
}

bool TrayIcon::Add(HWND owner) {
    m_owner = owner;
    m_icon.reset(DrawTrayIcon(::GetSystemMetrics(SM_CXSMICON)));
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof data;
    data.hWnd = owner;
    data.uID = kIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kCallbackMessage;
    data.hIcon = m_icon.get();
    std::wcsncpy(data.szTip, L"悬浮窗", std::size(data.szTip) - 1);
    m_added = ::Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
    return m_added;
}

void TrayIcon::Remove() {
    if (!m_added) return;
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof data;
    data.hWnd = m_owner;
    data.uID = kIconId;
    ::Shell_NotifyIconW(NIM_DELETE, &data);
    m_added = false;
}

void TrayIcon::ShowMenu() const {
    rz::UniqueMenu menu(::CreatePopupMenu());
    if (!menu) return;
    ::AppendMenuW(menu.get(), MF_STRING, kShowBall, L"显示悬浮窗");
    ::AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu.get(), MF_STRING, kExit, L"退出");
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    // The menu closes when the user clicks elsewhere only while the owner is in front.
    ::SetForegroundWindow(m_owner);
    ::TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, m_owner, nullptr);
    ::PostMessageW(m_owner, WM_NULL, 0, 0);
}

}  // namespace ombrel
