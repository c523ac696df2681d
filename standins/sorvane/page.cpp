#include "page.h"

#include "common/text.h"

#include <algorithm>
#include <functional>
#include <mutex>

namespace sorvane {
namespace {

constexpr wchar_t kClassName[] = L"SorvanePage";
constexpr UINT_PTR kTimerId = 0x5A01;

std::mutex g_pagesLock;
std::vector<XrPage*> g_pages;

UINT LoadMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"SorvanePage.Load");
    return message;
}
UINT FrameMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"SorvanePage.Frame");
    return message;
}

// Keeps a page alive while a call of ours uses it, even when its window goes away meanwhile.
class Pin {
public:
    explicit Pin(XrPage* page) : m_page(page) { ++m_page->pins; }
    ~Pin() { --m_page->pins; }
    Pin(const Pin&) = delete;
    Pin& operator=(const Pin&) = delete;

private:
    XrPage* m_page;
};

class ResSink final : public IXrResSink {
public:
    explicit ResSink(std::string& out) : m_out(out) {}
    void Write(const void* data, size_t size) override {
        if (data && size) m_out.assign(static_cast<const char*>(data), size);
    }

private:
    std::string& m_out;
};

bool ReadWholeFile(const std::wstring& path, std::string& out) {
    rz::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart > (64 << 20)) return false;
    out.resize(size_t(size.QuadPart));
    DWORD read = 0;
    return out.empty() || (::ReadFile(file.get(), out.data(), DWORD(out.size()), &read, nullptr) && read == out.size());
}

void Load(XrPage* page) {
    if (page->vm) CloseScript(page);
    page->scriptReady = false;
    std::string bytes;
    if (!FetchResource(page, page->url, bytes)) {
        ReportLoadError(page, page->url, L"missing page");
        return;
    }
    ParseResult parsed = ParseSvg(bytes);
    if (!parsed.root) {
        ReportLoadError(page, page->url, rz::Utf8ToWide(parsed.error));
        return;
    }
    page->doc.Reset(std::move(parsed.root));
    page->hovered = page->pressed = nullptr;
    page->needFrame = true;
    if (!OpenScript(page)) return;
    if (page->callbacks.scriptInit) page->callbacks.scriptInit(page->callbacks.scriptInitUser, page->vm);
    if (page->closed) return;
    RunDocumentScripts(page, page->doc.Scripts());
    if (page->closed) return;
    page->scriptReady = true;
    if (page->callbacks.ready) page->callbacks.ready(page->callbacks.readyUser, page);
    if (page->closed) return;
    DrawFrame(page);
    ScheduleTimers(page);
}

// The nearest element at or above `node` that has a handler for one of `events`.
Node* HandlerOf(Node* node, std::initializer_list<const char*> events) {
    for (Node* n = node; n; n = n->parent)
        for (const char* e : events)
            if (n->Find(e)) return n;
    return nullptr;
}

Node* HitAt(XrPage* page, LPARAM lp) {
    Node* root = page->doc.Root();
    if (!root) return nullptr;
    return HitTest(root, short(LOWORD(lp)), short(HIWORD(lp)));
}

void OnMouse(XrPage* page, UINT message, LPARAM lp) {
    if (!page->scriptReady) return;
    Node* hit = HitAt(page, lp);
    switch (message) {
        case WM_MOUSEMOVE: {
            if (!page->trackingLeave) {
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, page->window, 0};
                page->trackingLeave = ::TrackMouseEvent(&track) != FALSE;
            }
            Node* over = HandlerOf(hit, {"onmouseover", "onmouseout"});
            if (over == page->hovered) return;
            Node* old = page->hovered;
            page->hovered = over;
            if (old) RunHandler(page, old, "onmouseout");
            if (over && !page->closed && page->hovered == over) RunHandler(page, over, "onmouseover");
            return;
        }
        case WM_LBUTTONDOWN:
            page->pressed = HandlerOf(hit, {"onclick", "onmousedown", "onmouseup"});
            if (page->pressed) RunHandler(page, page->pressed, "onmousedown");
            return;
        case WM_LBUTTONUP: {
            Node* up = HandlerOf(hit, {"onclick", "onmousedown", "onmouseup"});
            Node* pressed = std::exchange(page->pressed, nullptr);
            if (up) RunHandler(page, up, "onmouseup");
            if (up && up == pressed && !page->closed) RunHandler(page, up, "onclick");
            return;
        }
        default:
            return;
    }
}

