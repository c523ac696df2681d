// Every tip that a request may name: its class answers the name, stands on the window base with
// its own page, and ranks with its own default priority until the request's config says otherwise.
#include "floattip/tip_factory.h"
#include "common/pellix/k_pellix_params.h"
#include "common/text.h"
#include "floattip/k_glide_pad_base.h"

#include <gtest/gtest.h>

namespace {

TEST(TipFactory, MakesEveryTipWithItsPageAndPriority) {
    const struct {
        const wchar_t* name;
        const wchar_t* page;
        int priority;
    } rows[] = {
        {L"push_msg_tip", L"", 52},
        {L"seppdup_mem_tip", L"res:///speed_up_mem_tip_main.svg", 5},
        {L"speedup_release_mem_tip", L"res:///memory_warning_main.svg", 8},
        {L"olympic_tip", L"res:///olympic_mode_tip.svg", 53},
        {L"newstyle_tip", L"res:///newstyle_warn_tip.svg", 53},
        {L"autochangeskin_tip", L"res:///autochangeskin_tip_main.svg", 63},
        {L"startup_trash_warning_tip", L"res:///startup_trash_main.svg", -1},
        {L"network_speed_tip", L"res:///network_speed_main.svg", -1},
        {L"high_cpu_process_tip", L"res:///high_cpu_process_main.svg", 12},
        {L"auto_speed_tip", L"res:///auto_speed_tip_main.svg", 34},
        {L"virtual_assist_tip", L"res:///virtual_assist_rcmd_tip_main.svg", 64},
        {L"velm_girl_tip", L"res:///velm_girl_rcmd_tip_main.svg", 65},
        {L"push_msg_rcmd_tip", L"", 32},
        {L"glide_pad_rcmd_tip", L"", -1},
    };
    EXPECT_EQ(TipFactoryTable().size(), std::size(rows));
    for (const auto& row : rows) {
        const std::string what = rz::WideToUtf8(row.name);
        IKFloatTip* tip = CreateTipByName(row.name);
        ASSERT_NE(tip, nullptr) << what;
        EXPECT_STREQ(tip->GetNameW(), row.name) << what;
        auto* window = dynamic_cast<KGlidePadBase*>(tip);
        ASSERT_NE(window, nullptr) << what;
        EXPECT_EQ(window->Page(), row.page) << what;
        tip->SetConfig(CreatePellixParamBag());
        EXPECT_EQ(tip->GetPriority(), row.priority) << what;
        tip->Destroy();
    }
}

TEST(TipFactory, FindsOnlyTheExactName) {
    for (const wchar_t* name : {L"Network_Speed_Tip", L"speedup_mem_big_tip", L"", L"network_speed_tip "})
        EXPECT_EQ(CreateTipByName(name), nullptr) << rz::WideToUtf8(name);
}

}  // namespace
