// The ball's side of the skins: wearing the current skin and docked look, and serving their
// files to the page.
#include "common/glidepad_settings.h"
#include "common/nolvet/pop_control_client.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "common/tip_settings.h"
#include "floattip/k_float_tip_mgr.h"
#include "glidepad/ball_record.h"
#include "glidepad/ball_skin_rules.h"
#include "glidepad/event_skin_rules.h"
#include "glidepad/skin/auto_skin_changer.h"
#include "glidepad/small_glide_pad.h"
#include "scripthost/script_call.h"

namespace {

// Status 0 shows the skin; 15 is the look of a tip that the skin replaces.
constexpr int kSkinStatus = 0;
constexpr int kReplacedStatus = 15;
constexpr wchar_t kDefaultSkin[] = L"default";
constexpr wchar_t kSkinResultPages[] = L"optresulttxt2add.xml";

}  // namespace

void KSmallGlidePad::ApplySkinChange(const wchar_t* name, int flag) { ApplySkinLook(name ? name : L"", flag, true); }

std::wstring KSmallGlidePad::ManagerSkinId() {
    FloatSkinInfo current;
    SkinClient().GetCurrentSkin(current);
    return current.id;
}

void KSmallGlidePad::ShowDefaultSkinLook() {
    if (ManagerSkinId() == kDefaultSkin) return;
    SetPageShrunk(0);
    ApplySkinLook(kDefaultSkin, 0, false);
}

void KSmallGlidePad::RestoreSkinLook() {
    const std::wstring current = ManagerSkinId();
    if (current == kDefaultSkin) return;
    ApplySkinLook(current, 0, false);
}

void KSmallGlidePad::ApplySkinLook(const std::wstring& name, int flag, bool usersOwn) {
    m_edgeShrinker.Restore();
    m_skinName = name;
    CloseTipsTheSkinEnds(name);
    if (usersOwn) {
        // A later start must not take the user's choice for one an event made.
        KAutoSkinChanger::Instance().OnSkinChanged(name.c_str(), 0);
        KAutoSkinChanger::Instance().WriteLastSkinId(name.c_str());
    }
    ReloadSkinResultPages();
    ApplySkinToPage(name, flag);
    JoinComboWithContentPaddings();
    if (IsFloatMainVisible()) m_floatPanel.SendCommand(rz::Format(L"/%s:UpdateFloatPadding", L"panel_func"));
    RefreshCombo();
}

void KSmallGlidePad::CloseTipsTheSkinEnds(const std::wstring& name) {
    // The pop control closes a tip with this code: the skin it was about changed.
    constexpr int kClosedBySkinChange = 3;
    if (!rz::EqualsNoCase(name, L"olympic") && KFloatTipMgr::Instance().IsTipShowing(L"olympic_tip"))
        (void)CanPopShow(L"olympic_tip", kClosedBySkinChange);
    if (!rz::EqualsNoCase(name, KAutoSkinChanger::Instance().GetAutoChangeSkin()))
        (void)CanPopShow(L"autochangeskin_tip", kClosedBySkinChange);
}

void KSmallGlidePad::ReloadSkinResultPages() {
    if (!m_resultText) return;
    const std::wstring current = ManagerSkinId();
    KFloatSkinMgrClient& client = SkinClient();
    client.BeginCall(L"GetDataFromSkin");
    client.Request().PutString(L"name", current.c_str());
    client.Request().PutString(L"path", kSkinResultPages);
    std::optional<std::string> stream;
    uint32_t size = 0;
    if (client.Call() == 0 && client.Reply().GetInt(L"ret", 0) == 1)
        if (const uint8_t* data = client.Reply().GetBinary(L"data", &size))
            stream.emplace(reinterpret_cast<const char*>(data), size);
    KAutoSkinChanger::Instance().skinHasResultTexts = m_resultText->ApplySkinPages(stream) ? 1 : 0;
}

void KSmallGlidePad::ApplySkinListChange() { rz::CallScript(GetVM(), L"sksvg_OnSkinListChanged"); }

void KSmallGlidePad::ApplyShrinkSkinChange(const wchar_t* name) {
    rz::CallScriptString(GetVM(), L"SvgOnShrinkSkinChanged", name ? name : L"");
}

void KSmallGlidePad::ApplySkinToPage(const std::wstring& name, int flag) {
    rz::NotifyScriptSkinChanged(GetVM(), name, flag);
    ChangeStatus(kSkinStatus, kReplacedStatus);
    m_lookChanged = 1;
}

int KSmallGlidePad::OnLoadRes(XrPage* page, const wchar_t* url, IXrResSink* sink) {
    if (url && (ServeSkinResource(url, sink) || ServeShrinkSkinResource(url, sink))) return 0;
    return rz::KXrWin::OnLoadRes(page, url, sink);
}

bool KSmallGlidePad::ServeSkinResource(const std::wstring& requested, IXrResSink* sink) {
    if (m_skinName.empty()) m_skinName = ManagerSkinId();
    const auto path = rz::SkinResourcePath(requested, m_skinName);
    if (!path) return false;
    return ServeSkinData(path->c_str(), sink);
}

bool KSmallGlidePad::ServeShrinkSkinResource(const std::wstring& requested, IXrResSink* sink) {
    const auto path = rz::ShrinkResourcePath(requested, ShrinkSkinManager().GetCurrentSkin());
    if (!path) return false;
    std::string bytes;
    // Only a stream that was read counts as served; otherwise the module's own resources answer.
    if (FAILED(ShrinkSkinManager().package().ReadStream(path->c_str(), bytes))) return false;
    if (sink) sink->Write(bytes.data(), bytes.size());
    return true;
}

void KSmallGlidePad::ReapplyCurrentSkin() {
    const std::wstring current = ManagerSkinId();
    m_uploading = 0;
    ApplySkinToPage(current, 1);
    rz::CallScriptInt(GetVM(), L"SqSetCanShowBigWndWherHover", 1);
}

void KSmallGlidePad::ReportSideSkin() {
    rz::BallRecord()
        .Int(L"skintype_side", rz::SideSkinType(ShrinkSkinManager().GetCurrentSkin()))
        .WriteText(L"velm_ball_sideskin");
}

void KSmallGlidePad::SetOpacityMode(int mode, bool save) {
    const auto opacity = rz::OpacityOfMode(mode);
    if (!opacity) return;
    if (save) rz::WriteOperationInt(rz::ball_setting::kOpacityMode, mode);
    rz::CallScriptFloat(GetVM(), L"SqSetFadeOpacity", *opacity);
    // A result strip that shows takes the new opacity at once; a later one reads the setting.
    rz::CallScriptFloat(ResultTip().GetVM(), L"SqSetOpacity", *opacity);
}

int KSmallGlidePad::GetOpacityMode() {
    int mode = 0;
    if (!rz::RegReadInt(rz::ball_setting::kOpacityMode, mode) || !rz::OpacityOfMode(mode)) return 1;
    return mode;
}