void OnMouseLeave(XrPage* page) {
    page->trackingLeave = false;
    if (Node* old = std::exchange(page->hovered, nullptr)) RunHandler(page, old, "onmouseout");
}

void Retire(XrPage* page) {
    page->closed = true;
    page->user = nullptr;
    page->window = nullptr;
    page->callbacks = {};
    page->timerRunning = false;
}

void DeletePage(XrPage* page) {
    CloseScript(page);
    DeleteRasterizer(page);
    if (page->frameDc && page->frameOld) ::SelectObject(page->frameDc.get(), page->frameOld);
    delete page;
}

LRESULT EngineMessage(XrPage* page, HWND window, UINT message, WPARAM wp, LPARAM lp) {
    if (message == LoadMessage()) {
        Load(page);
        return 0;
    }
    if (message == FrameMessage()) {
        page->framePosted = false;
        DrawFrame(page);
        return 0;
    }
    switch (message) {
        case WM_TIMER:
            if (wp != kTimerId) break;
            RunTimers(page);
            if (page->closed) return 0;
            DrawFrame(page);
            ScheduleTimers(page);
            return 0;
        case WM_SHOWWINDOW:
        case WM_WINDOWPOSCHANGED: {
            const bool visible = message == WM_SHOWWINDOW ? wp != 0 : ::IsWindowVisible(window) != FALSE;
            if (visible != page->visible) {
                page->visible = visible;
                // A window that comes up is given its whole frame, whatever it held while hidden.
                if (visible && page->frameBitmap) page->frameDirty = {0, 0, page->frameW, page->frameH};
                if (visible) DrawFrame(page);
                ScheduleTimers(page);
            }
            if (message == WM_WINDOWPOSCHANGED) {
                const auto* position = reinterpret_cast<const WINDOWPOS*>(lp);
                // After a move the next frame goes whole to the window, as it did before it moved.
                if (position && !(position->flags & SWP_NOMOVE) && page->frameBitmap)
                    page->frameDirty = page->frameDirty.Union({0, 0, page->frameW, page->frameH});
                RECT r{};
                ::GetWindowRect(window, &r);
                if (r.right - r.left != page->frameW || r.bottom - r.top != page->frameH) RequestFrame(page);
            }
            break;
        }
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            OnMouse(page, message, lp);
            return 0;
        case WM_MOUSELEAVE:
            OnMouseLeave(page);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(window, &ps);
            if (!(::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYERED)) {
                RECT client;
                ::GetClientRect(window, &client);
                CopyFrameTo(page, dc, client);
            }
            ::EndPaint(window, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        default:
            break;
    }
    return ::DefWindowProcW(window, message, wp, lp);
}

LRESULT CALLBACK PageProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    if (message == WM_NCCREATE) {
        auto* page = static_cast<XrPage*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        page->window = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(page));
    }
    auto* page = reinterpret_cast<XrPage*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!page || page->closed) return ::DefWindowProcW(window, message, wp, lp);
    Pin pin(page);
    if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && page->callbacks.preTranslate) {
        MSG msg{};
        msg.hwnd = window;
        msg.message = message;
        msg.wParam = wp;
        msg.lParam = lp;
        if (page->callbacks.preTranslate(page->callbacks.messageUser, &msg)) return 0;
    }
    if (page->callbacks.message) {
        unsigned char continueEngine = 1;
        const LRESULT result =
            page->callbacks.message(page->callbacks.messageUser, window, message, wp, lp, &continueEngine);
        if (message == WM_NCDESTROY) {
            ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            Retire(page);
            return result;
        }
        if (!continueEngine || page->closed) return result;
    }
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        Retire(page);
        return 0;
    }
    return EngineMessage(page, window, message, wp, lp);
}

HMODULE ThisModule() {
    HMODULE module = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

}  // namespace

