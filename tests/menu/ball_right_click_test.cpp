// A right click on the ball opens its menu at the cursor, owned by the ball's window; a second
// right click while it is open replaces it with a fresh one at the next window timer tick.
#include "common/module_path.h"
#include "glidepad/menu/menu_placement.h"
#include "glidepad/small_glide_pad.h"
#include "lmui/lm_res_manager.h"
#include "lmui/lm_resource_ids.h"
#include "lmui/lm_skin_table.h"
#include "lmui/lm_string.h"
#include "lmui/lm_style_pool.h"
#include "scripthost/xr_engine_api.h"
#include "support/page_pump.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

using rz::test::PumpUntil;

namespace {

constexpr char kPage[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"200\">"
    "<circle cx=\"150\" cy=\"100\" r=\"30\" fill=\"#3BA0F2\"/></svg>";

// The ball with a page of its own.
class PlainBall : public KSmallGlidePad {
public:
    PlainBall() : KSmallGlidePad(nullptr, nullptr) {}
    int OnLoadRes(XrPage* page, const wchar_t* url, IXrResSink* sink) override {
        if (std::wstring_view(url) != L"res:///smallfloatwndmain2_60.svg") return KXrWin::OnLoadRes(page, url, sink);
        sink->Write(kPage, sizeof(kPage) - 1);
        return 0;
    }
};

}  // namespace

TEST(BallMenu, ARightClickOpensTheMenuWhereItWasMade) {
    ASSERT_NE(::LoadLibraryW((rz::test::SuiteFolder() + L"pellix.dll").c_str()), nullptr);
    ASSERT_TRUE(rz::LoadXrEngine());
    rz::KXrEngineApi::Instance().XrInitThread();
    LmResManager& loader = LmResManager::Instance();
    loader.ClearFolders();
    loader.AddFolder(rz::GetModuleDir(nullptr) + L"fixtures");
    ASSERT_TRUE(LmSkinTable::Instance().Reload());
    ASSERT_TRUE(LmStylePool::Instance().Reload());
    std::vector<LmResBuffer> strings;
    ASSERT_TRUE(loader.LoadXmlAll(lm::kStringsXml, strings));
    for (const LmResBuffer& copy : strings) LmString::Instance().LoadFromXml(copy.c_str());

    PlainBall ball;
    ASSERT_EQ(ball.CreateBallWindow(), 0);
    ASSERT_TRUE(PumpUntil([&] { return ball.IsPageReady(); }));
    HWND window = ball.GetHwnd();
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
    RECT r{};
    ::GetWindowRect(window, &r);
    const POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // The cursor has moved on by the time the ball reads the click, as it may on a busy machine
    // (and a menu opened under the click that follows would take that click for itself).
    ::SetCursorPos(4, 4);
    ::SendMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x - r.left, at.y - r.top));
    HWND menu = ball.GetMenuWindow();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(::IsWindowVisible(menu));
    EXPECT_EQ(::GetWindow(menu, GW_OWNER), window);
    RECT m{};
    ::GetWindowRect(menu, &m);
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const POINT origin = menu::MenuOrigin(m.bottom - m.top, at, work);
    EXPECT_EQ(m.left, origin.x);
    EXPECT_EQ(m.top, origin.y);

    // A second right click leaves this menu to the next window timer tick, which replaces it.
    ::SendMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x - r.left, at.y - r.top));
    EXPECT_EQ(ball.GetMenuWindow(), menu) << "one menu at a time";
    EXPECT_TRUE(ball.IsMenuPending());
    ASSERT_TRUE(PumpUntil([&] { return ball.GetMenuWindow() != menu && ball.GetMenuWindow() != nullptr; }));
    EXPECT_FALSE(::IsWindow(menu));
    EXPECT_FALSE(ball.IsMenuPending());
    menu = ball.GetMenuWindow();
    EXPECT_TRUE(::IsWindowVisible(menu));
    ::PostMessageW(menu, KMainWndMenu::kMsgClose, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return ball.GetMenuWindow() == nullptr; }));

    ball.ShowWindow(FALSE);
    ball.Uninit();
    ball.Destroy();
    ball.StopHardwareSampler();
}
