/*
 * Writes and reads back test pictures, switches the library's global loader and tables between
 * sets of resources, and drives real windows with painting, mouse moves and message pumping. The
 * loader and the tables are singletons that outlive a test, so both functions that choose a folder
 * first drop the folders and contents left by the test before. The fake host is a hidden window
 * whose procedure files incoming notifications into public vectors, which the tests then compare.
 */
#include "lm_fixture.h"

#include "common/handle.h"
#include "common/image_encoder.h"
#include "common/module_path.h"
#include "common/text.h"
#include "lmui/lm_png_pool.h"
#include "lmui/lm_res_manager.h"
#include "lmui/lm_resource_ids.h"
#include "lmui/lm_skin_table.h"
#include "lmui/lm_string.h"
#include "lmui/lm_style_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace lmtest {

bool WritePng(const std::wstring& path, int width, int height, const std::function<uint32_t(int, int)>& argb) {
    return WriteImage(path, L"image/png", width, height, argb);
}

bool WriteImage(const std::wstring& path, const wchar_t* mime, int width, int height,
                const std::function<uint32_t(int, int)>& argb) {
    (void)LmPngPool::Instance();
    CLSID png{};
    // Without an encoder for the type nothing is written and the caller gets false.
    if (!rz::FindImageEncoder(mime, png)) return false;
    Gdiplus::Bitmap bitmap(width, height, PixelFormat32bppARGB);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, Gdiplus::Color(argb(x, y)));
    return bitmap.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

bool SavePng(const CLmBitmap& source, const std::wstring& path) {
    CLSID png{};
    if (!rz::FindPngEncoder(png)) return false;
    // Premultiplied pixels, turned back into straight alpha for the file.
    Gdiplus::Bitmap bitmap(source.Width(), source.Height(), PixelFormat32bppARGB);
    for (int y = 0; y < source.Height(); ++y)
        for (int x = 0; x < source.Width(); ++x) {
            const uint32_t p = source.GetPixel(x, y);
            const int a = Alpha(p);
            // Example: a colour of 64 under alpha 128 becomes 64 * 255 / 128 = 127. Alpha 0 gives
            // 0 to avoid the division, and the cap keeps a colour larger than its alpha within a
            // byte.
            auto straight = [a](int c) { return a ? std::min(255, c * 255 / a) : 0; };
            bitmap.SetPixel(
                x, y,
                Gdiplus::Color(BYTE(a), BYTE(straight(Red(p))), BYTE(straight(Green(p))), BYTE(straight(Blue(p)))));
        }
    return bitmap.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

void ResetTables() {
    LmSkinTable::Instance().RemoveAll();
    LmStylePool::Instance().RemoveAll();
    LmString::Instance().RemoveAll();
}

void UseOnly(const ScratchFolder& folder) {
    LmResManager& loader = LmResManager::Instance();
    loader.ClearFolders();
    std::wstring path = folder.path();
    // The loader is given the folder without its trailing backslash.
    if (!path.empty() && path.back() == L'\\') path.pop_back();
    loader.AddFolder(path);
    loader.SetFoldersFirst(false);
    loader.SetPrimaryFolder(L"");
    loader.SetPackage(nullptr);
    // Comes last, after the sources have changed, so that no entry from an earlier folder stays in
    // the tables.
    ResetTables();
}

bool LoadModuleFixtures() {
    LmResManager& loader = LmResManager::Instance();
    loader.ClearFolders();
    loader.AddFolder(rz::GetModuleDir(nullptr) + L"fixtures");
    ResetTables();
    if (!LmSkinTable::Instance().Reload() || !LmStylePool::Instance().Reload()) return false;
    std::vector<LmResBuffer> strings;
    if (!loader.LoadXmlAll(lm::kStringsXml, strings)) return false;
    bool loaded = true;
    // The &= does not short-circuit: the remaining string files are still loaded after one has
    // failed, and the result is false all the same.
    for (const LmResBuffer& copy : strings) loaded &= LmString::Instance().LoadFromXml(copy.c_str()) != FALSE;
    return loaded;
}

CLmBitmap PrintClient(HWND window, int width, int height) {
    CLmBitmap shot;
    EXPECT_TRUE(shot.Create(width, height));
    // Clearing first means that pixels the window does not paint read as 0 and show up as holes.
    shot.Clear();
    rz::UniqueDc dc(::CreateCompatibleDC(nullptr));
    // Declared after the DC and therefore destroyed before it, so the bitmap is deselected while
    // the DC still exists.
    rz::SelectedObject selected(dc.get(), shot.Handle());
    ::SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
    return shot;
}

// Adds client coordinates to the window's outer corner, so it fits windows without a frame, whose
// client area begins at that corner.
void MouseTo(HWND window, int x, int y) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    ::SetCursorPos(rect.left + x, rect.top + y);
    ::SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    const ULONGLONG end = ::GetTickCount64() + ULONGLONG(timeoutMs);
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // timeout of 0. The wait below ends after 10 ms at the latest, which lets conditions that no
    // message announces be noticed too.
    while (!done()) {
        if (::GetTickCount64() > end) return false;
        MSG message{};
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

}  // namespace lmtest

namespace lmtest {

FakeHost::FakeHost() {
    // A static local registers the class once per process; registering the same name again for the
    // next host would fail.
    static const ATOM atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &FakeHost::Proc;
        wc.lpszClassName = L"LmTestFakeHost";
        return ::RegisterClassExW(&wc);
    }();
    (void)atom;
    m_window = ::CreateWindowExW(0, L"LmTestFakeHost", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, this);
}

// Messages sent during the destruction still reach Proc; the members are alive until this body has
// finished.
FakeHost::~FakeHost() { ::DestroyWindow(m_window); }

BOOL FakeHost::AddAnimationHandler(ILmAnimationTimelineHandler* handler) {
    // Clearing `hasTimeline` lets a test play a host that refuses animations.
    if (!hasTimeline) return FALSE;
    handlers.push_back(handler);
    return TRUE;
}

BOOL FakeHost::RemoveAnimationHandler(ILmAnimationTimelineHandler* handler) {
    // std::erase removes every entry of this handler, and the change in size tells whether there
    // was one.
    const auto before = handlers.size();
    std::erase(handlers, handler);
    return before != handlers.size();
}

LRESULT CALLBACK FakeHost::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Stores the object that the constructor passed as the creation parameter. A message that
    // arrives earlier finds a null pointer and gets the default handling.
    if (message == WM_NCCREATE)
        ::SetWindowLongPtrW(window, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* self = reinterpret_cast<FakeHost*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        self->codes.push_back(header->code);
        if (header->code == lm::kNotifyInvalidate)
            self->repaints.push_back(reinterpret_cast<const LmInvalidateNotify*>(lParam)->rect);
        // Both vectors grow together, so the same index in `events` and `checks` belongs to the
        // same notification.
        if (header->code == lm::kNotifyList) {
            const auto* list = reinterpret_cast<const LmListNotify*>(lParam);
            self->events.emplace_back(list->event, list->index);
            self->checks.emplace_back(list->checked, list->uniqueId);
        }
        return 0;
    }
    if (self && message == lm::kMsgSetToolTip) return ++self->toolTips, 0;
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace lmtest
