// The ball with its own page, moved by real mouse input: dragged past an edge it docks there,
// hovered it comes out, and once the cursor has left it docks again. The taskbar's edge never
// takes it.
#include "glidepad/small_glide_pad.h"
#include "scripthost/xr_engine_api.h"
#include "support/page_pump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

using namespace rz;
using rz::test::PumpUntil;

namespace {

void SendMouse(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    ::SendInput(1, &input, sizeof(input));
}

POINT Cursor() {
    POINT p{};
    ::GetCursorPos(&p);
    return p;
}

// Moves the cursor in steps of a few pixels as a hand would, serving the window until it has taken
// each step (`taken`), or only until the cursor is there.
bool MoveCursorTo(POINT to, const std::function<bool(POINT)>& taken = nullptr) {
    const POINT from = Cursor();
    const int steps = std::max<int>(4, std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) / 6);
    for (int i = 1; i <= steps; ++i) {
        const POINT at{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
        // The cursor is put there and a move of zero is sent, as a mouse moves it.
        ::SetCursorPos(at.x, at.y);
        SendMouse(MOUSEEVENTF_MOVE);
        if (!PumpUntil([&] { return Cursor().x == at.x && Cursor().y == at.y && (!taken || taken(at)); })) return false;
    }
    return true;
}

POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class BallDockingByMouse : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(LoadXrEngine()) << "the engine is beside the test program";
        KXrEngineApi::Instance().XrInitThread();
    }
    void SetUp() override {
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &m_savedWorkArea, 0);
        // A 40-pixel taskbar at the bottom of the primary screen.
        m_workArea = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN) - 40};
        ASSERT_TRUE(::SystemParametersInfoW(SPI_SETWORKAREA, 0, &m_workArea, 0));
        ASSERT_EQ(m_ball.CreateBallWindow(), 0);
        ASSERT_TRUE(PumpUntil([&] { return m_ball.IsPageReady(); }));
        m_ball.ShowWindow(TRUE);
        // Start in the middle of the work area, out of any edge, whatever the last test left.
        PutContentCentreAt(Centre(m_workArea));
        m_ball.EdgeShrinker().Restore();
        ASSERT_TRUE(PumpUntil([&] { return !m_ball.IsShrunk(); }));
    }
    void TearDown() override {
        SendMouse(MOUSEEVENTF_LEFTUP);
        m_ball.ShowWindow(FALSE);
        m_ball.Uninit();
        m_ball.Destroy();
        m_ball.StopHardwareSampler();
        ::SystemParametersInfoW(SPI_SETWORKAREA, 0, &m_savedWorkArea, 0);
    }

    void PutContentCentreAt(POINT at) {
        const RECT content = m_ball.GetContentRect();
        const RECT window = m_ball.GetWindowRect();
        const POINT c = Centre(content);
        m_ball.AnchorCombo({window.left + at.x - c.x, window.top + at.y - c.y});
    }

    // Presses on the drawn ball, carries it so that the cursor ends at `to`, and lets go there.
    void Drag(POINT to) {
        ASSERT_TRUE(MoveCursorTo(Centre(m_ball.GetContentRect())));
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        ASSERT_TRUE(PumpUntil([&] { return m_ball.IsDragArmed(); })) << "the press reached the ball";
        // The window follows each step, so that the pressed point stays under the cursor, unless
        // the taskbar's edge holds it back.
        const RECT start = m_ball.GetWindowRect();
        const POINT press = Cursor();
        ASSERT_TRUE(MoveCursorTo(to, [&](POINT at) {
            const RECT now = m_ball.GetWindowRect();
            const bool follows = now.left == start.left + at.x - press.x && now.top == start.top + at.y - press.y;
            return follows || m_ball.GetContentRect().bottom == m_workArea.bottom;
        }));
        SendMouse(MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(PumpUntil([&] { return !m_ball.IsDragArmed(); }));
    }

    // What the ball looks like to a failed check.
    std::string Where() {
        const RECT r = m_ball.GetContentRect();
        const POINT c = Cursor();
        return " content " + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
               "," + std::to_string(r.bottom) + " edge " + std::to_string(m_ball.EdgeShrinker().GetCurrentEdge()) +
               " hovered " + std::to_string(m_ball.IsHovered()) + " cursor " + std::to_string(c.x) + "," +
               std::to_string(c.y) + " armed " + std::to_string(m_ball.IsDragArmed());
    }

    // How far the drawn ball stands inside the work area's edge.
    LONG DistanceToEdge(int edge) {
        const RECT c = m_ball.GetContentRect();
        const LONG distances[] = {c.left - m_workArea.left, c.top - m_workArea.top, m_workArea.right - c.right,
                                  m_workArea.bottom - c.bottom};
        return distances[edge];
    }

    // The cursor well away from the ball.
    void LeaveBall() {
        const RECT content = m_ball.GetContentRect();
        const POINT middle = Centre(m_workArea);
        const POINT c = Centre(content);
        ASSERT_TRUE(MoveCursorTo({c.x < middle.x ? middle.x + 200 : middle.x - 200, middle.y}));
    }

    KSmallGlidePad m_ball{nullptr, nullptr};
    RECT m_savedWorkArea{};
    RECT m_workArea{};
};

TEST_F(BallDockingByMouse, DockedAtEachEdgeComesOutOnHoverAndDocksAgain) {
    const LONG midX = (m_workArea.left + m_workArea.right) / 2;
    const LONG midY = (m_workArea.top + m_workArea.bottom) / 2;
    const struct {
        const char* what;
        POINT dropAt;  // the cursor, a few pixels from the edge, carries the ball past it
        int edge;
    } cases[] = {
        {"left", {m_workArea.left + 3, midY}, 0},
        {"top", {midX, m_workArea.top + 3}, 1},
        {"right", {m_workArea.right - 4, midY}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PutContentCentreAt(Centre(m_workArea));
        Drag(c.dropAt);
        LeaveBall();
        ASSERT_TRUE(PumpUntil([&] { return m_ball.IsShrunk(); })) << "docked once the cursor left" << Where();
        EXPECT_EQ(m_ball.EdgeShrinker().GetCurrentEdge(), c.edge);

        ASSERT_TRUE(MoveCursorTo(Centre(m_ball.GetContentRect())));
        ASSERT_TRUE(PumpUntil([&] { return !m_ball.IsShrunk(); })) << "out on hover";
        EXPECT_EQ(DistanceToEdge(c.edge), 14) << "stepped out of the edge";

        LeaveBall();
        ASSERT_TRUE(PumpUntil([&] { return m_ball.IsShrunk(); })) << "docked again";
        EXPECT_EQ(m_ball.EdgeShrinker().GetCurrentEdge(), c.edge);

        // Out again for the next edge.
        m_ball.EdgeShrinker().Restore();
        ASSERT_TRUE(PumpUntil([&] { return !m_ball.IsShrunk(); }));
    }
}

TEST_F(BallDockingByMouse, NeverDocksAtTheTaskbarsEdge) {
    Drag({(m_workArea.left + m_workArea.right) / 2, m_workArea.bottom - 3});
    LeaveBall();
    // The mouse leave runs the dock check as it ends the hover.
    ASSERT_TRUE(PumpUntil([&] { return !m_ball.IsHovered(); }));
    EXPECT_FALSE(m_ball.IsShrunk());
    EXPECT_EQ(m_ball.EdgeShrinker().GetCurrentEdge(), -1);
}

}  // namespace
