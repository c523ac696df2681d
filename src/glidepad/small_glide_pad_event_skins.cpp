// The ball's event skins: olympic mode's requests, the automatic skin-change tip it offers, and
// what it does with the user's choice in the tips it asked for.
#include "common/glidepad_settings.h"
#include "common/module_log.h"
#include "common/nolvet/pop_control_client.h"
#include "common/pellix/k_pellix_params.h"
#include "common/reg_key.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "common/tip_settings.h"
#include "floattip/k_float_tip_mgr.h"
#include "glidepad/ball_messages.h"
#include "glidepad/ball_usage_reports.h"
#include "glidepad/event_skin_rules.h"
#include "glidepad/k_no_interrupt.h"
#include "glidepad/skin/auto_skin_changer.h"
#include "glidepad/skin/olympic_config.h"
#include "glidepad/small_glide_pad.h"

#include <optional>

namespace {

constexpr wchar_t kOlympicTip[] = L"olympic_tip";
constexpr wchar_t kAutoSkinTip[] = L"autochangeskin_tip";
constexpr wchar_t kNewStyleTip[] = L"newstyle_tip";
constexpr int kAutoSkinTipType = 13;
constexpr wchar_t kNotificationKey[] = L"SOFTWARE\\Halvora\\Antivirus\\cfg";

bool IsPushTipShowing() {
    KFloatTipMgr& tips = KFloatTipMgr::Instance();
    return tips.IsTipShowing(L"push_msg_tip") || tips.IsTipShowing(L"push_msg_rcmd_tip");
}

// Asks the pop control for `name` with the ball's notify object and `shrinkDir` in the request's
// config and param, then `values`; true when it may show.
template <typename Values>
bool AskForTip(const wchar_t* name, ITipActionNotify* notify, std::optional<int> shrinkDir, Values values) {
    // A client that is not valid counts as a refusal, the same as an Ask() other than 0.
    KPopControlClient client;
    if (!client.IsValid()) return false;
    client.SetPopName(name);
    KPellixParams bag;
    rz::PutActionNotify(bag.Bag(), notify);
    // Without a direction the request carries no shrink_dir at all, rather than a made-up edge.
    if (shrinkDir && bag.Bag()) bag.Bag()->SetInt(L"shrink_dir", *shrinkDir);
    client.MergeBag(bag.Bag());
    // Runs after the merge and before Ask, so the caller's settings are part of the request.
    values(client);
    return client.Ask() == 0;
}

bool NotificationsAllowed() {
    rz::KRegKey key;
    DWORD value = 1;
    // Only a stored 0 forbids notifications; a missing key or value allows them. KEY_WOW64_32KEY
    // selects the 32-bit registry view whatever the process's own width.
    if (key.OpenExisting(HKEY_LOCAL_MACHINE, kNotificationKey, KEY_READ | KEY_WOW64_32KEY))
        if (!key.QueryDWORD(L"receive_function_notification", value)) value = 1;
    return value != 0;
}

}  // namespace

// The links, the cleared stop flag and the observer are all in place before Start, so that a
// request the mode makes at once finds the ball ready.
void KSmallGlidePad::StartEventSkins() {
    rz::SetBallTipActionNotify(&m_tipActionLink);
    SetAutoSkinTipSource(&m_autoSkinTipLink);
    m_olympicStopping = false;
    m_olympicMode.SetObserver(&m_olympicLink);
    m_olympicMode.Start();
}

// The flag goes up first, so a request that still arrives while the mode stops changes no skin.
// The observer is removed only after Stop.
void KSmallGlidePad::StopEventSkins() {
    m_olympicStopping = true;
    m_olympicMode.Stop();
    m_olympicMode.SetObserver(nullptr);
    // The global links are cleared only while they still point to this ball, so one set by another
    // owner stays.
    if (rz::BallTipActionNotify() == &m_tipActionLink) rz::SetBallTipActionNotify(nullptr);
    if (AutoSkinTipSource() == &m_autoSkinTipLink) SetAutoSkinTipSource(nullptr);
}

// Runs one of the Olympic handlers through SendCall and returns its `result`. Both bundles live on
// this stack, so the handler must be finished when SendCall returns. A failed send and a handler
// that returns without a result both read as 0.
int KSmallGlidePad::RunOlympicRequest(void (KSmallGlidePad::*request)(rz::KBundle*, rz::KBundle*)) {
    rz::KBundle in;
    rz::KBundle out;
    if (!SendCall(request, &in, &out)) return 0;
    return out.GetInt(L"result", 0);
}

