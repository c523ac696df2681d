#include "glidepad/k_skin_center.h"

#include "common/bundle.h"
#include "common/glidepad_settings.h"
#include "common/ini/ini_file.h"
#include "common/module_path.h"
#include "common/text.h"
#include "glidepad/ball_functions.h"
#include "glidepad/ball_record.h"
#include "glidepad/skin_center_rules.h"
#include "lmui/lm_font_pool.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"

namespace {

// A pop-up that stays above other windows and off the taskbar, drawn with per-pixel alpha.
constexpr DWORD kStyle = WS_POPUP;
constexpr DWORD kExStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
constexpr wchar_t kSkinIconFolder[] = L"data\\floatskin\\skinicon\\";
constexpr wchar_t kOlympicUserFile[] = L"data\\olympiccfg_user.ini";
// The ball's docking stays blocked for this reason while the centre is open.
constexpr wchar_t kShrinkReason[] = L"change_skin";

KSkinCenter* CenterOf(HSQUIRRELVM vm) { return dynamic_cast<KSkinCenter*>(rz::XrWinOf(vm)); }

void PushTiles(HSQUIRRELVM vm, const std::vector<FloatSkinInfo>& tiles) {
    const rz::KXrEngineApi& api = rz::KXrEngineApi::Instance();
    if (!api.sq_newarray || !api.sq_arrayappend) return;
    api.sq_newarray(vm, 0);
    for (const auto& tile : tiles) {
        rz::xr::NewTable(vm);
        rz::xr::SetScriptTableSlot(vm, L"skinID", tile.id);
        rz::xr::SetScriptTableSlot(vm, L"skinName", tile.name);
        rz::xr::SetScriptTableSlot(vm, L"strSkinTipText", tile.tiptext);
        api.sq_arrayappend(vm, -2);
    }
}

void PushCurrentId(HSQUIRRELVM vm, const std::wstring& id) {
    rz::xr::NewTable(vm);
    rz::xr::SetScriptTableSlot(vm, L"current_skin_id", id);
}

SQInteger CloseWnd(HSQUIRRELVM vm) {
    if (auto* self = CenterOf(vm)) self->Close();
    return 0;
}

template <const wchar_t* Look>
SQInteger SelectLookNative(HSQUIRRELVM vm) {
    if (auto* self = CenterOf(vm)) self->SelectLook(Look);
    return 0;
}
constexpr wchar_t kNet[] = L"Net";
constexpr wchar_t kWeather[] = L"Weather";
constexpr wchar_t kSingleBall[] = L"SingleBall";

SQInteger GetSkinList(HSQUIRRELVM vm) {
    auto* self = CenterOf(vm);
    PushTiles(vm, self ? self->GetSkinList() : std::vector<FloatSkinInfo>{});
    return 1;
}

SQInteger GetDaySkinList(HSQUIRRELVM vm) {
    auto* self = CenterOf(vm);
    PushTiles(vm, self ? self->GetDaySkinList() : std::vector<FloatSkinInfo>{});
    return 1;
}

SQInteger GetShrinkSkinList(HSQUIRRELVM vm) {
    PushTiles(vm, {});
    return 1;
}

SQInteger OnSkinItem(HSQUIRRELVM vm) {
    if (auto* self = CenterOf(vm)) self->OnSkinItem(rz::xr::ArgString(vm, 2));
    return 0;
}

SQInteger OnShrinkSkinItem(HSQUIRRELVM vm) {
    if (auto* self = CenterOf(vm)) self->OnShrinkSkinItem(rz::xr::ArgString(vm, 2));
    return 0;
}

SQInteger GetSkinImg(HSQUIRRELVM vm) {
    auto* self = CenterOf(vm);
    const std::wstring url = self ? self->GetSkinImgBySkinId(rz::xr::ArgString(vm, 2)) : std::wstring();
    rz::xr::PushString(vm, url.c_str());
    return 1;
}

SQInteger GetShrinkSkinImg(HSQUIRRELVM vm) {
    auto* self = CenterOf(vm);
    const std::wstring url = self ? self->GetShrinkSkinImgBySkinId(rz::xr::ArgString(vm, 2)) : std::wstring();
    rz::xr::PushString(vm, url.c_str());
    return 1;
}

SQInteger ReportSkinWindow(HSQUIRRELVM vm) {
    if (auto* self = CenterOf(vm)) self->ReportSkinWindow();
    return 0;
}

SQInteger GetCurrentSkinId(HSQUIRRELVM vm) {
    auto* self = CenterOf(vm);
    PushCurrentId(vm, self ? self->GetCurrentSkinId() : std::wstring());
    return 1;
}

SQInteger GetCurrentShrinkSkinId(HSQUIRRELVM vm) {
    auto* self = CenterOf(vm);
    PushCurrentId(vm, self ? self->ShrinkSkinManager().GetCurrentSkin() : std::wstring());
    return 1;
}

SQInteger OnShrinkPageClicked(HSQUIRRELVM vm) {
    if (auto* self = CenterOf(vm)) self->SetShrinkPageUsed();
    return 0;
}

SQInteger SelectPage(HSQUIRRELVM vm) {
    // No index counts as the skin page.
    if (auto* self = CenterOf(vm)) self->SelectPage(int(rz::xr::ArgInt(vm, 2, 0)));
    return 0;
}

SQInteger IsYaHei(HSQUIRRELVM vm) {
    rz::xr::PushBool(vm, LmFontPool::Instance().IsYaHeiFace() != FALSE);
    return 1;
}

SQInteger IsCanShowAnim(HSQUIRRELVM vm) {
    auto* self = CenterOf(vm);
    rz::xr::PushBool(vm, self && self->IsCanShowAnim(rz::xr::ArgString(vm, 2)));
    return 1;
}

}  // namespace

