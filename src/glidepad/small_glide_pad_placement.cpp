// Where the ball's window stands and how it is drawn on demand: the width the page reports, the
// docked state the page reports, a ball brought back into view, the immediate layered redraw, the
// taskbar test and the end of a tip beside the ball.
#include "common/glidepad_settings.h"
#include "glidepad/ball_usage_reports.h"
#include "glidepad/small_glide_pad.h"
#include "glidepad/taskbar_metrics.h"
#include "scripthost/xr_engine_api.h"

#include <atomic>
#include <vector>

namespace {

// The tail animation's wait after a tip beside the ball ended.
constexpr UINT kTailAnimMs = 300;

constexpr UINT kMoveOnly = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;

std::atomic<int> g_rememberedBallWidth{0};

using UpdateLayeredWindowFn = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD);

UpdateLayeredWindowFn UpdateLayeredWindowEntry() {
    static const auto entry = [] {
        const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
        return user32 ? reinterpret_cast<UpdateLayeredWindowFn>(
                            reinterpret_cast<void*>(::GetProcAddress(user32, "UpdateLayeredWindow")))
                      : nullptr;
    }();
    return entry;
}

BOOL CALLBACK AddMonitor(HMONITOR, HDC, LPRECT area, LPARAM list) {
    reinterpret_cast<std::vector<RECT>*>(list)->push_back(*area);
    return TRUE;
}

}  // namespace

void KSmallGlidePad::ApplyBallWidth(int width) {
    g_rememberedBallWidth.exchange(width);
    JoinComboWithContentPaddings();
}

void KSmallGlidePad::JoinComboWithContentPaddings() {
    const rz::Paddings p = GetContentPaddings();
    JoinCombo(p.left, p.top, p.right, p.bottom);
}

int KSmallGlidePad::RememberedBallWidth() { return g_rememberedBallWidth.load(); }

void KSmallGlidePad::SetPageShrunk(int value) {
    if (m_pageShrunk.Set(value)) rz::ReportWelt1(rz::GetGlidePadAbResult());
}

void KSmallGlidePad::RedrawLayered() {
    const HWND window = GetHwnd();
    RECT client{};
    if (!window || !::GetClientRect(window, &client)) return;
    const LONG width = client.right - client.left;
    const LONG height = client.bottom - client.top;
    if (width <= 0 || height <= 0) return;

    rz::WindowDc windowDc(window);
    rz::UniqueDc memoryDc(::CreateCompatibleDC(windowDc.get()));
    // A top-down 32-bit section: a bitmap compatible with the screen may have no alpha.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    rz::UniqueBitmap bitmap(::CreateDIBSection(windowDc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!windowDc.get() || !memoryDc || !bitmap) return;

    rz::SelectedObject selected(memoryDc.get(), bitmap.get());
    const rz::KXrEngineApi& api = rz::KXrEngineApi::Instance();
    if (api.XrCopyMemoryDC && GetPage()) api.XrCopyMemoryDC(GetPage(), memoryDc.get(), &client);
    if (const UpdateLayeredWindowFn update = UpdateLayeredWindowEntry()) {
        SIZE size{width, height};
        POINT source{0, 0};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        update(window, windowDc.get(), nullptr, &size, memoryDc.get(), &source, RGB(255, 255, 255), &blend, ULW_ALPHA);
    }
}

bool KSmallGlidePad::IsOnDesktop() {
    RECT window{};
    if (!::GetWindowRect(GetHwnd(), &window)) return true;
    RECT taskbar{};
    rz::GetDesktopRectInflated(taskbar);
    return rz::IsOnDesktop(window, GetContentPaddings(), taskbar);
}

LRESULT KSmallGlidePad::OnTipEnded() {
    const bool shrunkImageShown = CallScriptGetInt(GetVM(), L"SqIsShrinkImgShow") != 0;
    if (rz::TipEnded(IsShrunk(), shrunkImageShown) == rz::TipEndAction::PlayTail) {
        m_tipEnded = 0;
        rz::KXrWin::SetTimer(rz::kTailAnimTimer, kTailAnimMs);
    } else {
        m_tipEnded = 1;
        ShowWindow(FALSE);
    }
    m_edgeShrinker.Restore();
    return 0;
}

bool KSmallGlidePad::IsCornerPlacementAsked() { return rz::IsCornerPlacementAsked(); }

void KSmallGlidePad::KeepInView() {
    RECT window{};
    if (!::GetWindowRect(GetHwnd(), &window)) return;
    std::vector<RECT> monitors;
    ::EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    if (rz::IsInView(window, GetContentPaddings(), monitors)) return;
    AnchorCombo(DefaultCorner(false));
}

int KSmallGlidePad::CheckWindowsPos() {
    RECT r{};
    if (!::GetWindowRect(GetHwnd(), &r)) return 0;
    const int shift = rz::TopGuardShift(r, GetShrinkPaddings());
    if (shift != 0) ::SetWindowPos(GetHwnd(), nullptr, r.left, r.top + shift, 0, 0, kMoveOnly);
    return shift;
}

void KSmallGlidePad::ChangeSide(int side, int offset) {
    RECT r{};
    if (!::GetWindowRect(GetHwnd(), &r)) return;
    const std::optional<POINT> at = rz::ChangeSide(r, static_cast<rz::Edge>(side), offset);
    if (!at) return;
    m_ownMove = true;
    m_sideMove = true;
    ::SetWindowPos(GetHwnd(), nullptr, at->x, at->y, 0, 0, kMoveOnly);
    m_sideMove = false;
    m_ownMove = false;
    m_edgeShrinker.CheckShrink();
}

rz::Paddings KSmallGlidePad::GetShrinkOffsets() {
    return rz::ShrinkOffsets(GetShrinkPaddings(), IsNetSkin() ? m_edgeShrinker.GetSkinPadding() : rz::Paddings{});
}

LRESULT KSmallGlidePad::OnUpdatePadding() {
    m_netSkinPaddings = m_edgeShrinker.GetSkinPadding();
    return 1;
}