void KSmallGlidePad::OlympicAutoChange(rz::KBundle*, rz::KBundle* out) {
    // A missing event skin would leave the ball on the built-in look while the mode counts the
    // change as made.
    if (m_olympicStopping || !KFloatSkinMgr::Instance().IsSkinPresent(rz::olympic::kOlympicSkin)) return;
    // A push tip on screen puts the change off: no skin is set and the mode gets 0.
    if (IsPushTipShowing()) {
        rz::WriteModuleLogLine(L"KSmallGlidePad auto change: push tip showing");
        out->PutInt(L"result", 0);
        return;
    }
    // The present skin is noted before the change, because RevertOlympicSkin and the tip's no_need
    // action go back to it. It is noted even if the tip is then refused.
    rz::olympic::SetOlympicLastSkin(m_olympicMode.Folder(), ManagerSkinId());
    // The skin changes only if its tip may show, so the user always has the no_need choice at
    // hand.
    if (!AskForTip(kOlympicTip, &m_tipActionLink, std::nullopt, [](KPopControlClient&) {})) {
        out->PutInt(L"result", 0);
        return;
    }
    SkinClient().SetCurrentSkin(rz::olympic::kOlympicSkin);
    out->PutInt(L"result", 1);
}

// A skin the user changed by hand is left as it is; otherwise this does the same as OlympicRevert,
// with a log line when nothing is reverted.
void KSmallGlidePad::OlympicRevertChecked(rz::KBundle*, rz::KBundle* out) {
    if (m_olympicStopping) return;
    if (rz::olympic::IsOlympicManualChanged(m_olympicMode.Folder())) {
        rz::WriteModuleLogLine(L"KSmallGlidePad auto revert: manual changed");
        out->PutInt(L"result", 0);
        return;
    }
    out->PutInt(L"result", RevertOlympicSkin(true));
}

void KSmallGlidePad::OlympicRevert(rz::KBundle*, rz::KBundle* out) {
    if (m_olympicStopping) return;
    out->PutInt(L"result", RevertOlympicSkin(false));
}

// Goes back to the noted skin only while the Olympic one is still in use. Returns 1 when a skin
// was set and 0 when the ball already wears another.
int KSmallGlidePad::RevertOlympicSkin(bool log) {
    const std::wstring current = ManagerSkinId();
    if (!rz::EqualsNoCase(current, rz::olympic::kOlympicSkin)) {
        if (log) rz::WriteModuleLogLine((L"KSmallGlidePad auto revert: currenskin is " + current).c_str());
        return 0;
    }
    SkinClient().SetCurrentSkin(rz::olympic::GetOlympicLastSkin(m_olympicMode.Folder()).c_str());
    return 1;
}

// Handles the user's choice in a tip, matching names without regard to case. The Olympic tip knows
// only no_need; the new-style and skin-change tips share speedup, no_need and use_autoskin. Other
// tips and actions are ignored.
void KSmallGlidePad::OnTipAction(const std::wstring& tip, const std::wstring& action) {
    if (rz::EqualsNoCase(tip, kOlympicTip)) {
        if (!rz::EqualsNoCase(action, L"no_need")) return;
        // The refusal is stored before the old skin is put back.
        rz::olympic::SetOlympicSkinNoNeed(m_olympicMode.Folder());
        SetSkinFromTip(rz::olympic::GetOlympicLastSkin(m_olympicMode.Folder()));
        return;
    }
    if (!rz::EqualsNoCase(tip, kNewStyleTip) && !rz::EqualsNoCase(tip, kAutoSkinTip)) return;
    // Posted to the ball's window, so the speed-up starts from its message loop and not inside the
    // tip's callback.
    if (rz::EqualsNoCase(action, L"speedup")) {
        ::PostMessageW(PublishedWindow(), WM_GLIDEPAD_SHOW_AND_SPEEDUP, 0, 0);
    } else if (rz::EqualsNoCase(action, L"no_need")) {
        // One lock spans the backtrack, the read and the set, so no other user of m_tipSkinClient
        // comes between them. SetSkinFromTip is not used here because it would take the same lock
        // again.
        const std::lock_guard guard(m_tipSkinLock);
        m_tipSkinClient.BeginCall(L"BacktrackSkin");
        (void)m_tipSkinClient.Call();
        FloatSkinInfo current;
        m_tipSkinClient.GetCurrentSkin(current);
        // Set again, so that every observer hears of the skin it goes back to.
        if (!current.id.empty()) m_tipSkinClient.SetCurrentSkin(current.id.c_str());
    } else if (rz::EqualsNoCase(action, L"use_autoskin")) {
        SetSkinFromTip(KAutoSkinChanger::Instance().GetAutoChangeSkin());
    }
}

void KSmallGlidePad::SetSkinFromTip(const std::wstring& name) {
    // Nothing noted or nothing on offer gives an empty name, and the current skin then stays.
    if (name.empty()) return;
    const std::lock_guard guard(m_tipSkinLock);
    m_tipSkinClient.SetCurrentSkin(name.c_str());
}

