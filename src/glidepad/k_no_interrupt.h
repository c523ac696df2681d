// No-interrupt mode: the ball and its pops keep quiet while the user asked for no interruption
// (manual) or the suite's full-screen detection decided so (automatic). Each is a machine-wide
// named event shared by every process of the suite; a few per-action values lie in the registry.
// Nothing is kept here: every operation opens what it needs and closes it again, so any thread may
// call.
#pragma once

#include "common/win.h"

#include <memory>

namespace rz {

inline constexpr wchar_t kManualNoInterruptEvent[] = L"Global\\7BB9524A-D0A6-490b-BCFE-9C04329A0F89-manual";
inline constexpr wchar_t kAutoNoInterruptEvent[] = L"Global\\0CAC304D-8762-42bd-9C9B-A3D6D63EB989-auto";
// HKLM, 32-bit values "action%d".
inline constexpr wchar_t kNoInterruptActionKey[] = L"SOFTWARE\\Halvora\\TAMCommon\\ZorEngine\\NITRPT";

class INoInterrupt {
public:
    virtual ~INoInterrupt() = default;
    // True when the event could be opened.
    virtual int SetManual() = 0;
    // Also ends automatic no-interrupt; always 1.
    virtual int ResetManual() = 0;
    virtual int SetAuto() = 0;
    virtual int ResetAuto() = 0;
    // Manual or automatic no-interrupt is on; a missing event counts as off.
    virtual bool IsNoInterrupt() = 0;
    // True when written.
    virtual bool SetActionFlag(int id) = 0;
    virtual bool ClearActionFlag(int id) = 0;
    // The stored value, or ActionFlagDefault(id) when there is none.
    virtual DWORD GetActionFlag(int id) = 0;
};

class KNoInterrupt final : public INoInterrupt {
public:
    int SetManual() override;
    int ResetManual() override;
    int SetAuto() override;
    int ResetAuto() override;
    bool IsNoInterrupt() override;
    bool SetActionFlag(int id) override;
    bool ClearActionFlag(int id) override;
    DWORD GetActionFlag(int id) override;
};

// What GetActionFlag answers: the stored value, else (nothing stored, or 0xFFFFFFFF) 1 for action
// 100 and 0 for any other.
[[nodiscard]] DWORD ActionFlagValue(int id, bool stored, DWORD value);

// Creates both events once per process, manual reset and not signalled, so that every process of
// the suite in any session and under any account may wait on, set and reset them. They exist as
// long as this module runs.
void CreateNoInterruptEvents();
// A new view of the mode in `holder`, the events made sure of.
void CreateNoInterrupt(std::unique_ptr<INoInterrupt>& holder);

}  // namespace rz
