// One window of a game or full-screen program, as the suite's detection service lists them, and
// the list's form in a parameter bag: "pid0", "path0", "gid0", "tid0", "dispname0", "type0",
// "visible0", then the same keys with 1, 2 ...
#pragma once

#include "suite/pellix.h"

#include <string>
#include <vector>

namespace rz {

struct GameWindowRecord {
    int pid = 0;
    std::wstring path;
    int gid = 0;
    int tid = 0;
    std::wstring displayName;
    int type = 0;
    int visible = 0;

    bool operator==(const GameWindowRecord&) const = default;
};

// The entries from index 0 up to the first whose pid is missing or 0; empty without a bag. A value
// of another type reads as 0 or empty.
[[nodiscard]] std::vector<GameWindowRecord> ParseGameWindowList(pellix::IParamBag* bag);
// Writes the list under the same keys.
void WriteGameWindowList(pellix::IParamBag* bag, const std::vector<GameWindowRecord>& games);

// The game that "GetGameInfo" reports: the current game when it has a gid and the list holds a
// window of that gid, else the list's first window; null when the list is empty.
[[nodiscard]] const GameWindowRecord* ReportedGame(const GameWindowRecord& current,
                                                   const std::vector<GameWindowRecord>& games);

}  // namespace rz
