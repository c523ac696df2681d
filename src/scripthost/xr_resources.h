// The addresses the module serves to the engine: "res:///name.ext" from this module's "XRRES"
// resources, "vl:///folder\file" from the suite's install folder.
#pragma once

#include "common/win.h"
#include "suite/sorvane.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rz {

// The resource name of a "res:///" address: the text after the scheme up to the last ".";
// empty when the address has no extension.
[[nodiscard]] std::wstring XrResourceName(std::wstring_view url);
// The bytes of resource `name` of type "XRRES" in `module` (names compare without case);
// nothing when it is missing or empty.
[[nodiscard]] std::optional<std::vector<uint8_t>> CopyXrResource(HMODULE module, std::wstring_view name);
// The file of a "vl:///" address below `installDir`; nothing when the address would leave that
// folder or the folder is unknown.
[[nodiscard]] std::optional<std::wstring> XrFilePathFromUrl(std::wstring_view installDir, std::wstring_view url);

// Each answers 0 when it handed the bytes to the sink, -1 otherwise.
int OnLoadResFromModule(HMODULE module, std::wstring_view url, IXrResSink* sink);
int OnLoadResFromFile(std::wstring_view installDir, std::wstring_view url, IXrResSink* sink);
int ReadFileForEngine(const std::wstring& path, IXrResSink* sink);

// The module that holds this code: its resources are the pages.
[[nodiscard]] HMODULE ThisModuleHandle();

}  // namespace rz
