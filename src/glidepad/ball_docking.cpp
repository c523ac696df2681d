#include "glidepad/ball_docking.h"

#include "common/reg_key.h"
#include "glidepad/taskbar_metrics.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace rz {

namespace {

// The network skin's bar, when its page gives no paddings of its own.
constexpr Paddings kNetSkinPaddings{94, 113, 55, 68};
constexpr wchar_t kAssistantPetsKey[] = L"Software\\Halvora\\assistant\\pets";
constexpr wchar_t kMarginStateValue[] = L"margin_sate";
constexpr int kNearEdgeMargin = 5;
constexpr int kAutoShrinkStep = 14;
constexpr int kTopGuard = 10;

// Each edge that `content` reaches within `margin`, the taskbar's excepted, with its distance.
template <typename Match>
void ForEachMatch(const RECT& c, const RECT& w, int m, Edge taskbar, Match match) {
    if (c.left <= w.left + m && taskbar != Edge::Left) match(Edge::Left, w.left - c.left);
    if (c.top <= w.top + m && taskbar != Edge::Top) match(Edge::Top, w.top - c.top);
    if (c.right >= w.right - m && taskbar != Edge::Right) match(Edge::Right, w.right - c.right);
    if (c.bottom >= w.bottom - m && taskbar != Edge::Bottom) match(Edge::Bottom, w.bottom - c.bottom);
}

std::array<int, 4> EdgeFlags(const RECT& content, const RECT& workArea, int margin, Edge taskbar,
                             std::array<int, 4> flags) {
    ForEachMatch(content, workArea, margin, taskbar, [&](Edge e, int) { flags[static_cast<int>(e)] = 1; });
    return flags;
}

constexpr std::array<int, 4> kNoFlags{-1, -1, -1, -1};

}  // namespace

RECT ContentRect(const RECT& window, const Paddings& p) {
    return {window.left + p.left, window.top + p.top, window.right - p.right, window.bottom - p.bottom};
}

Paddings BasePaddings(bool gameLook) { return gameLook ? Paddings{135, 45, 95, 85} : Paddings{140, 50, 100, 90}; }

Paddings ShrinkPaddings(const Paddings& base, int ballWidth, int ballHeight) {
    const int dx = 30 - ballWidth / 2;
    const int dy = 30 - ballHeight / 2;
    return {base.left + dx, base.top + dy, base.right + dx, base.bottom + dy};
}

bool IsNetSkin(const FloatSkinInfo& current) { return current.id == L"snet"; }

Paddings ContentPaddings(bool netSkin, const Paddings& netSkinPaddings, const Paddings& shrinkPaddings) {
    return netSkin ? netSkinPaddings : shrinkPaddings;
}

Paddings SkinPaddingOrDefault(const std::optional<Paddings>& fromPage) {
    if (!fromPage) return kNetSkinPaddings;
    const Paddings& p = *fromPage;
    if (p.right == p.left && p.bottom == p.top) return kNetSkinPaddings;
    return p;
}

Edge TaskbarEdgeOf(const RECT& workArea, int screenWidth, int screenHeight) {
    TaskbarMetrics metrics;
    if (!TaskbarMetricsOf(workArea, screenWidth, screenHeight, metrics)) return Edge::None;
    return static_cast<Edge>(metrics.edge);
}

DWORD MarginStateOf(Edge edge) {
    switch (edge) {
        case Edge::Left:
            return 1;
        case Edge::Top:
            return 3;
        case Edge::Right:
            return 2;
        case Edge::Bottom:
            return 4;
        case Edge::None:
            break;
    }
    return 0;
}

bool WriteDockedEdge(Edge edge) {
    const DWORD state = MarginStateOf(edge);
    if (state == 0) return false;
    KRegKey key;
    return key.Open(HKEY_CURRENT_USER, kAssistantPetsKey, false) && key.SetDWORD(kMarginStateValue, state);
}

