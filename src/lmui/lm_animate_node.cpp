#include "lmui/lm_animate_node.h"

#include "common/handle.h"
#include "lmui/lm_font_pool.h"
#include "lmui/lm_png_pool.h"
#include "lmui/lm_values.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// True when the area to repaint holds the whole rectangle; no region means everything.
bool Covers(HRGN region, const RECT& rect) {
    if (!region) return true;
    RECT box{};
    if (::GetRgnBox(region, &box) == ERROR) return false;
    RECT both{};
    ::IntersectRect(&both, &box, &rect);
    return ::EqualRect(&both, &rect) != FALSE;
}
}  // namespace

CLMAnimateNode::CLMAnimateNode() = default;

CLMAnimateNode::~CLMAnimateNode() = default;

HRESULT CLMAnimateNode::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmDialog::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    // A channel text that does not parse is taken; the channel stays invalid.
    if (n == "transform") return m_transform.Parse(value), S_OK;
    if (n == "alpha") return m_alpha.Parse(value), S_OK;
    if (n == "scale") return m_scale.Parse(value), S_OK;
    if (n == "sequence") return m_sequence.Parse(value), S_OK;
    if (n == "group") return m_group = value, S_OK;
    if (n == "hide_after_play") return m_hideAfterPlay = lm::ParseInt(value), S_OK;
    if (n == "sequence_img_id") return m_sequenceTargetId = uint32_t(lm::ParseInt(value)), S_OK;
    return E_FAIL;
}

void CLMAnimateNode::Compose() {
    m_composed.reset();
    RECT united{};
    GetChildrenRect(united);
    if (::IsRectEmpty(&united)) return;
    ::InflateRect(&united, 1, 1);
    const int width = united.right - united.left, height = united.bottom - united.top;
    (void)LmPngPool::Instance();  // starts GDI+

    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    rz::WindowDc screen(nullptr);
    rz::UniqueBitmap dib(::CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    rz::UniqueDc memory(::CreateCompatibleDC(screen.get()));
    if (!dib || !bits || !memory) return;
    std::memset(bits, 0, size_t(width) * size_t(height) * 4);
    {
        rz::SelectedObject selected(memory.get(), dib.get());
        rz::SelectedObject font(memory.get(), LmFontPool::Instance().GetFont(0, FALSE));
        ::SetBkMode(memory.get(), TRANSPARENT);
        const int oldMode = ::SetGraphicsMode(memory.get(), GM_ADVANCED);
        ::SetWindowOrgEx(memory.get(), united.left, united.top, nullptr);
        PaintChildren(memory.get(), nullptr);
        ::SetGraphicsMode(memory.get(), oldMode);
        ::GdiFlush();
    }
    // The children draw premultiplied pixels, as the host's back bitmap holds them.
    auto image = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppPARGB);
    Gdiplus::BitmapData data{};
    Gdiplus::Rect whole(0, 0, width, height);
    if (image->GetLastStatus() != Gdiplus::Ok ||
        image->LockBits(&whole, Gdiplus::ImageLockModeWrite, PixelFormat32bppPARGB, &data) != Gdiplus::Ok)
        return;
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<BYTE*>(data.Scan0) + ptrdiff_t(y) * data.Stride,
                    static_cast<const BYTE*>(bits) + ptrdiff_t(y) * width * 4, size_t(width) * 4);
    image->UnlockBits(&data);
    m_composed = std::move(image);
    m_composedRect = united;
}

void CLMAnimateNode::DrawComposed(HDC dc) {
    const RECT& r = m_composedRect;
    Gdiplus::RectF destination(Gdiplus::REAL(r.left), Gdiplus::REAL(r.top), Gdiplus::REAL(r.right - r.left),
                               Gdiplus::REAL(r.bottom - r.top));
    if (m_transform.IsValid()) {
        const LmAnimateValue* x = m_transform.Find("x");
        const LmAnimateValue* y = m_transform.Find("y");
        if (x && y) destination.X += Gdiplus::REAL(x->current), destination.Y += Gdiplus::REAL(y->current);
    }
    if (m_scale.IsValid())
        if (const LmAnimateValue* scale = m_scale.Find("scale")) {
            const Gdiplus::REAL s = Gdiplus::REAL(scale->current);
            const Gdiplus::REAL cx = destination.X + destination.Width / 2, cy = destination.Y + destination.Height / 2;
            destination.Width *= s;
            destination.Height *= s;
            destination.X = cx - destination.Width / 2;
            destination.Y = cy - destination.Height / 2;
        }
    int opacity = 255;
    if (m_alpha.IsValid())
        if (const LmAnimateValue* alpha = m_alpha.Find("alpha")) {
            // An overshooting curve goes past the ends: it stays opaque or invisible, never wraps.
            const double a = std::trunc(alpha->current);
            opacity = a >= 255 ? 255 : a <= 0 ? 0 : int(a);
        }
    Gdiplus::ColorMatrix matrix{};
    for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1;
    matrix.m[3][3] = Gdiplus::REAL(opacity) / 255;
    Gdiplus::ImageAttributes attributes;
    attributes.SetColorMatrix(&matrix);
    Gdiplus::Graphics graphics(dc);
    graphics.SetPageUnit(Gdiplus::UnitPixel);
    graphics.DrawImage(m_composed.get(), destination, 0, 0, Gdiplus::REAL(m_composed->GetWidth()),
                       Gdiplus::REAL(m_composed->GetHeight()), Gdiplus::UnitPixel, &attributes);
}

void CLMAnimateNode::Paint(HDC dc, HRGN region) {
    if (region && !::RectInRegion(region, &m_rect)) return;
    if (!m_playing) {
        m_composed.reset();
        if (m_hideAfterPlay) {
            Send(WM_SHOWWINDOW, FALSE);
            return;
        }
        CLmDialog::Paint(dc, region);
        return;
    }
    // A partial repaint reuses the composed image; only a whole one composes it again.
    const bool whole = Covers(region, m_rect);
    if (m_sequence.IsValid() && whole) {
        m_sequence.ApplyTo(*this, m_sequenceTargetId);
        m_composed.reset();
    }
    if (!m_composed) {
        if (!whole) return;
        Compose();
        if (!m_composed) return;
    }
    DrawComposed(dc);
}

bool CLMAnimateNode::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_WINDOWPOSCHANGED) {
        if (lParam) PlaceAt(*reinterpret_cast<const WINDOWPOS*>(lParam));
        RepositionChilds();
        result = 0;
        return true;
    }
    return CLmDialog::ProcessMessage(message, wParam, lParam, result);
}
