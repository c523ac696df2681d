/*
 * Runs the panel as two windows: a topmost popup that owns the title, position and memory timer,
 * and a child of the same size that takes the clicks and speed messages and does the drawing. Both
 * find their PanelWindow through the pointer passed at creation. Show, SetFreedBytes, the timer,
 * posted speeds and header clicks store their values in members and invalidate the child; Paint
 * then redraws the whole card from those members. Create has to succeed before the other methods
 * have windows to work on.
 */
#include "panel_window.h"

#include "panel_layout.h"

#include "common/handle.h"
#include "common/text.h"
#include "suite/lunvara.h"

namespace lunvara {

namespace {

constexpr wchar_t kMainClass[] = L"LunvaraFloatPanel";
constexpr wchar_t kSpeedClass[] = L"LunvaraFloatPanelSpeeds";
constexpr UINT_PTR kMemoryTimer = 1;
constexpr UINT kMemoryTimerMs = 1000;
constexpr int kRadius = 14;
constexpr int kHeaderHeight = 46;
constexpr int kTabWidth = 64;

constexpr COLORREF kAccent = RGB(0x3B, 0xA0, 0xF2);
constexpr COLORREF kCard = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kBorder = RGB(0xDC, 0xE3, 0xEC);
constexpr COLORREF kText = RGB(0x1F, 0x2A, 0x37);
constexpr COLORREF kMuted = RGB(0x7A, 0x86, 0x96);
constexpr COLORREF kTrack = RGB(0xEC, 0xF1, 0xF6);
constexpr COLORREF kGreen = RGB(0x34, 0xC7, 0x59);
constexpr COLORREF kAmber = RGB(0xF5, 0xA6, 0x23);
constexpr COLORREF kRed = RGB(0xEB, 0x4D, 0x4B);

// 80 and above is red, 60 to 79 amber, anything lower green.
COLORREF LoadColour(int load) { return load >= 80 ? kRed : load >= 60 ? kAmber : kGreen; }

int MemoryLoad() {
    MEMORYSTATUSEX status{};
    // The call fails unless the structure's size is filled in first. A failure is shown as a load
    // of 0.
    status.dwLength = sizeof(status);
    return ::GlobalMemoryStatusEx(&status) ? static_cast<int>(status.dwMemoryLoad) : 0;
}

rz::UniqueFont MakeFont(int height, bool bold) {
    // A negative height asks for the character height; a positive one would be taken as the cell
    // height, which includes internal leading.
    return rz::UniqueFont(::CreateFontW(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                        DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                        DEFAULT_PITCH, L"Microsoft YaHei"));
}

void FillRounded(HDC dc, const RECT& r, int radius, COLORREF fill, COLORREF edge) {
    rz::UniqueBrush brush(::CreateSolidBrush(fill));
    rz::UniquePen pen(::CreatePen(PS_SOLID, 1, edge));
    // The previous objects are selected back before the brush and pen are destroyed, since a GDI
    // object must not be deleted while a DC still holds it.
    const HGDIOBJ oldBrush = ::SelectObject(dc, brush.get());
    const HGDIOBJ oldPen = ::SelectObject(dc, pen.get());
    ::RoundRect(dc, r.left, r.top, r.right, r.bottom, radius, radius);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
}

// The rectangle is a copy because DrawTextW takes a writable one. DT_SINGLELINE is added here
// because DT_VCENTER works only with it, and DT_NOPREFIX keeps an "&" as a plain character.
void Text(HDC dc, const std::wstring& text, RECT r, HFONT font, COLORREF colour, UINT format) {
    const HGDIOBJ old = ::SelectObject(dc, font);
    ::SetTextColor(dc, colour);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, old);
}

std::wstring FreedText(uint64_t bytes) {
    // 1610612736 bytes is 1536 MB, which passes the 1024 limit and is written as 1.50 GB.
    const double mb = static_cast<double>(bytes) / (1024.0 * 1024.0);
    if (mb >= 1024.0) return rz::Format(L"上次加速释放了 %.2f GB 内存", mb / 1024.0);
    return rz::Format(L"上次加速释放了 %.1f MB 内存", mb);
}

// One speed row: an arrow in a soft circle, a label and the figure.
void SpeedRow(HDC dc, int top, const wchar_t* arrow, const wchar_t* label, uint32_t speed, HFONT labelFont,
              HFONT figureFont, COLORREF tint) {
    // 28 by 28 pixels with a corner ellipse of 28 makes the rounded rectangle a circle.
    const RECT circle{20, top, 48, top + 28};
    FillRounded(dc, circle, 28, RGB(0xE8, 0xF4, 0xFE), RGB(0xE8, 0xF4, 0xFE));
    Text(dc, arrow, circle, labelFont, tint, DT_CENTER | DT_VCENTER);
    Text(dc, label, {58, top, 150, top + 28}, labelFont, kMuted, DT_LEFT | DT_VCENTER);
    Text(dc, SpeedText(speed), {150, top, PanelWindow::kWidth - 20, top + 28}, figureFont, kText,
         DT_RIGHT | DT_VCENTER);
}

}  // namespace