EdgeHit EdgeTest(const RECT& content, const RECT& workArea, int margin, Edge taskbar) {
    EdgeHit hit;
    ForEachMatch(content, workArea, margin, taskbar, [&](Edge e, int distance) { hit = {e, distance}; });
    return hit;
}

int DragMargin(POINT cursor, const RECT& w) {
    const int nearest = std::min({std::abs(w.left - cursor.x), std::abs(w.top - cursor.y), std::abs(w.right - cursor.x),
                                  std::abs(w.bottom - cursor.y)});
    return -nearest;
}

EdgeHit FindEdge(const BallScene& scene, const Paddings& content, Edge current) {
    if (!scene.placed) return {current, 0};
    const RECT c = ContentRect(scene.window, content);
    EdgeHit hit = EdgeTest(c, scene.workArea, 0, scene.taskbar);
    if (hit.edge != Edge::None && scene.dragCursor)
        hit = EdgeTest(c, scene.workArea, DragMargin(*scene.dragCursor, scene.workArea), scene.taskbar);
    return {hit.edge, std::abs(hit.distance)};
}

std::optional<Edge> StartEdge(const BallScene& scene, const Paddings& content) {
    if (!scene.placed) return std::nullopt;
    return EdgeTest(ContentRect(scene.window, content), scene.workArea, 0, scene.taskbar).edge;
}

bool IsNearEdge(const BallScene& scene, const Paddings& content) {
    if (!scene.placed) return false;
    return EdgeTest(ContentRect(scene.window, content), scene.workArea, kNearEdgeMargin, scene.taskbar).edge !=
           Edge::None;
}

Edge TouchedEdge(const BallScene& scene, const Paddings& shrink, const Paddings& skin) {
    if (!scene.placed) return Edge::None;
    const RECT ball = ContentRect(scene.window, shrink);
    Edge edge = EdgeTest(ball, scene.workArea, 0, scene.taskbar).edge;
    if (edge == Edge::None) {
        edge = EdgeTest(ContentRect(scene.window, skin), scene.workArea, 0, scene.taskbar).edge;
        if (edge == Edge::Bottom) return edge;
    }
    if (edge != Edge::None && scene.dragCursor)
        edge = EdgeTest(ball, scene.workArea, DragMargin(*scene.dragCursor, scene.workArea), scene.taskbar).edge;
    return edge;
}

std::array<int, 4> TouchedEdges(const BallScene& scene, const Paddings& shrink, const Paddings& skin) {
    if (!scene.placed) return kNoFlags;
    constexpr int kTop = static_cast<int>(Edge::Top);
    constexpr int kBottom = static_cast<int>(Edge::Bottom);
    const RECT ball = ContentRect(scene.window, shrink);
    std::array<int, 4> flags = EdgeFlags(ball, scene.workArea, 0, scene.taskbar, kNoFlags);
    if (flags == kNoFlags || flags[kTop] == 1 || flags[kBottom] == 1) {
        flags = EdgeFlags(ContentRect(scene.window, skin), scene.workArea, 0, scene.taskbar, flags);
        if (flags[kBottom] == 1) return flags;
    }
    if (flags != kNoFlags && scene.dragCursor)
        flags = EdgeFlags(ball, scene.workArea, DragMargin(*scene.dragCursor, scene.workArea), scene.taskbar, kNoFlags);
    return flags;
}

DockDecision CheckShrink(const DockGate& gate, const BallScene& scene, const Paddings& content, Edge current) {
    DockDecision decision;
    decision.edge = current;
    if (gate.dragStarted) {
        decision.resetPosition = !gate.levelPreview;
        if (!gate.netSkin && !gate.levelPreview) return decision;
    }
    if (!gate.canShrink) return decision;
    if (!scene.placed) {
        decision.action = DockAction::Restore;
        return decision;
    }
    const EdgeHit hit = FindEdge(scene, content, current);
    decision.edge = hit.edge;
    decision.distance = hit.distance;
    decision.action = hit.edge != Edge::None ? DockAction::ShrinkTo : DockAction::Restore;
    return decision;
}

