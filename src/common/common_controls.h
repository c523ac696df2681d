// The common controls, loaded when a window first needs them rather than with the module: the
// ball comes up without them, and their load is a good part of the module's own start.
#pragma once

namespace rz {

// Loads comctl32.dll from the system folder and registers the standard common-control window
// classes (tooltips among them), once; false when the library is missing or refuses. The library
// stays loaded: its classes must outlive every window made from them.
bool InitCommonControlClasses();

}  // namespace rz
