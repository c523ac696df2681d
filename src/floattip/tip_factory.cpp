#include "floattip/tip_factory.h"

#include "floattip/tips/k_glidepad_rcmd_tip.h"
#include "floattip/tips/k_push_rcmd_tip.h"
#include "floattip/tips/k_push_tip.h"

namespace {

// One row a tip class, in the order of the product's tip list.
TipFactoryMap BuildTable() {
    TipFactoryMap table;
    table[L"push_msg_tip"] = &KPushTip::CreateInstance;
    table[L"push_msg_rcmd_tip"] = &KPushRcmdTip::CreateInstance;
    table[L"glide_pad_rcmd_tip"] = &KGlidepadRcmdTip::CreateInstance;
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
