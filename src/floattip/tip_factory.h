// Turns the name of a tip request into a new tip: a table from tip name (exact, case-sensitive)
// to the creator of its class, built once on first use.
#pragma once

#include "floattip/ik_float_tip.h"

#include <map>
#include <string>

using TipCreator = IKFloatTip* (*)();
using TipFactoryMap = std::map<std::wstring, TipCreator>;

[[nodiscard]] const TipFactoryMap& TipFactoryTable();
// A new tip of that name; null when there is no row or its creator made none. The caller owns it.
[[nodiscard]] IKFloatTip* CreateTipByName(const std::wstring& name);
