// Admission of a tip request: in a fixed order of checks it refuses the request, merges it into
// a tip of the same name that is up, or creates the tip and queues it in the table. Every fact it
// needs from the machine, the ball and the pop centre comes through TipAdmissionEnv, so the
// decision runs without windows.
#pragma once

#include "floattip/tip_table.h"
#include "suite/pellix.h"

#include <cstdint>
#include <functional>
#include <string>

// Result codes of "ShowTip".
enum TipAdmitCode : int {
    kTipAdmitted = 0,
    kTipBadRequest = -1,
    kTipSourceDisabled = -2,
    kTipHigherPriorityUp = -3,
    kTipBallOff = -4,
    kTipBigDisplay = -5,
    kTipOfficeOrRepeat = -6,
    kTipNoInterrupt = -7,
    kTipPopCentreRefused = -8,
    kTipPushTimeLimit = -9,
};

// Report reasons of the refusal record.
enum TipRefusalReason : int {
    kRefusedPriority = 1,
    kRefusedNoInterrupt = 4,
    kRefusedBigDisplay = 5,
    kRefusedBallOff = 6,
    kRefusedRepeat = 7,
    kRefusedOffice = 8,
    kRefusedPopCentre = 9,
    kRefusedPushTimeLimit = 11,
    kRefusedNoTip = 12,
    kReportMerged = 13,
    kReportPushAdmitted = 14,
};

inline constexpr int kPushTipType = 41;
inline constexpr int kPushPopId = 24007;
inline constexpr int64_t kPushRefusalHoldSeconds = 180;

// The pop-centre id of a tip name, compared without case; 0 for a name not listed.
[[nodiscard]] int GetPopId(const std::wstring& tipName);

class TipAdmissionEnv {
public:
    virtual ~TipAdmissionEnv() = default;
    virtual int BallShowSetting() = 0;
    virtual int ActivePetId() = 0;
    virtual bool HasExternalMonitor() = 0;
    virtual bool IsOfficeInFront() = 0;
    virtual bool IsNoInterruptSet() = 0;
    virtual bool ShouldPop(int popId) = 0;
    virtual int64_t NowSeconds() = 0;
    virtual DWORD NowTick() = 0;
    virtual POINT CursorPos() = 0;
    // A new empty bag; null without the messaging library.
    virtual pellix::IParamBag* NewBag() = 0;
    // The tip of that factory name, or null.
    virtual IKFloatTip* CreateTip(const std::wstring& name) = 0;
    virtual void ReportRefusal(int tipType, int reason) = 0;
    // One line naming the check that decided.
    virtual void Log(const std::wstring& line) = 0;
};

// What the manager does after an admission.
struct TipAdmitOutcome {
    int code = kTipBadRequest;
    bool created = false;  // a new entry was queued: set the work event, fire "ShowTip", count it
    std::wstring tipName;  // the name the tip was queued under
};

// Runs on the manager's thread. Takes the table's lock where it changes the table.
[[nodiscard]] TipAdmitOutcome AdmitTip(KTipTable& table, pellix::IParamBag* request, TipAdmissionEnv& env);
