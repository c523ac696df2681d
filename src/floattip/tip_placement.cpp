#include "floattip/tip_placement.h"

namespace {

constexpr int kFrameWidth = 400;
constexpr int kFrameHeight = 120;
constexpr int kTailInset = 10;

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

void MoveTo(RECT& r, int left, int top) { ::OffsetRect(&r, left - r.left, top - r.top); }

}  // namespace

TipPlacement PlaceTipByEdge(int edge, const RECT& b, const RECT& m, int w, int h, const RECT& work) {
    TipPlacement p;
    RECT& r = p.rect;
    const int middleTop = (m.top - m.bottom + b.bottom + b.top) / 2;
    p.keeperMargins = {0, 0, kFrameWidth - w, kFrameHeight - h};
    switch (edge) {
        case 0:
            r.left = b.left + m.left;
            r.top = middleTop - 43;
            r.right = r.left + w;
            r.bottom = r.top + h;
            p.pagePos = POINT{10, 0};
            p.keeperMargins = {10, 0, kFrameWidth + 10 - w, kFrameHeight - h};
            p.origin = {2, {2 * r.left - r.right, r.top}};
            break;
        case 1:
            r.left = b.left + m.left - w / 2;
            r.top = b.top + m.top;
            r.right = r.left + w;
            r.bottom = r.top + h;
            p.pagePos = POINT{0, 10};
            p.keeperMargins = {0, 10, kFrameWidth - w, kFrameHeight + 10 - h};
            p.origin = {3, {r.left, 2 * r.top - r.bottom}};
            break;
        case 2:
            r.left = b.right - m.right - w - 10;
            r.top = middleTop - 43;
            r.right = r.left + w;
            r.bottom = r.top + h;
            p.origin = {2, {r.right, r.top}};
            break;
        case 3:
            r.left = b.right - m.right - w / 2;
            r.top = b.bottom - m.bottom - h - 10;
            r.right = r.left + w;
            r.bottom = b.bottom - m.bottom - 10;
            p.origin = {3, {r.left, r.bottom}};
            break;
        default:
            r.left = (m.left - m.right + b.right + b.left) / 2 - 32;
            r.top = (m.top - m.bottom + b.bottom + b.top) / 2 - 42;
            r.right = r.left + w;
            r.bottom = r.top + h;
            p.origin = {1, {r.left, r.top}};
            if (r.right > work.right) {
                MoveTo(r, 2 * r.left + 62 - r.right, r.top);
                p.origin = {0, {r.left, r.top}};
            }
            break;
    }
    if (r.top < work.top)
        MoveTo(r, r.left, work.top);
    else if (r.bottom > work.bottom)
        MoveTo(r, r.left, work.bottom - Height(r));
    if (r.left < work.left)
        MoveTo(r, work.left, r.top);
    else if (r.right > work.right)
        MoveTo(r, work.right - Width(r), r.top);
    return p;
}

RECT FitRectToWorkArea(const RECT& window, const RECT& work) {
    RECT r = window;
    if (r.right > work.right - 20) MoveTo(r, work.right - 20 - Width(r), r.top);
    if (r.bottom > work.bottom - 28) MoveTo(r, r.left, work.bottom - 28 - Height(r));
    if (r.left < 15) MoveTo(r, 15, r.top);
    if (r.top < 10) MoveTo(r, r.left, 10);
    return r;
}

RECT TailBallRect(const RECT& current, const RECT& first, const RECT& work) {
    RECT r = current;
    const int w = Width(first);
    const int h = Height(first);
    if (work.left + kTailInset > first.left) {
        r.left = work.left + kTailInset;
        r.right = r.left + w;
    }
    if (work.top + kTailInset > first.top) {
        r.top = work.top + kTailInset;
        r.bottom = r.top + h;
    }
    if (work.right - kTailInset < first.right) {
        r.right = work.right - kTailInset;
        r.left = r.right - w;
    }
    if (work.bottom - kTailInset < first.bottom) {
        r.bottom = work.bottom - kTailInset;
        r.top = r.bottom - h;
    }
    return r;
}
