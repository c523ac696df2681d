#include "floattip/tip_admission.h"

#include "common/text.h"

#include <memory>

namespace {

constexpr DWORD kDefaultPetId = 990001;
constexpr wchar_t kMemBigTipName[] = L"speedup_mem_big_tip";
constexpr wchar_t kMemTipName[] = L"seppdup_mem_tip";
constexpr wchar_t kAutoHideTipName[] = L"tip_when_autohide";

struct BagRelease {
    void operator()(pellix::IParamBag* bag) const {
        if (bag) bag->Release();
    }
};
using OwnedBag = std::unique_ptr<pellix::IParamBag, BagRelease>;

// A new bag holding the serialised text; null when the library is missing or the text is malformed.
OwnedBag ParseBag(TipAdmissionEnv& env, const wchar_t* text) {
    OwnedBag bag(env.NewBag());
    if (!bag || bag->Parse(text ? text : L"") != 0) return nullptr;
    return bag;
}

TipAdmitOutcome Refuse(TipAdmissionEnv& env, int code, int tipType, int reason, const wchar_t* check) {
    if (reason != 0) env.ReportRefusal(tipType, reason);
    env.Log(rz::Format(L"tip refused by %s: %d", check, code));
    return TipAdmitOutcome{code, false, {}};
}

}  // namespace

int GetPopId(const std::wstring& tipName) {
    static const struct {
        const wchar_t* name;
        int id;
    } kPopIds[] = {
        {L"speedup_release_mem_tip", 24002},   {L"seppdup_mem_tip", 24003},   {L"push_msg_tip", kPushPopId},
        {L"startup_trash_warning_tip", 24008}, {L"network_speed_tip", 24009}, {L"glide_pad_rcmd_tip", 24019},
        {L"push_msg_rcmd_tip", 24020},
    };
    const std::wstring lower = rz::LowerCase(tipName);
    for (const auto& row : kPopIds)
        if (lower == row.name) return row.id;
    return 0;
}

TipAdmitOutcome AdmitTip(KTipTable& table, pellix::IParamBag* request, TipAdmissionEnv& env) {
    if (!request) return TipAdmitOutcome{};
    std::wstring name = request->GetString(L"tipname", L"");
    const int key = request->GetInt(L"key", 0);
    const int reason = request->GetInt(L"reason", 0);
    OwnedBag param = ParseBag(env, request->GetString(L"param", L""));
    OwnedBag config = ParseBag(env, request->GetString(L"config", L""));
    if (!param || !config) {
        env.Log(L"tip refused: a bag is missing or malformed");
        return TipAdmitOutcome{};
    }
    const bool activeTrigger = param->GetInt(L"activetrigger", 0) != 0;
    const int tipType = config->GetInt(L"tiptype", 0);
    const int ignoredSource = config->GetInt(L"ignore_disbale_source", -1);
    const int timeout = config->GetInt(L"timeout", 0);
    const intptr_t parent = config->GetInt(L"parent", 0);
    const bool upParent = config->GetInt(L"upparent", 0) != 0;

    if (env.BallShowSetting() == 0 || env.ActivePetId() != static_cast<int>(kDefaultPetId))
        return Refuse(env, kTipBallOff, tipType, kRefusedBallOff, L"ball off or pet");

    const int popId = GetPopId(name);
    const int64_t now = env.NowSeconds();
    if (popId == kPushPopId) {
        const int64_t since = now - table.LastPushRefusal();
        if (since < 0 || since < kPushRefusalHoldSeconds)
            return Refuse(env, kTipPushTimeLimit, tipType, kRefusedPushTimeLimit, L"push time limit");
    }

    if (!activeTrigger) {
        if (env.HasExternalMonitor()) return Refuse(env, kTipBigDisplay, tipType, kRefusedBigDisplay, L"big display");
        if (env.IsOfficeInFront()) return Refuse(env, kTipOfficeOrRepeat, tipType, kRefusedOffice, L"office");
        if (tipType != kPushTipType) {
            bool allowed = true;
            int disabledReason = 0;
            {
                auto hold = table.Hold();
                allowed = table.CheckShowTip(ignoredSource);
                disabledReason = table.DisabledReason();
            }
            if (!allowed) return Refuse(env, kTipSourceDisabled, tipType, disabledReason, L"disabled source");
            if (env.IsNoInterruptSet())
                return Refuse(env, kTipNoInterrupt, tipType, kRefusedNoInterrupt, L"no-interrupt event");
        }
    }

    if (name == kMemBigTipName) name = kMemTipName;

    if (popId != 0) {
        if (!env.ShouldPop(popId)) {
            if (popId == kPushPopId) table.LastPushRefusal() = now;
            return Refuse(env, kTipPopCentreRefused, tipType, kRefusedPopCentre, L"pop centre");
        }
        if (popId == kPushPopId) table.LastPushRefusal() = 0;
    }

    IKFloatTip* merged = nullptr;
    {
        auto hold = table.Hold();
        if (TipEntry* live = table.FindLive(name)) {
            live->keys.push_back(key);
            live->showTick = env.NowTick();
            live->timeout = timeout;
            merged = live->tip;
        }
    }
    if (merged) {
        merged->SetParam(param.release());
        merged->SetConfig(config.release());
        env.ReportRefusal(tipType, kReportMerged);
        env.Log(L"tip merged into the one that is up: " + name);
        return TipAdmitOutcome{kTipAdmitted, false, name};
    }

    if (name != kAutoHideTipName && table.RepeatedTooSoon(name, env.NowTick(), activeTrigger))
        return Refuse(env, kTipOfficeOrRepeat, tipType, kRefusedRepeat, L"repeat within 10 s");

    IKFloatTip* tip = env.CreateTip(name);
    if (!tip) return Refuse(env, kTipBadRequest, tipType, kRefusedNoTip, L"factory");
    tip->SetParam(param.release());
    tip->SetConfig(config.release());

    const int priority = tip->GetPriority();
    {
        auto hold = table.Hold();
        if (static_cast<uint32_t>(priority) < table.GetMinAdmitPriority()) {
            hold.unlock();
            tip->Destroy();
            return Refuse(env, kTipHigherPriorityUp, tipType, kRefusedPriority, L"priority");
        }
        // The parent is only compared with the tips of the table, never followed.
        auto* parentTip = reinterpret_cast<IKFloatTip*>(parent);
        TipEntry* parentEntry = parent != 0 ? table.FindEntryByTip(parentTip) : nullptr;
        if (parentEntry) parentEntry->children.insert(tip);
        table.CloseLowerPriority(parent != 0 ? parentTip : nullptr, priority, reason);
        TipEntry entry;
        entry.tip = tip;
        entry.showTick = env.NowTick();
        entry.timeout = timeout;
        entry.cursor = env.CursorPos();
        entry.keys.push_back(key);
        if (upParent && parentEntry) {
            parentEntry->showTick = entry.showTick;
            parentEntry->timeout = entry.timeout;
        }
        table.Insert(name, std::move(entry));
    }
    if (popId == kPushPopId) env.ReportRefusal(tipType, kReportPushAdmitted);
    env.Log(L"tip admitted: " + name);
    return TipAdmitOutcome{kTipAdmitted, true, name};
}
