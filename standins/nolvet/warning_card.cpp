#include "warning_card.h"

#include "common/gdiplus.h"
#include "common/handle.h"
#include "common/module_path.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/text.h"
#include "common/win.h"

#include <atomic>
#include <ctime>
#include <memory>
#include <mutex>

namespace {

constexpr wchar_t kCardClass[] = L"NolvetWarningCard";
constexpr int kWidth = 280;
constexpr int kHeight = 150;
constexpr int kShadow = 8;
constexpr UINT_PTR kTimeoutTimer = 1;

std::mutex g_cardLock;
HWND g_card = nullptr;  // guarded by g_cardLock

struct CardState {
    WarningCardContent content;
    RECT close{};
};

Gdiplus::Color Rgb(unsigned colour, BYTE alpha = 255) {
    return Gdiplus::Color(alpha, BYTE(colour >> 16), BYTE(colour >> 8), BYTE(colour));
}

void RoundedPath(Gdiplus::GraphicsPath& path, float x, float y, float w, float h, float r) {
    path.AddArc(x, y, 2 * r, 2 * r, 180, 90);
    path.AddArc(x + w - 2 * r, y, 2 * r, 2 * r, 270, 90);
    path.AddArc(x + w - 2 * r, y + h - 2 * r, 2 * r, 2 * r, 0, 90);
    path.AddArc(x, y + h - 2 * r, 2 * r, 2 * r, 90, 90);
    path.CloseFigure();
}

std::wstring PublishText(unsigned publishTime) {
    if (publishTime == 0) return L"";
    const time_t when = time_t(publishTime);
    std::tm local{};
    if (localtime_s(&local, &when) != 0) return L"";
    return rz::Format(L"%02d:%02d 发布", local.tm_hour, local.tm_min);
}

void Paint(HWND window, CardState& state) {
    const int width = kWidth + 2 * kShadow;
    const int height = kHeight + 2 * kShadow;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HDC screen = ::GetDC(nullptr);
    const HDC memory = ::CreateCompatibleDC(screen);
    const HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = ::SelectObject(memory, bitmap);
    {
        Gdiplus::Graphics graphics(memory);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
        for (int i = kShadow; i > 0; --i) {
            Gdiplus::GraphicsPath shadow;
            RoundedPath(shadow, float(kShadow - i), float(kShadow - i + 2), float(kWidth + 2 * i),
                        float(kHeight + 2 * i), float(10 + i));
            Gdiplus::SolidBrush brush(Gdiplus::Color(BYTE(6), 0, 0, 0));
            graphics.FillPath(&brush, &shadow);
        }
        Gdiplus::GraphicsPath card;
        RoundedPath(card, float(kShadow), float(kShadow), float(kWidth), float(kHeight), 10);
        Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
        graphics.FillPath(&white, &card);

        const auto& c = state.content;
        const unsigned colour = WarningLevelColour(c.level);
        const float left = float(kShadow + 16);
        Gdiplus::FontFamily family(L"Microsoft YaHei");
        const Gdiplus::FontFamily* use = family.IsAvailable() ? &family : Gdiplus::FontFamily::GenericSansSerif();
        Gdiplus::Font small(use, 12, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
        Gdiplus::Font big(use, 17, Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
        Gdiplus::Font body(use, 13, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
        Gdiplus::SolidBrush grey(Rgb(0x8A8F99));
        Gdiplus::SolidBrush dark(Rgb(0x333840));
        Gdiplus::SolidBrush level(Rgb(colour));

        const std::wstring caption = c.city.empty() ? std::wstring(L"天气预警") : c.city + L" 天气预警";
        graphics.DrawString(caption.c_str(), -1, &small, Gdiplus::PointF(left, float(kShadow + 12)), &grey);
        // The close button: a thin cross in the top right corner.
        const float cx = float(kShadow + kWidth - 22);
        const float cy = float(kShadow + 18);
        Gdiplus::Pen cross(Rgb(0x9AA0A8), 1.5f);
        graphics.DrawLine(&cross, cx - 5, cy - 5, cx + 5, cy + 5);
        graphics.DrawLine(&cross, cx - 5, cy + 5, cx + 5, cy - 5);
        state.close = {int(cx) - 12, int(cy) - 12, int(cx) + 12, int(cy) + 12};

        graphics.FillEllipse(&level, left, float(kShadow + 40), 12.0f, 12.0f);
        const std::wstring headline = c.warn + c.level + L"预警";
        graphics.DrawString(headline.c_str(), -1, &big, Gdiplus::PointF(left + 18, float(kShadow + 36)), &level);
        std::wstring facts = PublishText(c.publishTime);
        if (!c.temp.empty()) facts += (facts.empty() ? L"" : L"  ") + std::wstring(L"气温 ") + c.temp + L"°C";
        graphics.DrawString(facts.c_str(), -1, &small, Gdiplus::PointF(left, float(kShadow + 64)), &grey);
        Gdiplus::RectF textBox(left, float(kShadow + 86), float(kWidth - 32), float(kHeight - 94));
        Gdiplus::StringFormat format;
        format.SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
        const std::wstring notice = c.notice.empty() ? std::wstring(L"请留意天气变化，注意防范。") : c.notice;
        graphics.DrawString(notice.c_str(), -1, &body, textBox, &format, &dark);
    }
    RECT rect;
    ::GetWindowRect(window, &rect);
    POINT origin{rect.left, rect.top};
    POINT source{0, 0};
    SIZE size{width, height};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::UpdateLayeredWindow(window, screen, &origin, &size, memory, &source, 0, &blend, ULW_ALPHA);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
}

LRESULT CALLBACK CardProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<CardState*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_NCCREATE: {
            auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
            ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
            break;
        }
        case WM_LBUTTONUP:
            if (state) {
                const POINT point{short(LOWORD(lParam)), short(HIWORD(lParam))};
                if (::PtInRect(&state->close, point)) ::DestroyWindow(window);
            }
            return 0;
        case WM_TIMER:
            if (wParam == kTimeoutTimer) ::DestroyWindow(window);
            return 0;
        case WM_CLOSE:
            ::DestroyWindow(window);
            return 0;
        case WM_DESTROY: {
            std::lock_guard lock(g_cardLock);
            if (g_card == window) g_card = nullptr;
            ::PostQuitMessage(0);
            return 0;
        }
        default:
            break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// Above the ball, centred on it and kept in the work area; below it when there is no room above;
// the work area's bottom right corner without a ball.
POINT CardOrigin() {
    RECT work{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int width = kWidth + 2 * kShadow;
    const int height = kHeight + 2 * kShadow;
    POINT origin{work.right - width - 8, work.bottom - height - 8};
    KPellixIpcCall call(L"KSmallGlidePad");
    if (call.Call(L"GetSmallGlidePadRealRect") == 0) {
        const RECT ball{call.GetInt(L"left", 0), call.GetInt(L"top", 0), call.GetInt(L"right", 0),
                        call.GetInt(L"bottom", 0)};
        if (ball.right > ball.left && ball.bottom > ball.top) {
            origin.x = (ball.left + ball.right) / 2 - width / 2;
            origin.y = ball.top - height;
            if (origin.y < work.top) origin.y = ball.bottom;
        }
    }
    if (origin.x + width > work.right) origin.x = work.right - width;
    if (origin.x < work.left) origin.x = work.left;
    if (origin.y + height > work.bottom) origin.y = work.bottom - height;
    if (origin.y < work.top) origin.y = work.top;
    return origin;
}

DWORD WINAPI CardThread(void* parameter) {
    std::unique_ptr<CardState> state(static_cast<CardState*>(parameter));
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return 1;
    const HINSTANCE instance = rz::GetCurrentModule();
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = CardProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kCardClass;
    ::RegisterClassExW(&windowClass);
    const POINT origin = CardOrigin();
    const HWND window = ::CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kCardClass, L"天气预警",
                                          WS_POPUP, origin.x, origin.y, kWidth + 2 * kShadow, kHeight + 2 * kShadow,
                                          nullptr, nullptr, instance, state.get());
    if (window) {
        {
            std::lock_guard lock(g_cardLock);
            g_card = window;
        }
        Paint(window, *state);
        ::ShowWindow(window, SW_SHOWNOACTIVATE);
        const int seconds = state->content.timeoutSeconds > 0 ? state->content.timeoutSeconds : 120;
        ::SetTimer(window, kTimeoutTimer, UINT(seconds) * 1000, nullptr);
        MSG message;
        while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    Gdiplus::GdiplusShutdown(token);
    return 0;
}

}  // namespace

unsigned WarningLevelColour(const std::wstring& level) {
    if (level.find(L"红") != std::wstring::npos) return 0xE53935;
    if (level.find(L"橙") != std::wstring::npos) return 0xF57C00;
    if (level.find(L"黄") != std::wstring::npos) return 0xE0A800;
    if (level.find(L"蓝") != std::wstring::npos) return 0x1E88E5;
    return 0x3BA0F2;
}

bool ShowWarningCard(const WarningCardContent& content) {
    {
        std::lock_guard lock(g_cardLock);
        if (g_card) ::PostMessageW(g_card, WM_CLOSE, 0, 0);
    }
    auto state = std::make_unique<CardState>();
    state->content = content;
    rz::UniqueHandle thread(::CreateThread(nullptr, 0, CardThread, state.get(), 0, nullptr));
    if (!thread.valid()) return false;
    state.release();
    return true;
}