PanelWindow::~PanelWindow() {
    // Destroying the popup destroys its child too. This runs in the destructor's body, while the
    // members that both window procedures use still exist.
    if (m_window && ::IsWindow(m_window)) ::DestroyWindow(m_window);
}

bool PanelWindow::Create(HINSTANCE instance) {
    WNDCLASSEXW main{};
    main.cbSize = sizeof(main);
    main.lpfnWndProc = &PanelWindow::MainProc;
    main.hInstance = instance;
    main.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    main.lpszClassName = kMainClass;
    // The copy keeps the size, instance and cursor; only the procedure and the class name differ.
    WNDCLASSEXW speeds = main;
    speeds.lpfnWndProc = &PanelWindow::SpeedProc;
    speeds.lpszClassName = kSpeedClass;
    // Registering a class name twice in one module fails, so a second Create in the same process
    // returns false.
    if (!::RegisterClassExW(&main) || !::RegisterClassExW(&speeds)) return false;
    // Created without WS_VISIBLE, so it stays hidden until Show. Its title must remain
    // kMainWindowTitle: a later start looks for the window by that text to forward its command
    // line.
    m_window = ::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kMainClass, kMainWindowTitle, WS_POPUP, 0, 0, kWidth,
                                 kHeight, nullptr, nullptr, instance, this);
    if (!m_window) return false;
    m_speeds = ::CreateWindowExW(0, kSpeedClass, kSpeedWindowTitle, WS_CHILD | WS_VISIBLE, 0, 0, kWidth, kHeight,
                                 m_window, nullptr, instance, this);
    if (!m_speeds) return false;
    // The region takes the card's rounded corners; the window owns it from here on.
    ::SetWindowRgn(m_window, ::CreateRoundRectRgn(0, 0, kWidth + 1, kHeight + 1, kRadius, kRadius), FALSE);
    return true;
}

void PanelWindow::Show(PanelTab tab, const RECT& ballRect) {
    m_tab = tab;
    m_memoryLoad = MemoryLoad();
    // A panel that is already open keeps its place and its timer; only the tab and the memory
    // figure change. The position is worked out anew each time it opens from hidden.
    if (!::IsWindowVisible(m_window)) {
        RECT work{};
        if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0))
            work = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
        const POINT at = PanelPosition(ballRect, {kWidth, kHeight}, work);
        ::SetWindowPos(m_window, HWND_TOPMOST, at.x, at.y, kWidth, kHeight, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        ::SetTimer(m_window, kMemoryTimer, kMemoryTimerMs, nullptr);
    }
    ::InvalidateRect(m_speeds, nullptr, FALSE);
}

bool PanelWindow::Hide() {
    // The result says whether a visible panel was really closed; the caller tells the ball only
    // then, so a repeated close command sends no second notice.
    if (!::IsWindowVisible(m_window)) return false;
    ::KillTimer(m_window, kMemoryTimer);
    ::ShowWindow(m_window, SW_HIDE);
    return true;
}

