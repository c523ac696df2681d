#include "floattip/tip_factory.h"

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

#include <new>

namespace {

template <typename Tip>
IKFloatTip* Make() {
    return new (std::nothrow) Tip();
}

// One row a tip class, in the order of the product's tip list.
TipFactoryMap BuildTable() {
    TipFactoryMap table;
    table.emplace(kMemTipPopName, &Make<KSpeedUpMemTip>);
    table.emplace(L"speedup_release_mem_tip", &Make<KSpeedUpReleaseMemTip>);
    table.emplace(kStartupTrashWarningTipName, &Make<KStartupTrashWarningTip>);
    table.emplace(kNetworkSpeedTipName, &Make<KNetworkSpeedTip>);
    table.emplace(KOlympicModeTip::kName, &Make<KOlympicModeTip>);
    table.emplace(KNewStyleWarnTip::kName, &Make<KNewStyleWarnTip>);
    table.emplace(KAutoChangeSkinTip::kName, &Make<KAutoChangeSkinTip>);
    table.emplace(kHighCpuProcessTipName, &Make<KHighCpuProcessTip>);
    table.emplace(L"auto_speed_tip", &Make<KAutoSpeedTip>);
    table.emplace(L"virtual_assist_tip", &Make<KVirtualAssistRcmdTip>);
    table.emplace(L"velm_girl_tip", &Make<KVelmGirlRcmdTip>);
    table.emplace(L"push_msg_tip", &Make<KPushTip>);
    table.emplace(L"push_msg_rcmd_tip", &Make<KPushRcmdTip>);
    table.emplace(L"glide_pad_rcmd_tip", &Make<KGlidepadRcmdTip>);
    return table;
}

}  // namespace

const TipFactoryMap& TipFactoryTable() {
    static const TipFactoryMap table = BuildTable();
    return table;
}

IKFloatTip* CreateTipByName(const std::wstring& name) {
    const TipFactoryMap& table = TipFactoryTable();
    const auto row = table.find(name);
    return row != table.end() && row->second ? row->second() : nullptr;
}
