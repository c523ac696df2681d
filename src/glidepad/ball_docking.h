// Where the ball docks: which edge of the work area its drawn content touches or overhangs, the
// paddings between its window and that content, the snap to the nearest edge and the timing of
// the auto-shrink that docks it again after it was restored. Window code gathers the rectangles
// and flags, calls these and acts on the answer.
#pragma once

#include "common/win.h"
#include "glidepad/skin/float_skin_info.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace rz {

// Edges of the work area, numbered as the page and the reports number them.
enum class Edge : int {
    None = -1,
    Left = 0,
    Top = 1,
    Right = 2,
    Bottom = 3,
};

// Margins between the ball window and the ball drawn in it.
struct Paddings {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const Paddings&, const Paddings&) = default;
};

// The window rectangle less the paddings.
[[nodiscard]] RECT ContentRect(const RECT& window, const Paddings& paddings);

// The paddings of the ball's page; the game look draws a bigger ball.
[[nodiscard]] Paddings BasePaddings(bool gameLook);

// The base paddings fitted to the ball size the page reports (60 x 60 fits them as they are).
[[nodiscard]] Paddings ShrinkPaddings(const Paddings& base, int ballWidth, int ballHeight);

// Whether `current` is the network skin, which draws a speed bar in place of the ball.
[[nodiscard]] bool IsNetSkin(const FloatSkinInfo& current);

// The network skin draws a bar of its own and gives its paddings; every other skin draws the ball.
[[nodiscard]] Paddings ContentPaddings(bool netSkin, const Paddings& netSkinPaddings, const Paddings& shrinkPaddings);

// The paddings a network-skin page answers; without a page, or with an answer that is symmetric
// on both axes (a page that does not know them), the network skin's own.
[[nodiscard]] Paddings SkinPaddingOrDefault(const std::optional<Paddings>& fromPage);

// The taskbar's edge for `workArea` on the primary screen; None when the work area fills it.
[[nodiscard]] Edge TaskbarEdgeOf(const RECT& workArea, int screenWidth, int screenHeight);

// The value the desktop assistant reads for a docked edge (0 for None).
[[nodiscard]] DWORD MarginStateOf(Edge edge);

// Records the docked edge where the desktop assistant reads it; false for None or when the key
// cannot be opened.
bool WriteDockedEdge(Edge edge);

// What window code gathers about the ball before asking where it docks.
struct BallScene {
    RECT window{};
    RECT workArea{};
    // False when the ball spans monitors or the work area cannot be read: then no edge is found.
    bool placed = true;
    Edge taskbar = Edge::None;
    // The cursor while the left button is held, so that a dragged ball docks only well past the edge.
    std::optional<POINT> dragCursor;
};

struct EdgeHit {
    Edge edge = Edge::None;
    // How far the content stands from (positive) or past (negative) the work area's edge.
    int distance = 0;
    friend bool operator==(const EdgeHit&, const EdgeHit&) = default;
};

// The edge that `content` touches within `margin` of the work area, never the taskbar's; in a
// corner the later of left, top, right, bottom wins.
[[nodiscard]] EdgeHit EdgeTest(const RECT& content, const RECT& workArea, int margin, Edge taskbar);

// The margin of a drag: minus the cursor's distance to the nearest work-area edge.
[[nodiscard]] int DragMargin(POINT cursor, const RECT& workArea);

// The edge the ball docks at and the absolute distance. A ball that is not placed keeps
// `current` at distance 0; a drag must carry the content past the edge by the drag margin.
[[nodiscard]] EdgeHit FindEdge(const BallScene& scene, const Paddings& content, Edge current);

// The edge at page start, when the ball is placed; no drag applies.
[[nodiscard]] std::optional<Edge> StartEdge(const BallScene& scene, const Paddings& content);

// Whether the content lies within 5 pixels of an edge other than the taskbar's.
[[nodiscard]] bool IsNearEdge(const BallScene& scene, const Paddings& content);