KSkinCenter::KSkinCenter(suite::INavigate* skinManager, KShrinWelkery& shrinkManager, std::wstring moduleDir)
    : KFloatSkin<KSkinCenter>(skinManager),
      KShrinkSkin<KSkinCenter>(shrinkManager),
      m_moduleDir(moduleDir.empty() ? rz::GetModuleDir(rz::GetCurrentModule()) : std::move(moduleDir)) {}

bool KSkinCenter::EnsureWindow() {
    if (m_hWnd && ::IsWindow(m_hWnd)) return true;
    const RECT rect{0, 0, skin_center::kWidth, skin_center::kHeight};
    if (Create(nullptr, kStyle, kExStyle, rect, 0, 0) != 0) {
        KXrWin::Destroy();
        return false;
    }
    LoadPage(kPage);
    return true;
}

void KSkinCenter::PlaceNearBall() {
    if (!m_owner || !m_hWnd) return;
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const POINT at = skin_center::PlaceNearBall(m_owner->GetContentRect(), work);
    ::SetWindowPos(m_hWnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
}

void KSkinCenter::Close() {
    m_shrinkPageUsed = 0;
    KXrWin::ShowWindow(FALSE);
    if (m_hWnd) ::PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
}

void KSkinCenter::OnPageReady() {
    FloatSkinInfo current;
    SkinClient().GetCurrentSkin(current);
    rz::NotifyScriptSkinChanged(m_hVM, current.id, current.single);
}

void KSkinCenter::RegisterScriptFunctions(HSQUIRRELVM vm) {
    KXrWin::RegisterScriptFunctions(vm);
    const rz::KXrEngineApi& api = rz::KXrEngineApi::Instance();
    if (!api.SbuRegisterGlobalFunc) return;
    RegisterSkinConfigNative(vm);
    SkinClient().AddObserver(this);
    static constexpr rz::xr::Native kNatives[] = {
        {L"cppwt_CloseWnd", &CloseWnd},
        {L"cppwt_SelectNet", &SelectLookNative<kNet>},
        {L"cppwt_SelectWeather", &SelectLookNative<kWeather>},
        {L"cppwt_SelectSingleBall", &SelectLookNative<kSingleBall>},
        {L"CppGetSkinList", &::GetSkinList},
        {L"CppGetDaySkinList", &::GetDaySkinList},
        {L"CppGetShrinkSkinList", &GetShrinkSkinList},
        {L"cppOnSkinItem", &::OnSkinItem},
        {L"cppOnShrinkSkinItem", &::OnShrinkSkinItem},
        {L"CppGetSkinImgBySkinID", &GetSkinImg},
        {L"CppGetShrinkSkinImgBySkinID", &GetShrinkSkinImg},
        {L"cppwt_ReportSkinWindow", &::ReportSkinWindow},
        {L"cppwt_GetCurrentSkinID", &::GetCurrentSkinId},
        {L"cppwt_GetCurrentShrinkSkinID", &GetCurrentShrinkSkinId},
        {L"cppwt_OnShrinkPageClicked", &OnShrinkPageClicked},
        {L"CppSelectPage", &::SelectPage},
        {L"CppIsYaHei", &IsYaHei},
        {L"CppIsCanShowAnim", &::IsCanShowAnim},
    };
    rz::xr::RegisterNatives(vm, kNatives);
}

BOOL KSkinCenter::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                       DWORD mapId) {
    if (mapId != 0) return FALSE;
    if (message == WM_MOUSEWHEEL) {
        rz::CallScriptInt(m_hVM, L"SqOnMouseWheel", GET_WHEEL_DELTA_WPARAM(wParam) >= 0 ? 1 : 0);
        result = 1;
    } else if (message == WM_CLOSE) {
        if (m_owner) m_owner->EnableShrink(1, kShrinkReason);
        // Without a window the manager's notices would have nowhere to go; the next page load
        // registers again.
        SkinClient().RemoveObserver(this);
        KXrWin::Destroy();
        result = 0;
        return TRUE;
    }
    // The skin notices are taken off the queue; this window shows the skins, not the skin.
    if (DispatchSkinChanged(message, result) || DispatchShrinkSkinChanged(message, result)) return TRUE;
    if (KMessageSubversion::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
    return KXrWin::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
}

int KSkinCenter::OnLoadRes(XrPage* page, const wchar_t* url, IXrResSink* sink) {
    if (url && std::wstring_view(url).find(L"wtpic:///") != std::wstring_view::npos)
        return LoadAnimPicture(page, url, sink);
    return KXrWin::OnLoadRes(page, url, sink);
}

int KSkinCenter::LoadAnimPicture(XrPage* page, const std::wstring& name, IXrResSink* sink) {
    const auto [id, stream] = skin_center::SplitAnimName(name);
    // An id that leaves the icon folder has neither animation nor picture.
    if (!skin_center::IsPlainSkinId(id)) return -1;
    const std::wstring picture = GetSkinImgBySkinId(id, false);
    const std::wstring path = SkinIconPath(id + L".anim");
    SkinPackageInfo info;
    m_animPackage.GetInfo(info);
    if (info.path != path) (void)m_animPackage.Open(path.c_str());
    std::string bytes;
    if (!stream.empty() && SUCCEEDED(m_animPackage.ReadStream(stream.c_str(), bytes)) && !bytes.empty()) {
        if (!sink) return KXrWin::OnLoadRes(page, picture.c_str(), nullptr);
        sink->Write(bytes.data(), bytes.size());
        return 0;
    }
    return KXrWin::OnLoadRes(page, picture.c_str(), sink);
}

std::vector<FloatSkinInfo> KSkinCenter::GetSkinList() { return skin_center::SkinTiles(ManagerList(L"GetSkinList")); }

std::vector<FloatSkinInfo> KSkinCenter::GetDaySkinList() { return ManagerList(L"GetDaySkinList"); }

std::vector<FloatSkinInfo> KSkinCenter::ManagerList(const wchar_t* operation) {
    KFloatSkinMgrClient& client = SkinClient();
    client.BeginCall(operation);
    std::vector<FloatSkinInfo> skins;
    uint32_t count = 0;
    rz::IBundle** items = client.Call() == 0 ? client.Reply().GetList(L"list", &count) : nullptr;
    for (uint32_t i = 0; items && i < count; ++i) {
        FloatSkinInfo skin;
        if (KFloatSkinMgrClient::ReadSkinInfo(skin, items[i])) skins.push_back(std::move(skin));
    }
    return skins;
}

void KSkinCenter::SelectLook(const std::wstring& look) {
    SkinClient().SetCurrentSkin(L"default");
    MarkSkinChanged();
    if (m_owner) rz::SetBallShowOption(skin_center::ShowOptionOfLook(look));
}

void KSkinCenter::OnSkinItem(const std::wstring& id) {
    FloatSkinInfo current;
    SkinClient().GetCurrentSkin(current);
    if (!rz::EqualsNoCase(id, current.id) && rz::EqualsNoCase(id, L"olympic")) {
        // The user chose the event skin by hand: the olympic mode leaves the skin alone from now on.
        const std::wstring path = m_moduleDir + kOlympicUserFile;
        KIniFile file;
        (void)file.LoadFile(path.c_str(), rz::ini::kIniUtf8);
        file.SetInt(L"glidepad", L"manual_changed", 1);
        file.SetInt(L"glidepad", L"ever_changed", 1);
        (void)file.SaveFile(path.c_str(), rz::ini::kIniUtf8);
    }
    SkinClient().SetCurrentSkin(id.c_str());
    MarkSkinChanged();
}

void KSkinCenter::OnShrinkSkinItem(const std::wstring& itemId) {
    const std::wstring look = skin_center::ShrinkLookOfItem(itemId);
    ShrinkSkinManager().SetCurrentSkin(look.c_str());
}

std::wstring KSkinCenter::GetSkinImgBySkinId(const std::wstring& id, bool withNet) {
    if (!skin_center::IsPlainSkinId(id)) return {};
    const std::wstring icon = SkinIconPath(id + L"_skin_imgex.png");
    return skin_center::SkinPictureUrl(id, icon, rz::FileExists(icon), withNet);
}

std::wstring KSkinCenter::GetShrinkSkinImgBySkinId(const std::wstring& id) {
    if (!skin_center::IsPlainSkinId(id)) return {};
    const std::wstring icon = SkinIconPath(id + L"shrink_skin_img.png");
    return rz::FileExists(icon) ? L"file:///" + icon : std::wstring();
}

std::wstring KSkinCenter::GetCurrentSkinId() {
    KIniFile file;
    std::wstring first;
    if (file.LoadFile(UserFilePath().c_str(), rz::ini::kIniAnsi)) first = file.GetString(L"history2", L"item0", L"");
    return skin_center::CurrentTileId(first, rz::GetBallShowOption());
}

bool KSkinCenter::IsCanShowAnim(const std::wstring& id) {
    if (skin_center::IsBuiltInLook(id)) return true;
    if (!skin_center::IsPlainSkinId(id)) return false;
    KSkinPackage package;
    return SUCCEEDED(package.Open(SkinIconPath(id + L".anim").c_str()));
}

void KSkinCenter::SelectPage(int page) {
    if ((page == 0 || page == 1) && m_owner) m_owner->EnableShrink(0, kShrinkReason);
}

void KSkinCenter::ReportSkinWindow() {
    FloatSkinInfo current;
    SkinClient().GetCurrentSkin(current);
    const std::wstring shrinkLook = ShrinkSkinManager().GetCurrentSkin();
    rz::BallRecord()
        .Int(L"skintype", rz::BallStyleNameToId(current.id))
        .Int(L"sideskin", skin_center::SideSkinCode(shrinkLook, m_shrinkPageUsed != 0))
        .Int(L"version", 0)
        .WriteText(L"velm_ball_skinwindow");
    rz::BallRecord record;
    record.Int(L"window", 1).Int(L"ver", 0).Int(L"instead", m_skinChanged);
    if (m_skinChanged) record.Text(L"skin", current.id);
    record.WriteTyped(L"velm_ball_skinwindows:4870 window:byte ver:byte instead:byte skin:string");
    m_skinChanged = 0;
}

void KSkinCenter::PostDownload(const wchar_t* function, const wchar_t* name) {
    auto in = std::make_unique<rz::KBundle>();
    in->PutString(L"skin_id", name ? name : L"");
    in->PutString(L"function", function);
    PostCall(&KSkinCenter::OnDownloadPosted, std::move(in), std::make_unique<rz::KBundle>());
}

void KSkinCenter::OnDownloadPosted(rz::KBundle* in, rz::KBundle*) {
    const wchar_t* function = in->GetString(L"function", L"");
    const wchar_t* id = in->GetString(L"skin_id", L"");
    if (function && *function) rz::CallScriptString(m_hVM, function, id ? id : L"");
}

void KSkinCenter::MarkSkinChanged() {
    m_skinChanged = 1;
    if (m_owner) m_owner->MarkSkinChanged();
}

std::wstring KSkinCenter::SkinIconPath(const std::wstring& file) const { return m_moduleDir + kSkinIconFolder + file; }

std::wstring KSkinCenter::UserFilePath() const { return m_moduleDir + L"data\\floatskin\\user.ini"; }