// Gathers what is known about the offered skin and lets DecideAutoSkinTip choose: Skip leaves no
// trace, Refuse notes the candidate and reports the reason, Ask notes it and asks the pop control
// for the tip.
void KSmallGlidePad::CheckAutoChangeSkinTip() {
    KAutoSkinChanger& changer = KAutoSkinChanger::Instance();
    const std::wstring candidate = changer.GetAutoChangeSkin();
    rz::AutoSkinTipFacts facts;
    facts.offeredBefore = changer.IsTipNoLongerShow();
    facts.pending = changer.available != 0;
    facts.wantsTip = changer.showGuidePop != 0;
    facts.shownBefore = changer.IsTipShowed();
    facts.replaced = changer.IsAutoSkinReplaced();
    facts.notificationsAllowed = NotificationsAllowed();
    std::unique_ptr<rz::INoInterrupt> noInterrupt;
    rz::CreateNoInterrupt(noInterrupt);
    // If no checker could be made, the ball counts as free to interrupt.
    facts.noInterrupt = noInterrupt && noInterrupt->IsNoInterrupt();
    noInterrupt.reset();

    const rz::AutoSkinTipDecision decision = rz::DecideAutoSkinTip(facts);
    if (decision.step == rz::AutoSkinTipStep::Skip) return;
    // Written before the pop control answers, so a candidate whose tip is refused there is noted
    // as well.
    rz::WriteOperationValue(rz::ball_setting::kAutoSkinTipNoLongerShow, candidate.c_str());
    if (decision.step == rz::AutoSkinTipStep::Refuse) rz::ReportSkinPopFailed(decision.reason);
    if (decision.step != rz::AutoSkinTipStep::Ask) return;
    // The docked edge travels as shrink_dir in the tip's request.
    const int edge = m_edgeShrinker.GetCurrentEdge();
    const int timeout = changer.GetAutoSkinPopTimeout();
    (void)AskForTip(kAutoSkinTip, &m_tipActionLink, edge, [&](KPopControlClient& client) {
        client.SetConfigInt(L"tiptype", kAutoSkinTipType);
        client.SetTimeout(timeout);
    });
}

std::wstring KSmallGlidePad::AutoSkinTipLink::AutoChangeSkin() {
    return KAutoSkinChanger::Instance().GetAutoChangeSkin();
}

bool KSmallGlidePad::AutoSkinTipLink::IsAutoChangeSkinKnown() {
    return KAutoSkinChanger::Instance().IsAutoChangeSkinKnown();
}

int KSmallGlidePad::AutoSkinTipLink::BallAnimFlag() { return KAutoSkinChanger::Instance().guidePopShowAnim; }

// The changer counts the tip as shown for the skin it offers.
std::wstring KSmallGlidePad::AutoSkinTipLink::TipMarker() { return KAutoSkinChanger::Instance().GetAutoChangeSkin(); }

// Reads from the package of the offered skin; CurrentSkinConfig is its counterpart for the skin in
// use.
std::wstring KSmallGlidePad::AutoSkinTipLink::AutoSkinConfig(const std::wstring& section, const std::wstring& key) {
    return KAutoSkinChanger::Instance().autoChangePackage.GetConfigString(section.c_str(), key.c_str());
}

bool KSmallGlidePad::AutoSkinTipLink::ReadAutoSkinStream(const std::wstring& path, std::string& bytes) {
    return SUCCEEDED(KAutoSkinChanger::Instance().autoChangePackage.ReadStream(path.c_str(), bytes));
}

// m_tipSkinClient is shared with OnTipAction and SetSkinFromTip, so each use of it from the link
// takes the ball's m_tipSkinLock.
void KSmallGlidePad::AutoSkinTipLink::CurrentSkin(std::wstring& id, int& single) {
    const std::lock_guard guard(m_ball.m_tipSkinLock);
    FloatSkinInfo info;
    m_ball.m_tipSkinClient.GetCurrentSkin(info);
    id = info.id;
    single = info.single;
}

std::wstring KSmallGlidePad::AutoSkinTipLink::CurrentSkinConfig(const std::wstring& section, const std::wstring& key) {
    const std::lock_guard guard(m_ball.m_tipSkinLock);
    return m_ball.m_tipSkinClient.GetSkinConfig(section.c_str(), key.c_str());
}

bool KSmallGlidePad::AutoSkinTipLink::ReadCurrentSkinStream(const std::wstring& path, std::string& bytes) {
    // Collects the skin data piece by piece. Pieces are appended and `bytes` is not cleared first,
    // so whatever the caller left in it stays in front.
    class StringSink final : public ISkinDataSink {
    public:
        explicit StringSink(std::string& bytes) : m_bytes(bytes) {}
        void Write(const void* data, unsigned long size) override {
            m_bytes.append(static_cast<const char*>(data), size);
        }

    private:
        std::string& m_bytes;
    };
    StringSink sink(bytes);
    const std::lock_guard guard(m_ball.m_tipSkinLock);
    return m_ball.m_tipSkinClient.GetSkinData(path.c_str(), &sink) != 0;
}

// Goes to the skin manager and not to m_tipSkinClient, so the lock is not taken.
bool KSmallGlidePad::AutoSkinTipLink::IsSkinPresent(const std::wstring& name) {
    return KFloatSkinMgr::Instance().IsSkinPresent(name);
}

std::wstring KSmallGlidePad::AutoSkinTipLink::PreviousSkin() { return KFloatSkinMgr::Instance().GetPreviousSkin(); }
