// GDI+ through the one Windows header. Its headers want min and max in scope, which NOMINMAX removes.
#pragma once

#include "common/win.h"

#include <algorithm>

namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>
