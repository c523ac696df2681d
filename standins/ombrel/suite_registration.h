// The suite's install folder in the registry ("ProgramPath"), where the module and the suite's
// libraries look for one another. The host names its own folder there on its first start.
#pragma once

#include <string>

namespace ombrel {

// Registers `hostFolder` when no folder, or an empty one, is registered; an installed suite keeps
// its own. False when the registry could not be written.
bool RegisterSuiteFolder(const std::wstring& hostFolder);

}  // namespace ombrel