std::optional<POINT> SnapToNearestEdge(const RECT& r, const Paddings& p, const RECT& w, int screenWidth,
                                       int screenHeight) {
    const RECT c = ContentRect(r, p);
    std::map<int, Edge> byDistance;
    byDistance.emplace(c.left - w.left, Edge::Left);
    byDistance.emplace(c.top - w.top, Edge::Top);
    byDistance.emplace(w.right - c.right, Edge::Right);
    byDistance.emplace(w.bottom - c.bottom, Edge::Bottom);

    auto isTaskbarSide = [&](Edge e) {
        switch (e) {
            case Edge::Left:
                return w.left != 0;
            case Edge::Top:
                return w.top != 0;
            case Edge::Right:
                return w.right != screenWidth;
            case Edge::Bottom:
                return w.bottom != screenHeight;
            case Edge::None:
                break;
        }
        return false;
    };
    auto nearest = byDistance.begin();
    if (isTaskbarSide(nearest->second)) ++nearest;
    if (nearest == byDistance.end()) return std::nullopt;

    const LONG width = r.right - r.left;
    const LONG height = r.bottom - r.top;
    switch (nearest->second) {
        case Edge::Left:
            return POINT{-p.left, r.top};
        case Edge::Top:
            return POINT{r.left, -p.top};
        case Edge::Right:
            return POINT{w.right - width + p.right, r.top};
        case Edge::Bottom:
            return POINT{r.left, w.bottom - height + p.bottom};
        case Edge::None:
            break;
    }
    return std::nullopt;
}

bool ShrinkBlockers::Enable(bool enable, const std::wstring& reason, bool checkNow) {
    if (!enable) {
        m_reasons.insert(reason);
        return false;
    }
    m_reasons.erase(reason);
    return checkNow && m_reasons.empty();
}

std::optional<POINT> AutoShrinkOffset(Edge edge) {
    switch (edge) {
        case Edge::Left:
            return POINT{kAutoShrinkStep, 0};
        case Edge::Top:
            return POINT{0, kAutoShrinkStep};
        case Edge::Right:
            return POINT{-kAutoShrinkStep, 0};
        case Edge::Bottom:
            return POINT{0, -kAutoShrinkStep};
        case Edge::None:
            break;
    }
    return std::nullopt;
}

void AutoShrinkSchedule::Start(uint32_t now) {
    Stop();
    m_running = true;
    m_armed = true;
    m_armedAt = now;
}

void AutoShrinkSchedule::Stop() { *this = {}; }

void AutoShrinkSchedule::CancelFire() {
    if (!m_armed) return;
    m_armed = false;
    m_cancelled = true;
}

void AutoShrinkSchedule::Poll(uint32_t now, bool heldOff) {
    if (!m_running) return;
    if (heldOff) {
        CancelFire();
    } else if (m_cancelled) {
        m_armed = true;
        m_cancelled = false;
        m_armedAt = now;
    }
}

std::optional<uint32_t> AutoShrinkSchedule::FireIn(uint32_t now) const {
    if (!m_armed) return std::nullopt;
    // Unsigned difference: the tick count wraps after 49.7 days.
    const uint32_t elapsed = now - m_armedAt;
    return elapsed >= kAutoShrinkFireMs ? 0 : kAutoShrinkFireMs - elapsed;
}

Paddings ShrinkOffsets(const Paddings& s, const Paddings& k) {
    if (k.right == k.left && k.bottom == k.top) return k;
    return {-(s.left - k.left), -(s.top - k.top), s.right - k.right, s.bottom - k.bottom};
}

int TopGuardShift(const RECT& window, const Paddings& shrink) {
    const int drawnTop = window.top + shrink.top;
    return drawnTop < kTopGuard ? kTopGuard - drawnTop : 0;
}

std::optional<POINT> ChangeSide(const RECT& window, Edge side, int offset) {
    if (side == Edge::None || offset == 0) return std::nullopt;
    POINT at{window.left, window.top};
    if (side == Edge::Left || side == Edge::Right)
        at.x -= offset;
    else
        at.y -= offset;
    return at;
}

}  // namespace rz