// The edge the ball touches with its drawn ball, or else with its skin's content; None when the
// ball is not placed.
[[nodiscard]] Edge TouchedEdge(const BallScene& scene, const Paddings& shrink, const Paddings& skin);

// Left, top, right, bottom: 1 for each edge touched, -1 for the others, found as TouchedEdge
// finds one.
[[nodiscard]] std::array<int, 4> TouchedEdges(const BallScene& scene, const Paddings& shrink, const Paddings& skin);

// What the dock check does now.
enum class DockAction {
    Nothing,
    ShrinkTo,
    Restore,
};

struct DockGate {
    bool dragStarted = false;
    bool levelPreview = false;
    bool netSkin = false;
    // A ball is attached, no blocker holds docking off, auto-hide is on, the float panel is hidden
    // and the ball is not hovered.
    bool canShrink = false;
};

struct DockDecision {
    // Set the window again at its own left and top.
    bool resetPosition = false;
    DockAction action = DockAction::Nothing;
    // The current edge from now on.
    Edge edge = Edge::None;
    // The distance of FindEdge, for the level preview.
    int distance = 0;
};

// The dock check: after a drag only the network skin or a level preview goes on; a ball that is
// not placed is restored, never docked at a stale edge.
[[nodiscard]] DockDecision CheckShrink(const DockGate& gate, const BallScene& scene, const Paddings& content,
                                       Edge current);

// Where the snap to the nearest edge puts the window's top-left, skipping the taskbar's side once;
// nothing when no other edge is left. Ties go to left, then top, right, bottom.
[[nodiscard]] std::optional<POINT> SnapToNearestEdge(const RECT& window, const Paddings& content, const RECT& workArea,
                                                     int screenWidth, int screenHeight);

// The reasons that hold docking off; a reason counts once however often it is added.
class ShrinkBlockers {
public:
    // Adds (enable false) or removes (enable true) `reason`; true when the dock check should run
    // now: a removal asked to check that left no reason.
    bool Enable(bool enable, const std::wstring& reason, bool checkNow);
    [[nodiscard]] bool Empty() const { return m_reasons.empty(); }

private:
    std::set<std::wstring> m_reasons;
};

// How far the auto-shrink moves the restored ball out of its edge; nothing for None. The ball
// goes back by the negated offset when it docks again.
[[nodiscard]] std::optional<POINT> AutoShrinkOffset(Edge edge);

inline constexpr uint32_t kAutoShrinkFireMs = 900;
inline constexpr uint32_t kAutoShrinkPollMs = 200;

// The auto-shrink's wait, in GetTickCount milliseconds: it fires 900 ms after it was armed; a
// mouse move over the ball cancels the wait, and the poll arms a full wait again once nothing
// holds it off (the cursor, the float panel, a speed-up or its result tip).
class AutoShrinkSchedule {
public:
    void Start(uint32_t now);
    void Stop();
    void CancelFire();
    void Poll(uint32_t now, bool heldOff);
    [[nodiscard]] bool Running() const { return m_running; }
    // The milliseconds until it fires, 0 when due; nothing when it is not armed.
    [[nodiscard]] std::optional<uint32_t> FireIn(uint32_t now) const;

private:
    bool m_running = false;
    bool m_armed = false;
    bool m_cancelled = false;
    uint32_t m_armedAt = 0;
};

// The native shrink offsets: the drawn ball's paddings against the network skin's
// (`skin` is zero for other skins); a symmetric skin padding is given as it is.
[[nodiscard]] Paddings ShrinkOffsets(const Paddings& shrink, const Paddings& skin);

// How far the window moves down so that the drawn ball stays 10 pixels below the screen's top.
[[nodiscard]] int TopGuardShift(const RECT& window, const Paddings& shrink);

// The window's top-left after the page moves the ball `offset` pixels back from `side`;
// nothing for side None or offset 0.
[[nodiscard]] std::optional<POINT> ChangeSide(const RECT& window, Edge side, int offset);

}  // namespace rz