bool RegisterPageClass() {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = PageProc;
        wc.hInstance = ThisModule();
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kClassName;
        return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

XrPage* CreatePage(const XrWindowCreate& create, void* user) {
    FreeClosedPages();
    if (!RegisterPageClass()) return nullptr;
    auto* page = new XrPage;
    page->user = user;
    page->thread = ::GetCurrentThreadId();
    HWND owner = reinterpret_cast<HWND>(static_cast<uintptr_t>(create.owner));
    HWND window = ::CreateWindowExW(create.exStyle, kClassName, L"", create.style, create.x, create.y, create.width,
                                    create.height, owner, nullptr, ThisModule(), page);
    if (!window) {
        delete page;
        return nullptr;
    }
    page->visible = ::IsWindowVisible(window) != FALSE;
    std::lock_guard lock(g_pagesLock);
    g_pages.push_back(page);
    return page;
}

void StartLoad(XrPage* page, const std::wstring& url) {
    page->url = url;
    // Loading runs from the message loop, so that the host finishes registering its callbacks first.
    if (page->window) ::PostMessageW(page->window, LoadMessage(), 0, 0);
}

void RequestFrame(XrPage* page) {
    page->needFrame = true;
    if (page->framePosted || !page->window) return;
    page->framePosted = ::PostMessageW(page->window, FrameMessage(), 0, 0) != FALSE;
}

bool ComposeFrame(XrPage* page) {
    if (page->closed || !page->window) return false;
    RECT r{};
    ::GetWindowRect(page->window, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return false;
    if (w != page->frameW || h != page->frameH || !page->frameBitmap) {
        if (!page->frameDc) page->frameDc.reset(::CreateCompatibleDC(nullptr));
        if (page->frameOld) ::SelectObject(page->frameDc.get(), page->frameOld);
        page->frameOld = nullptr;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        page->frameBitmap.reset(::CreateDIBSection(page->frameDc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!page->frameBitmap) return false;
        page->frameOld = ::SelectObject(page->frameDc.get(), page->frameBitmap.get());
        page->frameBits = static_cast<uint32_t*>(bits);
        page->frameW = w;
        page->frameH = h;
        page->needFrame = true;
        // The window is given the whole of the new bitmap.
        std::fill(page->frameBits, page->frameBits + size_t(w) * size_t(h), 0u);
        page->frameDirty = {0, 0, w, h};
        // Sprites were cut to the old size.
        std::function<void(Node*)> all = [&](Node* n) {
            n->dirty = true;
            for (auto& c : n->children) all(c.get());
        };
        if (page->doc.Root()) all(page->doc.Root());
    }
    if (!page->needFrame) return true;
    page->needFrame = false;
    std::vector<Drawn> drawn;
    if (Node* root = page->doc.Root()) {
        PrepareTree(page, root, Matrix{});
        ListTree(root, 255, drawn);
    }
    // Only where a sprite came, went or changed is the frame composed again.
    const Rect whole{0, 0, w, h};
    Rect damage = Damage(page->drawn, drawn).Intersect(whole);
    if (page->frame.w != w || page->frame.h != h) {
        page->frame.Allocate(whole);
        damage = whole;
    }
    page->drawn = drawn;
    if (!damage.Empty()) {
        for (int y = damage.top; y < damage.bottom; ++y) {
            uint32_t* row = &page->frame.px[size_t(y) * size_t(w)];
            std::fill(row + damage.left, row + damage.right, 0u);
        }
        for (const Drawn& d : drawn) Blend(*d.sprite, page->frame, d.opacity, damage);
    }
    // Only the pixels that changed go to the bitmap, and to the window after it.
    const Rect changed = ChangedBox(page->frameBits, page->frame.px.data(), w, h, damage);
    for (int y = changed.top; y < changed.bottom; ++y) {
        const size_t row = size_t(y) * size_t(w);
        std::copy(page->frame.px.begin() + ptrdiff_t(row + size_t(changed.left)),
                  page->frame.px.begin() + ptrdiff_t(row + size_t(changed.right)),
                  page->frameBits + row + changed.left);
    }
    page->frameDirty = page->frameDirty.Union(changed);
    ::GdiFlush();
    ++page->frameCount;
    return true;
}

Rect ChangedBox(const uint32_t* before, const uint32_t* after, int width, int height) {
    return ChangedBox(before, after, width, height, {0, 0, width, height});
}

Rect ChangedBox(const uint32_t* before, const uint32_t* after, int width, int height, const Rect& within) {
    const Rect area = within.Intersect({0, 0, width, height});
    Rect box{width, height, 0, 0};
    for (int y = area.top; y < area.bottom; ++y) {
        const uint32_t* a = before + size_t(y) * size_t(width);
        const uint32_t* b = after + size_t(y) * size_t(width);
        int left = area.left;
        while (left < area.right && a[left] == b[left]) ++left;
        if (left == area.right) continue;
        int right = area.right;
        while (right > left && a[right - 1] == b[right - 1]) --right;
        box = {std::min(box.left, left), std::min(box.top, y), std::max(box.right, right), y + 1};
    }
    return box.Empty() ? Rect{} : box;
}

void DrawFrame(XrPage* page) {
    // A page that has loaded nothing yet has nothing to show: its load draws the first frame.
    if (page->closed || !page->doc.Root()) return;
    if (page->needFrame && !ComposeFrame(page)) return;
    // A frame that changes no pixel is not handed to the window.
    if (page->frameDirty.Empty() || !page->frameDc) return;
    const Rect dirty = std::exchange(page->frameDirty, Rect{});
    if (::GetWindowLongW(page->window, GWL_EXSTYLE) & WS_EX_LAYERED) {
        SIZE size{page->frameW, page->frameH};
        POINT origin{0, 0};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        const RECT changed{dirty.left, dirty.top, dirty.right, dirty.bottom};
        UPDATELAYEREDWINDOWINFO info{};
        info.cbSize = sizeof info;
        info.psize = &size;
        info.hdcSrc = page->frameDc.get();
        info.pptSrc = &origin;
        info.pblend = &blend;
        info.dwFlags = ULW_ALPHA;
        info.prcDirty = &changed;
        ::UpdateLayeredWindowIndirect(page->window, &info);
    } else {
        const RECT changed{dirty.left, dirty.top, dirty.right, dirty.bottom};
        ::InvalidateRect(page->window, &changed, FALSE);
    }
}

void CopyFrameTo(XrPage* page, HDC dc, const RECT& rect) {
    if (!ComposeFrame(page) || !page->frameDc) return;
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::GdiAlphaBlend(dc, rect.left, rect.top, std::min<int>(rect.right - rect.left, page->frameW),
                    std::min<int>(rect.bottom - rect.top, page->frameH), page->frameDc.get(), 0, 0,
                    std::min<int>(rect.right - rect.left, page->frameW),
                    std::min<int>(rect.bottom - rect.top, page->frameH), blend);
}

void ScheduleTimers(XrPage* page) {
    if (page->closed || !page->window) return;
    if (!page->visible || page->timers.empty() || page->stopped) {
        if (page->timerRunning) ::KillTimer(page->window, kTimerId);
        page->timerRunning = false;
        return;
    }
    const unsigned long long now = ::GetTickCount64();
    unsigned long long due = ~0ull;
    for (const auto& t : page->timers) due = std::min(due, t.due);
    const UINT delay = due > now ? UINT(std::min<unsigned long long>(due - now, 0x7FFFFFFF)) : 0;
    page->timerRunning = ::SetTimer(page->window, kTimerId, std::max<UINT>(delay, USER_TIMER_MINIMUM), nullptr) != 0;
}

void FreeClosedPages() {
    std::vector<XrPage*> gone;
    {
        std::lock_guard lock(g_pagesLock);
        const DWORD thread = ::GetCurrentThreadId();
        for (auto it = g_pages.begin(); it != g_pages.end();) {
            XrPage* p = *it;
            if (p->thread == thread && p->closed && p->pins == 0 && p->callDepth == 0) {
                gone.push_back(p);
                it = g_pages.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (XrPage* p : gone) DeletePage(p);
}

void ForEachPageOfThread(void (*f)(XrPage*)) {
    std::vector<XrPage*> mine;
    {
        std::lock_guard lock(g_pagesLock);
        const DWORD thread = ::GetCurrentThreadId();
        for (XrPage* p : g_pages)
            if (p->thread == thread && !p->closed) mine.push_back(p);
    }
    for (XrPage* p : mine) f(p);
}

bool FetchResource(XrPage* page, const std::wstring& url, std::string& out) {
    out.clear();
    static constexpr std::wstring_view kFile = L"file:///";
    if (url.size() > kFile.size() && rz::EqualsNoCase(std::wstring_view(url).substr(0, kFile.size()), kFile)) {
        std::wstring path = url.substr(kFile.size());
        std::replace(path.begin(), path.end(), L'/', L'\\');
        return ReadWholeFile(path, out);
    }
    if (!page->callbacks.resource) return false;
    ResSink sink(out);
    Pin pin(page);
    return page->callbacks.resource(page->callbacks.resourceUser, page, url.c_str(), &sink) == 0 && !out.empty();
}

}  // namespace sorvane
