#include "glidepad/menu/k_main_wnd_menu.h"

#include "common/glidepad_settings.h"
#include "common/module_path.h"
#include "common/quadrix/quadrix_warpper.h"
#include "common/settings_store.h"
#include "common/switch_file.h"
#include "common/text.h"
#include "common/tip_settings.h"
#include "floattip/k_float_tip_mgr.h"
#include "floattip/tip_messages.h"
#include "glidepad/k_spd_game_model_mgr.h"
#include "glidepad/menu/menu_placement.h"
#include "glidepad/menu/menu_rows.h"
#include "lmui/lm_font_pool.h"
#include "lmui/lm_list_item.h"
#include "lmui/lm_list_wnd.h"
#include "lmui/lm_string.h"
#include "publish/virtualassist/assistant_launcher.h"
#include "publish/virtualassist/r_orozeriri_support_util.h"

#include <tinyxml.h>

namespace {

// Layout 107's controls.
constexpr uint32_t kBackgroundMiddle = 101;
constexpr uint32_t kBackgroundBottom = 102;
constexpr uint32_t kListId = 1000;
constexpr uint32_t kSeparator = 10002;
constexpr uint32_t kArrowButton = 10005;
// Inside a row.
constexpr uint32_t kRowPanel = 10003;
constexpr uint32_t kRowIcon = 10000;
constexpr uint32_t kRowLabel = 10001;
// Controls that other layouts of the menu carry.
constexpr uint32_t kSwitchImage = 307;
constexpr uint32_t kNewBadge = 308;
constexpr uint32_t kGameSwitchImage = 309;

constexpr wchar_t kHideLockSource[] = L"KFloatMenuWin";
constexpr wchar_t kShrinkReason[] = L"rightmenu";
constexpr wchar_t kSubMenuPage[] = L"res:///floatSubMenu2.svg";
// WS_POPUP with the bit the sub-menu pages are created with.
constexpr DWORD kSubMenuStyle = WS_POPUP | 0x10000;
constexpr DWORD kSubMenuExStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW;
constexpr RECT kSubMenuCreateRect{0, 0, 120, 180};

constexpr char kHoverClass[] = "menu_list_item_hover_bg_class";
constexpr char kLabelColour[] = "121212";
constexpr char kHoverLabelColour[] = "ffffff";

constexpr wchar_t kAssistantSwitch[] = L"glide_pad_virtual_assist_switch_v3";
// The desktop-pet pop record of the assistant row, written when it is switched on but cannot draw.
constexpr int kPenPopType = 65;
constexpr int kPenPopVer = 5;

std::string Utf8(const std::wstring& text) { return rz::WideToUtf8(text); }

void SetChild(CLmWindow* parent, uint32_t id, const char* name, const char* value) {
    auto* dialog = dynamic_cast<CLmDialog*>(parent);
    if (!dialog) return;
    if (CLmWindow* child = dialog->FindChildByCmdID(id)) child->SetAttribute(name, value, FALSE);
}

}  // namespace

KMainWndMenu::KMainWndMenu() {
    // The menu draws its own frame and shadow in its background slices.
    m_borderEnabled = false;
    m_shadowEnabled = false;
    m_opacityMenu.SetType(menu::kOpacityMenu);
    m_closeMenu.SetType(menu::kCloseMenu);
}

KMainWndMenu::~KMainWndMenu() {
    m_opacityMenu.Destroy();
    m_closeMenu.Destroy();
}

HWND KMainWndMenu::CreateMenuWnd(HWND owner) {
    m_opacityMenu.Destroy();
    m_closeMenu.Destroy();
    HWND window = CreateViewWnd(owner);
    if (!window) return nullptr;
    for (KFloatSubMenuWin* sub : {&m_opacityMenu, &m_closeMenu}) {
        sub->SetBall(m_ball);
        if (sub->Create(window, kSubMenuStyle, kSubMenuExStyle, kSubMenuCreateRect, 0, 0) == 0)
            sub->LoadPage(kSubMenuPage);
    }
    return window;
}

