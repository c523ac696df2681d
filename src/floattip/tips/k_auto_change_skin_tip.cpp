/*
 * Drives the tip that offers a new skin beside the ball. Show sets the showing setting,
 * OnPageReady sizes and places the page, and the page's script calls back through the registered
 * natives to read texts and report clicks. How the tip ended is gathered in m_clickCode, which
 * NotifyBallBeforeClose writes to a single record. Skin data comes from AutoSkinTipSource, which
 * can be null, so it is tested before use. Close, NotifyBallBeforeClose and DestroyTip each clear
 * the showing setting.
 */
#include "floattip/tips/k_auto_change_skin_tip.h"

#include "common/registered_messages.h"
#include "common/telvo/k_telvo_no_qarn_file_wrap.h"
#include "common/text.h"
#include "common/tip_settings.h"
#include "floattip/tips/auto_skin_tip_source.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"

#include <algorithm>
#include <cwchar>
#include <map>

namespace {

constexpr int kDefaultPriority = 63;
constexpr int kReasonReplaced = 3;
constexpr int kReasonOther = 4;
constexpr int kRecordVersion = 3;
constexpr int kTestWithAnim = 1;
constexpr int kTestWithoutAnim = 2;
// The ball's message that a tip beside it came up.
constexpr UINT kBallTipEnded = 0x8034;
constexpr wchar_t kShowingSetting[] = L"glidepad_autoskin_tip_showing";
constexpr wchar_t kShowedSetting[] = L"glidepad_autoskin_tip_showed";
constexpr wchar_t kTipPicture[] = L"new_autochangeskin_tip_pic.png";
constexpr wchar_t kTransparentPicture[] = L"res:///autochangeskin_tip_transparent_pic.png";
constexpr wchar_t kResPrefix[] = L"res:///";
// The tip's frame is this wide; the clamp keeps the ball's picture on the work area.
constexpr int kFrameClampWidth = 420;
constexpr int kFrameClampHeight = 100;
constexpr int kBallOffsetBase = 120;
// A tip left of this distance from the work area's right turns its card to the ball's left.
constexpr int kLeftModeWidth = 300;
// Where the tip goes when the ball comes back from the minimal skin docked at a side.
constexpr int kSnetOffsetRight = 140;
constexpr int kSnetOffsetLeft = -170;

KAutoChangeSkinTip* TipOf(HSQUIRRELVM vm) { return dynamic_cast<KAutoChangeSkinTip*>(rz::XrWinOf(vm)); }

// The action is a template argument, so each instance is a plain function that fits the native
// table without carrying state.
template <void (KAutoChangeSkinTip::*Action)()>
SQInteger Plain(HSQUIRRELVM vm) {
    if (KAutoChangeSkinTip* tip = TipOf(vm)) (tip->*Action)();
    return 0;
}

SQInteger NativeOnBtnClose(HSQUIRRELVM vm) {
    if (KAutoChangeSkinTip* tip = TipOf(vm)) tip->OnCloseButton();
    rz::xr::PushInteger(vm, 1);
    // Returning 1 tells Squirrel that the value pushed last is the call's result; 0 would mean no
    // result.
    return 1;
}

SQInteger NativeAutoSkinId(HSQUIRRELVM vm) {
    // Read once into a local, so the test and the use see the same pointer even if the ball
    // replaces it in between.
    IAutoSkinTipSource* source = AutoSkinTipSource();
    rz::xr::PushString(vm, source && TipOf(vm) ? source->AutoChangeSkin().c_str() : L"");
    return 1;
}

SQInteger NativeAutoSkinConfig(HSQUIRRELVM vm) {
    KAutoChangeSkinTip* tip = TipOf(vm);
    // Goes through the tip rather than straight to the source, so values missing from the package
    // get the built-in defaults.
    const std::wstring value =
        tip ? tip->AutoSkinConfig(rz::xr::ArgString(vm, 2), rz::xr::ArgString(vm, 3)) : std::wstring();
    rz::xr::PushString(vm, value.c_str());
    return 1;
}

SQInteger NativeSkinConfig(HSQUIRRELVM vm) {
    IAutoSkinTipSource* source = AutoSkinTipSource();
    const std::wstring value = source && TipOf(vm)
                                   ? source->CurrentSkinConfig(rz::xr::ArgString(vm, 2), rz::xr::ArgString(vm, 3))
                                   : std::wstring();
    rz::xr::PushString(vm, value.c_str());
    return 1;
}

SQInteger NativeIsSeasonSkin(HSQUIRRELVM vm) {
    rz::xr::PushBool(vm, true);
    return 1;
}

bool EndsWith(std::wstring_view text, std::wstring_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

// Reason 4 overrides any click. Reason 3 keeps a refusal of the skin, and keeps the close button's
// code only while the skin is known: with an unknown skin the same click is recorded as replaced.
int AutoSkinTipClickOnRequest(int reason, int click, bool known) {
    if (reason == kReasonOther) return kSkinTipClickOther;
    if (reason == kReasonReplaced && click != kSkinTipClickNoNeed && !(known && click == kSkinTipClickClose))
        return kSkinTipClickReplaced;
    return click;
}

std::wstring AutoSkinTipText(const std::wstring& skin, const std::wstring& section, const std::wstring& key,
                             const std::wstring& packageValue) {
    // The package's own value wins, and only the "newtip" section has defaults; a missing value
    // elsewhere stays empty.
    if (!packageValue.empty() || section != L"newtip") return packageValue;
    // Only three keys differ for this skin. Others fall through to the common table, so its
    // "contentx" is still 90.
    if (skin == L"springtime") {
        if (key == L"content") return L"春风暖大地，春主题皮肤上线";
        if (key == L"noneed") return L"不喜欢";
        if (key == L"use") return L"用用看";
    }
    static const std::map<std::wstring, std::wstring> defaults = {
        {L"content", L"加速球皮肤换新，快来玩儿！"},
        {L"contenttextsize", L"13"},
        {L"contentx", L"90"},
        {L"contenty", L"39"},
        {L"noneedheight", L"39"},
        {L"noneed", L"不喜欢"},
        {L"noneedwidth", L"42"},
        {L"noneedx", L"129"},
        {L"noneedy", L"68"},
        {L"use", L"用用看"},
        {L"usetextx", L"16"},
        {L"usebtnx", L"180"},
        {L"usebtny", L"48"},
    };
    const auto found = defaults.find(key);
    return found == defaults.end() ? std::wstring() : found->second;
}

KAutoChangeSkinTip::KAutoChangeSkinTip() : KGlidePadTipBase(kPage, kDefaultPriority) {}

std::wstring KAutoChangeSkinTip::ChosenSkin() {
    IAutoSkinTipSource* source = AutoSkinTipSource();
    return source ? source->AutoChangeSkin() : std::wstring();
}

bool KAutoChangeSkinTip::IsChosenSkinKnown() {
    IAutoSkinTipSource* source = AutoSkinTipSource();
    return source && source->IsAutoChangeSkinKnown();
}

std::wstring KAutoChangeSkinTip::AutoSkinConfig(const std::wstring& section, const std::wstring& key) {
    IAutoSkinTipSource* source = AutoSkinTipSource();
    // Without a source both the value and the skin name are empty, so the common defaults answer.
    const std::wstring value = source ? source->AutoSkinConfig(section, key) : std::wstring();
    return AutoSkinTipText(ChosenSkin(), section, key, value);
}

void KAutoChangeSkinTip::Notify(const wchar_t* action) {
    if (m_notify) m_notify->OnTipAction(kName, action);
}

void KAutoChangeSkinTip::MarkNotShowing() { rz::WriteOperationInt(kShowingSetting, 0); }

int KAutoChangeSkinTip::Show(int x, int y, int show) {
    rz::WriteOperationInt(kShowingSetting, 1);
    if (IAutoSkinTipSource* source = AutoSkinTipSource()) m_ballAnim = source->BallAnimFlag();
    // Must be set before the page becomes ready, because OnPageReady closes a tip whose show has
    // not started.
    m_showStarted = 1;
    KGlidePadTipBase::Show(x, y, show);
    return 0;
}

int KAutoChangeSkinTip::Close() {
    // The setting is cleared on the first call only, while the base's Close runs on each.
    if (!m_closing) {
        m_closing = true;
        MarkNotShowing();
    }
    return KGlidePadTipBase::Close();
}

int KAutoChangeSkinTip::RequestClose(int reason) {
    // Settled before the base acts on the request, so a close that follows from it finds the final
    // code.
    m_clickCode = AutoSkinTipClickOnRequest(reason, m_clickCode, IsChosenSkinKnown());
    return KGlidePadTipBase::RequestClose(reason);
}

bool KAutoChangeSkinTip::IsCloseDue() {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // While the cursor has not left the point stored in OnPageReady, it counts as having moved
    // just now, so a resting cursor keeps the tip up.
    if (cursor.x == m_readyCursor.x && cursor.y == m_readyCursor.y) m_lastMouseMove = ::GetTickCount();
    return KGlidePadTipBase::IsCloseDue();
}

void KAutoChangeSkinTip::OnPageReady() {
    if (!m_permitted || !m_showStarted) {
        KGlidePadTipBase::Close();
        return;
    }
    m_pageNotReady = 0;
    ClearMoved();
    const HSQUIRRELVM vm = GetVM();
    IAutoSkinTipSource* source = AutoSkinTipSource();
    if (source) {
        std::wstring id;
        int single = 0;
        source->CurrentSkin(id, single);
        // Sent before the size is asked for below, since a page that adapts to the skin would
        // otherwise report its earlier size.
        rz::NotifyScriptSkinChanged(vm, id, single);
    }
    m_notify = rz::TrustedActionNotify(Config());
    // Without a request configuration the direction is -1, which NotifyBallBeforeClose treats as
    // not docked at a side.
    m_shrinkDir = Config() ? Config()->GetInt(L"shrink_dir", -1) : -1;
    m_pageWidth = rz::CallScriptReadInt(vm, L"Sq_GetTipWidth");
    m_pageHeight = rz::CallScriptReadInt(vm, L"Sq_GetTipHeight");
    ::GetCursorPos(&m_readyCursor);
    RECT rect{};
    CalcTipRect(rect);
    RECT workArea{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    // With a work area ending at 1920, a left of 1620 keeps the card on the ball's right and 1621
    // turns it to the left. The page is told before the window moves.
    rz::CallScriptBool(vm, L"SvgUpdateUI", rect.left + kLeftModeWidth > workArea.right);
    Move(0, 0);
    rz::CallScriptInt(vm, L"SvgSetShowBallAnim", m_ballAnim);
    if (Owner()) ::PostMessageW(Owner(), kBallTipEnded, 0, 0);
    // The offer is recorded as shown only here, so a tip closed before its page was ready leaves
    // no marker.
    if (source) rz::WriteOperationValue(kShowedSetting, source->TipMarker().c_str());
}

void KAutoChangeSkinTip::RegisterScriptFunctions(HSQUIRRELVM vm) {
    KGlidePadTipBase::RegisterScriptFunctions(vm);
    static constexpr rz::xr::Native kNatives[] = {
        {L"OnBtnClose", &NativeOnBtnClose},
        {L"CppGetAutochangeSkinID", &NativeAutoSkinId},
        {L"CppGetAutochangeSkinConfig", &NativeAutoSkinConfig},
        {L"cppsu_ReportClickBtn", &Plain<&KAutoChangeSkinTip::OnButtonReport>},
        {L"cppsu_ClickBall", &Plain<&KAutoChangeSkinTip::OnClickBall>},
        {L"cppsu_OnClickTextLink", &Plain<&KAutoChangeSkinTip::OnTextLink>},
        {L"cppsu_OnTimeOut", &Plain<&KAutoChangeSkinTip::OnPageTimeOut>},
        {L"cppsu_OnRevert", &Plain<&KAutoChangeSkinTip::OnRevert>},
        {L"CppIsSeasonSkin", &NativeIsSeasonSkin},
        {L"CppUseAutoSkin", &Plain<&KAutoChangeSkinTip::UseAutoSkin>},
        {L"CppGetSkinConfig", &NativeSkinConfig},
    };
    rz::xr::RegisterNatives(vm, kNatives);
}

void KAutoChangeSkinTip::OnCloseButton() {
    // An earlier answer stays: after the refusal link, the close button does not change the code.
    if (m_clickCode == 0) m_clickCode = kSkinTipClickClose;
}

void KAutoChangeSkinTip::OnClickBall() {
    m_clickCode = kSkinTipClickBall;
    SetTailValue(1);
}

void KAutoChangeSkinTip::OnTextLink() {
    m_userActed = 1;
    m_clickCode = kSkinTipClickNoNeed;
    SetTailValue(2);
    Notify(L"no_need");
}

void KAutoChangeSkinTip::OnPageTimeOut() {
    // The code is set before Close, because closing can lead to the record that reads it.
    m_clickCode = kSkinTipClickTimeout;
    Close();
}

// Sends the ball the same word as the refusal link but leaves m_clickCode alone, and does nothing
// when the skin manager does not know the offered skin.
void KAutoChangeSkinTip::OnRevert() {
    if (!IsChosenSkinKnown()) return;
    m_userActed = 1;
    SetTailValue(2);
    Notify(L"no_need");
}

// Like OnRevert, this leaves m_clickCode unchanged; the ball learns of the choice from the notify
// word alone.
void KAutoChangeSkinTip::UseAutoSkin() {
    if (!IsChosenSkinKnown()) return;
    m_userActed = 1;
    Notify(L"use_autoskin");
}

void KAutoChangeSkinTip::GetTipOffset(int& x, int& y) {
    x = rz::CallScriptReadInt(GetVM(), L"SvgGetOffsetX");
    y = rz::CallScriptReadInt(GetVM(), L"SvgGetOffsetY");
}

void KAutoChangeSkinTip::OnTipEnded() { rz::CallScript(GetVM(), L"SvgStartShow"); }
void KAutoChangeSkinTip::OnCloseNow() { rz::CallScript(GetVM(), L"OnCloseBySetting"); }
void KAutoChangeSkinTip::OnTimeoutClose() { rz::CallScript(GetVM(), L"OnCloseOther"); }

BOOL KAutoChangeSkinTip::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                              DWORD mapId) {
    // Noted before any handler can consume the message, so movement over the tip is always
    // counted.
    if (message == WM_MOUSEMOVE) m_lastMouseMove = ::GetTickCount();
    if (KDragStartupTip::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
    if (message == WM_WINDOWPOSCHANGING) {
        // Windows lets the handler change the position here before it is applied. With SWP_NOMOVE
        // the coordinates are ignored, so they are left alone.
        if (auto* pos = reinterpret_cast<WINDOWPOS*>(lParam); pos && !(pos->flags & SWP_NOMOVE)) {
            RECT workArea{};
            ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
            const int offset = rz::CallScriptReadInt(GetVM(), L"SvgGetBallOffset");
            // With a work area right of 1920 and a ball offset of 30, x ends at 1920 - 420 + 90 =
            // 1590 at most; an offset of 120 lowers that to 1500. The upper bound is applied last
            // and wins over 0 on a very narrow area.
            pos->x = std::min(std::max(pos->x, 0), int(workArea.right) - kFrameClampWidth + (kBallOffsetBase - offset));
            pos->y = std::min(std::max(pos->y, 0), int(workArea.bottom) - kFrameClampHeight);
        }
    }
    // Only the user's drag moves the tip away from the ball; its own placing does not, or the
    // ball would follow the tip when it closes.
    const bool movedBefore = m_moved;
    const BOOL handled = KGlidePadTipBase::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
    if (message == WM_MOVE && !IsTipDragging()) m_moved = movedBefore;
    // The tip moves by itself; the window base's drag of the ball's group stays off.
    if (message == WM_LBUTTONDOWN) KGlidePadBase::m_dragging = false;
    return handled;
}

int KAutoChangeSkinTip::OnLoadRes(XrPage* page, const wchar_t* url, IXrResSink* sink) {
    IAutoSkinTipSource* source = AutoSkinTipSource();
    if (url && sink && source) {
        const std::wstring_view address(url);
        std::string bytes;
        // The tip's picture comes from the offered skin's package, which need not be the current
        // skin.
        if (EndsWith(address, kTipPicture)) {
            // The stream's path in the offered skin's package is the address below "res:///".
            const std::wstring path(address.rfind(kResPrefix, 0) == 0 ? address.substr(std::wcslen(kResPrefix))
                                                                      : address.substr(address.rfind(L'/') + 1));
            if (source->ReadAutoSkinStream(path, bytes)) {
                sink->Write(bytes.data(), bytes.size());
                return 0;
            }
            // A package without the picture gets a transparent one, so the page still has
            // something to load.
            return KGlidePadTipBase::OnLoadRes(page, kTransparentPicture, sink);
        }
        if (address.rfind(kResPrefix, 0) == 0) {
            const std::wstring_view rest = address.substr(std::wcslen(kResPrefix));
            const size_t slash = rest.find(L'/');
            if (slash != std::wstring_view::npos && slash > 0) {
                const std::wstring skin(rest.substr(0, slash));
                // The folder name only has to be a present skin; the bytes are read from the
                // current skin's package.
                if (source->IsSkinPresent(skin) &&
                    source->ReadCurrentSkinStream(std::wstring(rest.substr(slash + 1)), bytes)) {
                    sink->Write(bytes.data(), bytes.size());
                    return 0;
                }
            }
        }
    }
    // Also reached when the address, the sink or the source is null, or when the stream cannot be
    // read.
    return KGlidePadTipBase::OnLoadRes(page, url, sink);
}

void KAutoChangeSkinTip::WriteRecord() {
    if (m_reportWritten || m_clickCode == 1) return;
    // Set before the record is opened, so a failed attempt is not repeated by a later call.
    m_reportWritten = true;
    KTelvoNoQarnFileWrap record;
    if (!record.SetTable(kRecord) || !record.Interface()) return;
    telvo::ITypedRecord* r = record.Interface();
    r->AddInt(L"display", 1);
    r->AddInt(L"click", m_clickCode);
    r->AddString(L"skin_id", ChosenSkin().c_str());
    r->AddInt(L"ver", kRecordVersion);
    r->AddInt(L"test", m_ballAnim ? kTestWithAnim : kTestWithoutAnim);
    r->Write(0);
}

void KAutoChangeSkinTip::NotifyBallBeforeClose() {
    // Written first, while the click code and the offered skin are still at hand and before the
    // ball is told anything.
    WriteRecord();
    MarkNotShowing();
    IAutoSkinTipSource* source = AutoSkinTipSource();
    const bool sideDocked = m_shrinkDir == 0 || m_shrinkDir == 2;
    // The ball is sent to a new place only if the user has neither dragged the tip nor refused the
    // skin, and the ball was docked at direction 0 or 2 under the "snet" skin.
    if (!m_moved && m_clickCode != kSkinTipClickNoNeed && sideDocked && source && source->PreviousSkin() == L"snet" &&
        Owner()) {
        RECT window{};
        ::GetWindowRect(GetHwnd(), &window);
        // With the window's left at 800, direction 2 gives 940 and direction 0 gives 630.
        // SendMessage returns only after the ball has handled the message, so the move is done
        // before the closed message arrives.
        const int x = window.left + (m_shrinkDir == 2 ? kSnetOffsetRight : kSnetOffsetLeft);
        ::SendMessageW(Owner(), g_uMsgTipMove, MAKEWPARAM(WORD(x), WORD(window.top)), 0);
        ::SendMessageW(Owner(), g_uMsgTipClosed, 1, 0);
    }
    KGlidePadTipBase::NotifyBallBeforeClose();
}

void KAutoChangeSkinTip::DestroyTip() {
    // However the tip ended, it no longer shows.
    MarkNotShowing();
    KGlidePadTipBase::DestroyTip();
}
