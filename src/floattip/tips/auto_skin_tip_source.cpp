/*
 * Holds one atomic, unowned pointer, so setting and reading it need no lock.
 */
#include "floattip/tips/auto_skin_tip_source.h"

#include <atomic>

namespace {

std::atomic<IAutoSkinTipSource*> g_source = nullptr;

}  // namespace

void SetAutoSkinTipSource(IAutoSkinTipSource* source) { g_source = source; }

IAutoSkinTipSource* AutoSkinTipSource() { return g_source; }
