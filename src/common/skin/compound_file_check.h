// A look at the structure of a compound file before the platform's reader opens it. That reader
// follows sector chains and the directory's sibling tree as the file states them, so a damaged or
// hostile package whose chain or tree loops back on itself would keep it busy for ever.
#pragma once

#include <string_view>

namespace rz {

// True when `bytes` hold a compound file (version 3 or 4) whose allocation tables, every chain they
// hold (the table's own extension, the directory, the small-stream table, the small-stream store and
// every stream's data) and the directory's tree each end within the file without visiting anything
// twice.
[[nodiscard]] bool CompoundFileLooksSound(std::string_view bytes);

}  // namespace rz