void KMainWndMenu::ShowMenu(HWND owner, std::optional<POINT> at) {
    BuildItems();
    FillList();
    ShowSkinTip();
    KFloatTipMgr::Instance().SetDelayShow(kMenuTipDelaySource, 1);
    rz::NotifyBallHideLock(1, RECT{}, kHideLockSource);
    m_itemChosen = 0;
    if (m_ball) m_ball->EnableShrink(0, kShrinkReason, 1);
    POINT anchor{};
    if (at)
        anchor = *at;
    else
        ::GetCursorPos(&anchor);
    Reposition(anchor);
    if (Hwnd()) ::SendMessageW(Hwnd(), WM_PAINT, 0, 0);
    m_owner = owner;
}

void KMainWndMenu::PostClose() {
    if (Hwnd()) ::PostMessageW(Hwnd(), kMsgClose, 0, 0);
}

void KMainWndMenu::CloseMenu() {
    if (!Hwnd()) return;
    if (m_ball) m_ball->EnableShrink(1, kShrinkReason, 1);
    rz::NotifyBallHideLock(0, RECT{}, kHideLockSource);
    KFloatTipMgr::Instance().SetDelayShow(kMenuTipDelaySource, 0);
    ::ShowWindow(Hwnd(), SW_HIDE);
    if (m_ball && m_ball->IsFloatMainVisible())
        m_ball->SendFloatPanelCommand(rz::Format(L"/%s:SetFocus ", L"panel_func"));
    if (!m_itemChosen) ReportClick(0);
    m_opacityMenu.Destroy();
    m_closeMenu.Destroy();
    DestroyViewWnd();
}

int KMainWndMenu::IndexOfCommand(int command) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].command == command) return int(i);
    return 0;
}

int KMainWndMenu::RowTop() const { return menu::RowTop(IndexOfCommand(menu::kCloseForNow)); }

menu::MenuFolders KMainWndMenu::Folders() const {
    if (m_folders) return *m_folders;
    return {rz::GetModuleDir(nullptr), rz::GetSuiteInstallDir()};
}

void KMainWndMenu::BuildItems() {
    const menu::MenuFolders folders = Folders();
    menu::MenuRowConditions conditions;
    if (rz::IsAssistantSettingInstalled(folders.installDir)) {
        auto& remote = quadrix::KVelmQuadrix::Instance();
        remote.Init();
        if (remote.IsSwitchOn(kAssistantSwitch, false)) {
            conditions.assistant = rz::IsDwmOpenGLUsable();
            if (!conditions.assistant) rz::ReportPenNowPop(kPenPopType, rz::kPenPopMenuUnsupported, kPenPopVer);
        }
    }
    rz::KSwitchFile& switches = rz::KSwitchFile::Instance();
    switches.Load();
    conditions.gameMode = switches.GetValue(L"open_glidepad_menu", L"game_mode") != 0;
    conditions.topmost = rz::IsTopmostSetting() != 0;

    m_items.clear();
    for (const menu::MenuRow& row : menu::MenuRowsFor(conditions)) {
        MenuItemEntry item;
        if (const wchar_t* text = LmString::Instance().GetString(row.stringId)) item.text = text;
        item.icon = row.icon;
        item.command = row.command;
        m_items.push_back(std::move(item));
    }
    LayoutSwitchImages(conditions.gameMode);
}

void KMainWndMenu::LayoutSwitchImages(bool gameModeRow) {
    if (gameModeRow) {
        SetChildAttribute(kGameSwitchImage, "sub", rz::IsGameSceneOn() ? "1" : "0");
        SetChildAttribute(kGameSwitchImage, "pos", "145,149");
        ShowChild(kGameSwitchImage, TRUE);
        SetChildAttribute(kSwitchImage, "pos", "160,178");
    } else {
        ShowChild(kGameSwitchImage, FALSE);
        SetChildAttribute(kSwitchImage, "pos", "160,151");
    }
}

