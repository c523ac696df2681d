#include "common/pellix/k_pellix_params.h"
#include "common/pop/common_pop_history.h"
#include "common/pop/push_group_pop_control.h"
#include "common/reg_key.h"
#include "common/tip_support.h"
#include "floattip/tips/k_glidepad_rcmd_tip.h"
#include "scripthost/xr_engine_api.h"
#include "support/page_click.h"
#include "support/page_pump.h"
#include "support/page_shot.h"
#include "support/registry_scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

struct TipEnd {
    void operator()(IKFloatTip* tip) const { tip->Destroy(); }
};
using RcmdTip = std::unique_ptr<KGlidepadRcmdTip, TipEnd>;

RcmdTip NewTip(const std::wstring& svgpath, int groupId) {
    RcmdTip tip(new KGlidepadRcmdTip);
    pellix::IParamBag* bag = CreatePellixParamBag();
    bag->SetString(L"svgpath", svgpath.c_str());
    bag->SetString(L"rcmdname", L"skins");
    bag->SetInt(L"groupid", groupId);
    tip->SetParam(bag);
    return tip;
}

int UniqueGroup(int base) { return static_cast<int>(::GetTickCount() % 100000) + base; }

using rz::test::Click;

// The pages lie below the test program's folder, as the pushed pages lie below the host's.
class GlidepadRcmdTip : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(rz::LoadXrEngine()) << "the engine is beside the test program";
        rz::KXrEngineApi::Instance().XrInitThread();
    }
    RcmdTip OpenShown(const wchar_t* page, int groupId) {
        RcmdTip tip = NewTip(page, groupId);
        EXPECT_EQ(tip->Create(nullptr), 0);
        EXPECT_TRUE(tip->IsDragHeld());
        EXPECT_TRUE(rz::test::PumpUntil([&] { return tip->IsPageReady(); }));
        EXPECT_EQ(tip->Show(0, 0, 1), 0);
        return tip;
    }
};

}  // namespace

TEST_F(GlidepadRcmdTip, DoNotRemindRecordsTheGroupAndStampsTheQuietTime) {
    rz::test::RegistryScratch registry;
    registry.CreateKey(HKEY_LOCAL_MACHINE, kRcmdQuietKey);
    registry.Remove(HKEY_LOCAL_MACHINE, kRcmdQuietKey, kRcmdQuietValue);
    registry.AdoptValue(HKEY_LOCAL_MACHINE, kRcmdQuietKey, kRcmdQuietValue);
    const int group = UniqueGroup(400000);
    RcmdTip tip = OpenShown(L"fixtures\\203.svg", group);
    EXPECT_TRUE(tip->IsShown());
    EXPECT_FALSE(tip->IsDragHeld()) << "the page is up: the tip may be dragged";
    EXPECT_TRUE(PushGroupPopControl::Get(203).IsPopped(group));
    {
        CommonPopHistory history;
        ASSERT_TRUE(history.Open(L"NewFuncGlidepadRcmdTip"));
        EXPECT_TRUE(history.Contains(group));
    }
    if (rz::test::PageShotsWanted()) {
        // The card fades in once the window has laid it out.
        (void)rz::test::PumpUntil([] { return false; }, 400);
        rz::test::SavePageShot(tip->GetPage(), 400, 120, L"glidepad_rcmd");
    }

    const auto before =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // "Do not remind soon", at the card's bottom left, right of the tail.
    Click(tip->GetHwnd(), 8 + 40, 6 + 76);
    ASSERT_TRUE(rz::test::PumpUntil([&] { return tip->GetState() == kTipClosed; }));
    rz::KRegKey key;
    ASSERT_TRUE(key.OpenExisting(HKEY_LOCAL_MACHINE, kRcmdQuietKey, KEY_READ));
    uint64_t stamp = 0;
    ASSERT_TRUE(rz::ReadRegQword(key.Get(), kRcmdQuietValue, stamp));
    EXPECT_GE(stamp, static_cast<uint64_t>(before));
    EXPECT_LT(stamp, static_cast<uint64_t>(before) + 60'000);
}

TEST_F(GlidepadRcmdTip, AForcedCloseEndsATipWhosePageNeverAnswers) {
    RcmdTip tip = OpenShown(L"fixtures\\silent_tip_page.svg", UniqueGroup(500000));
    tip->RequestClose(kCloseReasonTimeout);
    EXPECT_EQ(tip->Close(), 0);
    EXPECT_EQ(tip->Close(), 0) << "a second close does nothing";
    EXPECT_EQ(tip->GetState(), kTipShown);
    tip->RequestClose(kCloseReasonOther);
    EXPECT_EQ(tip->Close(), 0);
    EXPECT_EQ(tip->GetState(), kTipClosed);
}

TEST_F(GlidepadRcmdTip, ADamagedPageEndsTheTipUnseenAndLeavesTheHistory) {
    const int group = UniqueGroup(800000);
    RcmdTip tip = NewTip(L"fixtures\\damaged_rcmd_page.svg", group);
    ASSERT_EQ(tip->Create(nullptr), 0);
    EXPECT_EQ(tip->Show(0, 0, 1), 0);
    ASSERT_TRUE(rz::test::PumpUntil([&] { return tip->GetState() == kTipClosed; }));
    EXPECT_FALSE(::IsWindowVisible(tip->GetHwnd()));
    EXPECT_FALSE(PushGroupPopControl::Get(203).IsPopped(group));
}

TEST_F(GlidepadRcmdTip, APageOutsideTheHostsFolderMakesNoWindow) {
    for (const std::wstring page : {L"..\\fixtures\\203.svg", L"C:\\windows\\203.svg", L"fixtures\\missing.svg"}) {
        const int group = UniqueGroup(600000);
        RcmdTip tip = NewTip(page, group);
        EXPECT_LT(tip->Create(nullptr), 0);
        EXPECT_EQ(tip->GetState(), kTipClosed);
        EXPECT_EQ(tip->GetHwnd(), nullptr);
        EXPECT_FALSE(PushGroupPopControl::Get(203).IsPopped(group));
    }
}