void PanelWindow::SetFreedBytes(uint64_t bytes) {
    m_freedBytes = bytes;
    // Kept apart from the byte count, because a speed-up that freed 0 bytes is still a result to
    // show.
    m_speedUpDone = true;
    ::InvalidateRect(m_speeds, nullptr, FALSE);
}

LRESULT CALLBACK PanelWindow::MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The pointer arrives with this message. Messages sent earlier in the creation find no
    // pointer, which is why self is tested before use.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<PanelWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == WM_TIMER && wParam == kMemoryTimer) {
        self->m_memoryLoad = MemoryLoad();
        ::InvalidateRect(self->m_speeds, nullptr, FALSE);
        return 0;
    }
    // Forwarded command lines reach this window because it carries the searched title. Sending,
    // not posting, keeps the sender's data valid during the call and returns the sink's answer to
    // the sender.
    if (self && message == WM_COPYDATA && self->m_sink) return ::SendMessageW(self->m_sink, message, wParam, lParam);
    // Lets the panel take clicks without pulling the focus away from the window the user works in.
    if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return ::DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK PanelWindow::SpeedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<PanelWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return ::DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
        // wParam holds the upload and lParam the download, in the hundredths of KB/s that
        // SpeedText expects.
        case kNetSpeedMessage:
            // Any process can post this: the two values are only shown, whatever they hold.
            self->m_upload = static_cast<uint32_t>(wParam);
            self->m_download = static_cast<uint32_t>(lParam);
            ::InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_LBUTTONUP:
            // The casts to short keep the sign: a coordinate of -5 would otherwise read as 65531.
            self->OnClick({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            return 0;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_ERASEBKGND:
            // Reports the background as erased. Paint fills the whole client area anyway, and a
            // separate erase would bring back the flicker.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            const HDC dc = ::BeginPaint(window, &paint);
            RECT client;
            ::GetClientRect(window, &client);
            // Drawn off screen first, so that a new figure does not flicker.
            rz::UniqueDc memory(::CreateCompatibleDC(dc));
            rz::UniqueBitmap bitmap(::CreateCompatibleBitmap(dc, client.right, client.bottom));
            // The DC's first bitmap is put back after the copy, because the drawing bitmap is
            // destroyed before the memory DC, in reverse order of declaration.
            const HGDIOBJ old = ::SelectObject(memory.get(), bitmap.get());
            self->Paint(memory.get(), client);
            ::BitBlt(dc, 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
            ::SelectObject(memory.get(), old);
            ::EndPaint(window, &paint);
            return 0;
        }
        default:
            return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

void PanelWindow::OnClick(POINT point) {
    if (point.y >= kHeaderHeight) return;
    // Counted from the right edge, the speed tab runs from kWidth - 148 up to kWidth - 84 and the
    // net tab from there up to kWidth - 20. Paint lays the tabs out with the same numbers, so
    // change both together.
    if (point.x >= kWidth - 20 - 2 * kTabWidth && point.x < kWidth - 20 - kTabWidth)
        m_tab = PanelTab::Speed;
    else if (point.x >= kWidth - 20 - kTabWidth && point.x < kWidth - 20)
        m_tab = PanelTab::Net;
    ::InvalidateRect(m_speeds, nullptr, FALSE);
}

void PanelWindow::Paint(HDC dc, const RECT& client) {
    // The fonts are made for each paint and freed by their owners on return; Text has deselected
    // them by then.
    const auto titleFont = MakeFont(15, true);
    const auto labelFont = MakeFont(13, false);
    const auto figureFont = MakeFont(15, true);
    const auto bigFont = MakeFont(30, true);
    const auto netFont = MakeFont(22, true);
    ::SetBkMode(dc, TRANSPARENT);

    // The card, with its border along the window's rounded edge.
    rz::UniqueBrush back(::CreateSolidBrush(kCard));
    ::FillRect(dc, &client, back.get());
    FillRounded(dc, {0, 0, client.right, client.bottom}, kRadius, kCard, kBorder);

    // The header: a title and two tabs, the chosen one in the accent with a bar below it.
    Text(dc, L"加速球", {20, 0, 140, kHeaderHeight}, titleFont.get(), kText, DT_LEFT | DT_VCENTER);
    const struct {
        PanelTab tab;
        const wchar_t* label;
    } tabs[] = {{PanelTab::Speed, L"加速"}, {PanelTab::Net, L"网速"}};
    // The left edge of the first tab, the same value that OnClick tests against.
    int left = kWidth - 20 - 2 * kTabWidth;
    for (const auto& t : tabs) {
        const bool chosen = t.tab == m_tab;
        Text(dc, t.label, {left, 0, left + kTabWidth, kHeaderHeight - 4}, labelFont.get(), chosen ? kAccent : kMuted,
             DT_CENTER | DT_VCENTER);
        // The bar is centred under the label: a 64 pixel tab less 20 on each side leaves 24.
        if (chosen)
            FillRounded(dc, {left + 20, kHeaderHeight - 8, left + kTabWidth - 20, kHeaderHeight - 4}, 4, kAccent,
                        kAccent);
        left += kTabWidth;
    }
    rz::UniqueBrush line(::CreateSolidBrush(kBorder));
    const RECT divider{16, kHeaderHeight, kWidth - 16, kHeaderHeight + 1};
    ::FillRect(dc, &divider, line.get());

    const int top = kHeaderHeight + 14;
    if (m_tab == PanelTab::Speed) {
        Text(dc, L"内存占用", {20, top, 160, top + 20}, labelFont.get(), kMuted, DT_LEFT | DT_VCENTER);
        Text(dc, rz::Format(L"%d%%", m_memoryLoad), {160, top - 8, kWidth - 20, top + 28}, bigFont.get(),
             LoadColour(m_memoryLoad), DT_RIGHT | DT_VCENTER);
        const RECT track{20, top + 34, kWidth - 20, top + 44};
        FillRounded(dc, track, 10, kTrack, kTrack);
        // The load is capped at 100 so that the bar cannot run past its track; a load of 50 fills
        // half of it.
        const int filled = track.left + (track.right - track.left) * std::min(m_memoryLoad, 100) / 100;
        // A fill of 10 pixels or less is left out, as it would be no wider than its own rounded
        // corners.
        if (filled > track.left + 10)
            FillRounded(dc, {track.left, track.top, filled, track.bottom}, 10, LoadColour(m_memoryLoad),
                        LoadColour(m_memoryLoad));
        SpeedRow(dc, top + 58, L"↑", L"上传", m_upload, labelFont.get(), figureFont.get(), kAccent);
        SpeedRow(dc, top + 92, L"↓", L"下载", m_download, labelFont.get(), figureFont.get(), kAccent);
    } else {
        // Each speed on a line of its own, large, under its label.
        const struct {
            const wchar_t* arrow;
            const wchar_t* label;
            uint32_t speed;
        } rows[] = {{L"↑", L"上传速度", m_upload}, {L"↓", L"下载速度", m_download}};
        int rowTop = top;
        for (const auto& r : rows) {
            const RECT circle{20, rowTop + 2, 48, rowTop + 30};
            FillRounded(dc, circle, 28, RGB(0xE8, 0xF4, 0xFE), RGB(0xE8, 0xF4, 0xFE));
            Text(dc, r.arrow, circle, labelFont.get(), kAccent, DT_CENTER | DT_VCENTER);
            Text(dc, r.label, {58, rowTop, kWidth - 20, rowTop + 32}, labelFont.get(), kMuted, DT_LEFT | DT_VCENTER);
            Text(dc, SpeedText(r.speed), {110, rowTop, kWidth - 20, rowTop + 32}, netFont.get(), kText,
                 DT_RIGHT | DT_VCENTER);
            rowTop += 56;
        }
    }
    // The hint stays until the first speed-up ends; from then on the footer shows the latest freed
    // amount.
    const std::wstring footer = m_speedUpDone ? FreedText(m_freedBytes) : L"点一下悬浮球，即可一键加速";
    Text(dc, footer, {20, client.bottom - 30, kWidth - 20, client.bottom - 8}, labelFont.get(), kMuted,
         DT_CENTER | DT_VCENTER);
}

}  // namespace lunvara