CLmListWnd* KMainWndMenu::List() {
    CLmWindow* control = FindChildByCmdID(kListId);
    return control && control->IsClass("listwnd") ? dynamic_cast<CLmListWnd*>(control) : nullptr;
}

void KMainWndMenu::FillList() {
    CLmListWnd* list = List();
    if (!list) return;
    list->Send(WM_DESTROY);
    list->Relayout(false);
    for (MenuItemEntry& item : m_items) AddItem(*list, item);
    list->Relayout(false);
    list->NotifyInvalidate();
}

void KMainWndMenu::AddItem(CLmListWnd& list, MenuItemEntry& item) {
    TiXmlDocument document;
    auto* root = static_cast<TiXmlElement*>(document.LinkEndChild(new TiXmlElement("Root")));
    auto* row = static_cast<TiXmlElement*>(root->LinkEndChild(new TiXmlElement("listitem")));
    row->SetAttribute("height", "27");
    auto* panel = static_cast<TiXmlElement*>(row->LinkEndChild(new TiXmlElement("dlg")));
    panel->SetAttribute("id", int(kRowPanel));
    panel->SetAttribute("pos", "0,0,-0,-0");
    panel->SetAttribute("class", "menu_item_class");
    panel->SetAttribute("onlydrawchild", "1");
    auto* icon = static_cast<TiXmlElement*>(panel->LinkEndChild(new TiXmlElement("img")));
    icon->SetAttribute("id", int(kRowIcon));
    icon->SetAttribute("pos", "12,3");
    icon->SetAttribute("skin", item.icon);
    icon->SetAttribute("sub", "0");
    auto* label = static_cast<TiXmlElement*>(panel->LinkEndChild(new TiXmlElement("text")));
    label->SetAttribute("id", int(kRowLabel));
    label->SetAttribute("pos", "40,0,-0,-0");
    label->SetAttribute("class", "list_text_left_center_gdiplus");
    label->SetAttribute("crtext", kLabelColour);
    label->LinkEndChild(new TiXmlText(Utf8(item.text)));
    if (item.command == menu::kScreenshot) {
        const menu::MenuFolders folders = Folders();
        const std::wstring hotkey = !folders.installDir.empty() && rz::FileExists(folders.installDir + L"Quenlow.exe")
                                        ? menu::GetScreenshotHotkeyText(menu::ReadHotkeySettings())
                                        : std::wstring();
        if (!hotkey.empty()) {
            auto* text = static_cast<TiXmlElement*>(panel->LinkEndChild(new TiXmlElement("text")));
            text->SetAttribute("pos", "70,0,170,27");
            text->SetAttribute("class", "menu_hotkey_txt_class");
            text->LinkEndChild(new TiXmlText(Utf8(hotkey)));
        }
    }
    const int index = list.AddItem(row);
    if (index == -1) return;
    if (CLmWindow* control = list.GetItem(index)) item.item = control->Handle();
}

void KMainWndMenu::ShowSkinTip() {
    if (rz::IsGameSceneOn()) {
        ShowChild(kNewBadge, FALSE);
        return;
    }
    if (rz::ReadTipRegistryFlag(rz::ball_setting::kSkinMenuTip, 1) <= 0) return;
    ShowChild(kNewBadge, TRUE);
    const int y =
        IndexOfCommand(menu::kSkinCentre) * menu::kRowHeight + 11 + (LmFontPool::Instance().IsYaHeiFace() ? 2 : 0);
    SetChildAttribute(kNewBadge, "pos", Utf8(rz::Format(L"100,%d", y)).c_str());
}

void KMainWndMenu::LayoutFrame(int) {
    const menu::MenuFrame frame = menu::MenuFrameFor(int(m_items.size()), IndexOfCommand(menu::kCloseForNow));
    SetChildAttribute(kBackgroundMiddle, "pos", frame.middle.c_str());
    SetChildAttribute(kBackgroundBottom, "pos", frame.bottom.c_str());
    if (frame.separator) SetChildAttribute(kSeparator, "pos", frame.separator->c_str());
    if (frame.arrow) SetChildAttribute(kArrowButton, "pos", frame.arrow->c_str());
}

