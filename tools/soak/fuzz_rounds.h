// The readers of outside data, each as a round of the fuzz soak: where its valid samples come from,
// how its format nests, and how one input is fed to the real reader.
#pragma once

#include "fuzz_mutate.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace soak {

struct Folders {
    std::filesystem::path root;     // the source tree: data/, res/ and the test fixtures
    std::filesystem::path suite;    // the built suite: the packed skins
    std::filesystem::path scratch;  // this process's own folder for files that readers open
};

struct Round {
    const char* name;
    std::vector<std::string> (*samples)(const Folders& folders);
    FormatHints hints;
    // Feeds one input; true when the reader accepted it. A wrong answer (a reread that differs, a
    // file written outside its folder) is put in `fault`.
    bool (*feed)(const std::string& input, const Folders& folders, std::string& fault);
};

[[nodiscard]] const std::vector<Round>& Rounds();

// Made once before the first page round: the drawing library and the page window class.
void PreparePages();

}  // namespace soak
