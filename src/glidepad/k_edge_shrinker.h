// Docking of the ball into an edge of the work area: which edge the ball stands at, whether it
// may dock now, and the page's shrunk look, restore and level preview. The docked edge is also
// recorded for the desktop assistant. A member of the ball, bound to its page once the page is
// ready; everything runs on the ball's UI thread except GetCurrentEdge and IsLevelPreview, which
// the tip placement reads from the messaging library's threads.
#pragma once

#include "common/win.h"
#include "glidepad/ball_docking.h"
#include "suite/sorvane.h"

#include <array>
#include <atomic>
#include <mutex>
#include <string>

class KSmallGlidePad;

class KEdgeShrinker {
public:
    KEdgeShrinker() = default;
    KEdgeShrinker(const KEdgeShrinker&) = delete;
    KEdgeShrinker& operator=(const KEdgeShrinker&) = delete;

    // Takes the ball's page, window and the ball itself; until then no edge is found.
    void Bind(HSQUIRRELVM vm, HWND window, KSmallGlidePad* ball);

    // A ball is bound, no blocker holds docking off, auto-hide is on, the float panel is hidden and
    // the cursor is not over the ball.
    [[nodiscard]] bool CanShrink();
    // -1 for none, else 0 left, 1 top, 2 right, 3 bottom.
    [[nodiscard]] int GetCurrentEdge() const;
    [[nodiscard]] bool IsLevelPreview() const { return m_levelPreview.load(); }

    // Finds the edge the ball stands at and keeps it as the current edge; the absolute distance.
    int FindEdge();
    // Docks at the edge the ball stands at, or restores it when it stands at none.
    void CheckShrink();
    // The docking at page start: no drag strictness applies. Marks the ball as found docked.
    void AutoCheck();
    void ShrinkTo(int edge);
    // The page's restore, and the ball with its glued windows put back inside the work area.
    void Restore();
    // The level preview while the ball is dragged near an edge.
    void UpdateLevel();
    [[nodiscard]] bool IsNearEdge();
    // The edge the drawn ball, or else the skin's content, touches; -1 without a ball, when the
    // ball spans monitors or when the work area cannot be read.
    [[nodiscard]] int GetTouchedEdge();
    // Left, top, right, bottom: 1 when touched, else -1.
    [[nodiscard]] std::array<int, 4> GetTouchedEdges();
    // The paddings the page gives for the network skin, or that skin's own.
    [[nodiscard]] rz::Paddings GetSkinPadding();

    // Adds (enable false) or removes (enable true) a reason that holds docking off; true when a
    // removal asked to check left no reason, so that the caller docks now.
    bool EnableShrink(bool enable, const std::wstring& reason, bool checkNow);

private:
    [[nodiscard]] rz::BallScene Scene();
    [[nodiscard]] rz::Paddings FindPaddings();
    void SetCurrentEdge(rz::Edge edge);

    HSQUIRRELVM m_vm = nullptr;
    HWND m_window = nullptr;
    KSmallGlidePad* m_ball = nullptr;
    rz::ShrinkBlockers m_blockers;
    int m_edge = -1;
    mutable std::mutex m_edgeLock;
    std::atomic<bool> m_levelPreview{false};
};

// A script function's integer result; 0 when the VM is null or the call yields nothing.
[[nodiscard]] int CallScriptGetInt(HSQUIRRELVM vm, const wchar_t* name);
// Whether the skin manager's current skin is the network skin.
[[nodiscard]] bool IsNetSkin();
// Whether the corners of the window lie on more than one monitor; false when its rectangle
// cannot be read.
[[nodiscard]] bool IsSpanningMonitors(HWND window);
