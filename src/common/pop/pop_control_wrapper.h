// The pop-control library loaded into the module: asks whether a named pop of a category may
// show and reports shows and closes to it. Without the library every question is answered "yes".
#pragma once

#include "common/handle.h"

#include "suite/dunmarel.h"

#include <optional>
#include <string>

// Why the library is not there.
enum PopControlError : int {
    kPopControlLoaded = 0,
    kPopControlBadPath = 2,
    kPopControlNotLoaded = 3,
    kPopControlNoExport = 4,
    kPopControlNoInterface = 5,
};

// The path a library name stands for: a name without a drive lies below `baseFolder`, slashes
// become backslashes and "." and ".." parts are resolved (at most 100 levels up); a name with a
// drive is taken as it is. Nothing when the name climbs above the drive.
[[nodiscard]] std::optional<std::wstring> ResolveLibraryPath(const std::wstring& baseFolder, const std::wstring& name);

template <typename Interface>
class KDll;

template <>
class KDll<dunmarel::IPopControl> {
public:
    // Loads `name` as ResolveLibraryPath finds it below `baseFolder`.
    KDll(const std::wstring& baseFolder, const std::wstring& name);
    KDll(const KDll&) = delete;
    KDll& operator=(const KDll&) = delete;

    [[nodiscard]] dunmarel::IPopControl* Interface() const { return m_interface; }
    [[nodiscard]] HMODULE Module() const { return m_module.get(); }
    [[nodiscard]] int Error() const { return m_error; }

    // Each answers 1 without the library.
    int NotifyShow(int category, const wchar_t* popName);
    int NotifyClose(int reason, int category, const wchar_t* popName);
    int NotifyMemTip(int category, const wchar_t* popName);
    int IsPopCanShow(int category, const wchar_t* popName, int& value);

private:
    rz::UniqueModule m_module;
    dunmarel::IPopControl* m_interface = nullptr;
    int m_error = kPopControlLoaded;
};

// The process-wide pop-control library, "Dunmarel.dll" beside the host executable.
class KPopControlWrapper {
public:
    static KDll<dunmarel::IPopControl>& Instance();
};

// Categories of the pop-control library and the pops asked for under them.
inline constexpr int kPopCategoryMemory = 300;
inline constexpr int kPopCategoryPush = 302;
inline constexpr int kPopCategoryBallRecommendation = 303;