void KMainWndMenu::Reposition(POINT anchor) {
    HWND window = Hwnd();
    if (!window) return;
    const int height = menu::MenuHeight(int(m_items.size()));
    ::SetWindowPos(window, nullptr, 0, 0, menu::kMenuWidth, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    LayoutFrame(height);
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const POINT at = menu::MenuOrigin(height, anchor, work);
    ::SetWindowPos(window, HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
}

const MenuItemEntry* KMainWndMenu::FindItemByControl(uint32_t item) const {
    for (const MenuItemEntry& entry : m_items)
        if (item && entry.item == item) return &entry;
    return nullptr;
}

void KMainWndMenu::OnItemHover(int index) {
    CLmListWnd* list = List();
    CLmWindow* row = list ? list->GetItem(index) : nullptr;
    if (!row) return;
    row->SetAttribute("class", kHoverClass, FALSE);
    SetChild(row, kRowIcon, "sub", "1");
    SetChild(row, kRowLabel, "crtext", kHoverLabelColour);
    row->NotifyInvalidate();
}

void KMainWndMenu::OnItemLeave(int index) {
    CLmListWnd* list = List();
    CLmWindow* row = list ? list->GetItem(index) : nullptr;
    if (!row) return;
    row->SetAttribute("class", "", FALSE);
    SetChild(row, kRowIcon, "sub", "0");
    SetChild(row, kRowLabel, "crtext", kLabelColour);
    row->NotifyInvalidate();
}

LRESULT KMainWndMenu::OnListNotify(const NMHDR* header, bool& handled) {
    handled = true;
    if (header->code == lm::kNotifyClick && reinterpret_cast<const LmNotify*>(header)->id == kArrowButton) {
        m_closeMenu.ShowBesideMenu(Hwnd(), RowTop());
        return 0;
    }
    if (header->code == lm::kNotifyList) {
        const auto* notify = reinterpret_cast<const LmListNotify*>(header);
        if (notify->listId == kListId) {
            switch (notify->event) {
                case CLmListWnd::kEnter:
                    OnItemHover(notify->index);
                    return 0;
                case CLmListWnd::kLeave:
                    OnItemLeave(notify->index);
                    return 0;
                case CLmListWnd::kClick: {
                    CLmListWnd* list = List();
                    CLmWindow* row = list ? list->GetItem(notify->index) : nullptr;
                    if (const MenuItemEntry* item = row ? FindItemByControl(row->Handle()) : nullptr) {
                        const MenuItemEntry chosen = *item;
                        OnCommand(chosen);
                    }
                    return 0;
                }
                default:
                    return 1;
            }
        }
    }
    handled = false;
    return 0;
}

bool KMainWndMenu::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_NOTIFY:
            if (wParam == WPARAM(lm::kLibraryNotifyId) && lParam) {
                bool handled = false;
                const LRESULT answer = OnListNotify(reinterpret_cast<const NMHDR*>(lParam), handled);
                if (handled) {
                    result = answer;
                    return true;
                }
            }
            break;
        case WM_INITDIALOG:
            result = 1;
            return true;
        case WM_NCACTIVATE:
            if (!wParam) ::PostMessageW(window, kMsgLostActivation, 0, 0);
            result = 1;
            return true;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_CLOSE) {
                result = 0;
                return true;
            }
            break;
        case kMsgClose:
            CloseMenu();
            return true;
        case kMsgLostActivation: {
            // A click into either sub-menu activates it; the menu stays open for its row to run.
            // A sub-menu that loses the activation tells the menu too, also when the click went
            // back into the menu itself, which then is active again and stays.
            HWND active = ::GetActiveWindow();
            const bool ours =
                active && (active == window || active == m_opacityMenu.GetHwnd() || active == m_closeMenu.GetHwnd());
            if (!ours) PostClose();
            return true;
        }
        default:
            break;
    }
    return CLmDialogViewEx::ProcessWindowMessage(window, message, wParam, lParam, result);
}
