// Every name that a tip request may carry makes its own class, with its default rank.
#include "floattip/tip_factory.h"
#include "common/pellix/k_pellix_params.h"
#include "common/text.h"
#include "floattip/tips/k_auto_change_skin_tip.h"
#include "floattip/tips/k_auto_speed_tip.h"
#include "floattip/tips/k_glidepad_rcmd_tip.h"
#include "floattip/tips/k_high_cpu_process_tip.h"
#include "floattip/tips/k_network_speed_tip.h"
#include "floattip/tips/k_new_style_warn_tip.h"
#include "floattip/tips/k_olympic_mode_tip.h"
#include "floattip/tips/k_push_rcmd_tip.h"
#include "floattip/tips/k_push_tip.h"
#include "floattip/tips/k_speed_up_mem_tip.h"
#include "floattip/tips/k_speed_up_release_mem_tip.h"
#include "floattip/tips/k_startup_trash_warning_tip.h"
#include "floattip/tips/k_velm_girl_rcmd_tip.h"
#include "floattip/tips/k_virtual_assist_rcmd_tip.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

template <typename Tip>
bool Is(IKFloatTip* tip) {
    return dynamic_cast<Tip*>(tip) != nullptr;
}

TEST(TipFactory, EachNameMakesItsClassWithItsDefaultPriority) {
    // -1 ranks above every other priority.
    const struct {
        const wchar_t* name;
        std::function<bool(IKFloatTip*)> isClass;
        int priority;
    } rows[] = {
        {L"push_msg_tip", Is<KPushTip>, 52},
        {L"seppdup_mem_tip", Is<KSpeedUpMemTip>, 5},
        {L"speedup_release_mem_tip", Is<KSpeedUpReleaseMemTip>, 8},
        {L"olympic_tip", Is<KOlympicModeTip>, 53},
        {L"newstyle_tip", Is<KNewStyleWarnTip>, 53},
        {L"autochangeskin_tip", Is<KAutoChangeSkinTip>, 63},
        {L"startup_trash_warning_tip", Is<KStartupTrashWarningTip>, -1},
        {L"network_speed_tip", Is<KNetworkSpeedTip>, -1},
        {L"high_cpu_process_tip", Is<KHighCpuProcessTip>, 12},
        {L"auto_speed_tip", Is<KAutoSpeedTip>, 34},
        {L"virtual_assist_tip", Is<KVirtualAssistRcmdTip>, 64},
        {L"velm_girl_tip", Is<KVelmGirlRcmdTip>, 65},
        {L"push_msg_rcmd_tip", Is<KPushRcmdTip>, 32},
        {L"glide_pad_rcmd_tip", Is<KGlidepadRcmdTip>, -1},
    };
    std::set<std::wstring> names;
    for (const auto& row : rows) {
        const std::string what = rz::WideToUtf8(row.name);
        names.insert(row.name);
        IKFloatTip* tip = CreateTipByName(row.name);
        ASSERT_NE(tip, nullptr) << what;
        EXPECT_TRUE(row.isClass(tip)) << what;
        EXPECT_STREQ(tip->GetNameW(), row.name) << what;
        // A request's config without "priority" leaves the class's own; the tip keeps the bag.
        pellix::IParamBag* config = CreatePellixParamBag();
        ASSERT_NE(config, nullptr) << "the messaging library is beside the test program";
        config->SetInt(L"timeout", 10);
        tip->SetConfig(config);
        EXPECT_EQ(tip->GetPriority(), row.priority) << what;
        IKFloatTip* second = CreateTipByName(row.name);
        EXPECT_NE(second, tip) << what << ": each request gets a tip of its own";
        if (second) second->Destroy();
        tip->Destroy();
    }
    std::set<std::wstring> table;
    for (const auto& [name, creator] : TipFactoryTable()) table.insert(name);
    EXPECT_EQ(table, names) << "the table holds exactly these rows";
}

TEST(TipFactory, KnowsNoOtherSpellingOfAName) {
    // The big-memory request is renamed before it comes here.
    for (const wchar_t* name : {L"speedup_mem_big_tip", L"Push_Msg_Tip", L"push_msg_tip ", L""})
        EXPECT_EQ(CreateTipByName(name), nullptr) << rz::WideToUtf8(name);
}

}  // namespace
