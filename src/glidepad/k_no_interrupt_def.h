// What the suite's full-screen and game detection announces over the messaging library, and how a
// listener of the game event or of the no-interrupt notice hears it.
#pragma once

#include "glidepad/game_window_record.h"
#include "suite/pellix.h"

#include <vector>

namespace rz::KNoInterruptDef {

// The detection service's game event; the same name is its named event "a game scene is on".
inline constexpr wchar_t kGameEvent[] = L"Global\\D5B4DE12-FD1E-466c-8C72-BF1F50E2533C";

class KGameNotify {
public:
    virtual ~KGameNotify() = default;
    // `gameMode` is non-zero when a game starts, 0 when it ends.
    virtual void OnGameNotify(int gameMode, const std::vector<GameWindowRecord>& games) = 0;

    // The event's handler: "game_mode" (0 when missing) and the game window list of the bag.
    // Without a bag nothing happens.
    int32_t OnIpcEvent(const wchar_t* event, pellix::IParamBag* params, int32_t flags);
};

// The detection service's no-interrupt notice.
inline constexpr wchar_t kNoInterruptNotice[] = L"noint{3EEED691-8FDE-44b5-9C00-A6C9FF104D56}";

class KNoInterruptNotify {
public:
    virtual ~KNoInterruptNotify() = default;
    virtual void OnNoInterruptNotify(int noint, int fullscreen, int playgame,
                                     const std::vector<GameWindowRecord>& windows) = 0;

    // The notice's handler: "noint", "fullscreen", "playgame" (0 when missing) and the window list
    // of the bag. Without a bag nothing happens.
    int32_t OnIpcEvent(const wchar_t* event, pellix::IParamBag* params, int32_t flags);
};

}  // namespace rz::KNoInterruptDef
