#include "floattip/tip_factory.h"

namespace {

// One row a tip class, in the order of the product's tip list.
TipFactoryMap BuildTable() { return TipFactoryMap{}; }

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
