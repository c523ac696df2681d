// The ball's right-click menu: a layered, borderless, top-most pop-up of the UI library built
// from layout 107, refilled with one row per command at every opening, placed at the right
// click inside the work area, and closed when a command runs or it loses activation. It lives
// on the ball's UI thread as a member of the ball and reaches the ball through IMainMenuBall.
#pragma once

#include "glidepad/menu/k_float_sub_menu_win.h"
#include "glidepad/menu/main_menu_ball.h"
#include "glidepad/menu/menu_launch.h"
#include "lmui/lm_dialog_view.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CLmListWnd;

// One row of the menu.
struct MenuItemEntry {
    std::wstring text;  // the label, from the string table
    std::string icon;   // the skin of its icon; empty for none
    int command = 0;
    uint32_t item = 0;  // the handle of the row's list item, once added
    int hasSubMenu = 0;
};

class KMainWndMenu : public CLmDialogViewEx {
public:
    // The menu window's private messages, posted to itself.
    static constexpr UINT kMsgClose = 0x8001;
    static constexpr UINT kMsgLostActivation = 0x8003;

    KMainWndMenu();
    ~KMainWndMenu() override;

    void SetBall(IMainMenuBall* ball) { m_ball = ball; }
    // Creates the (hidden) menu window for the owner, and both sub-menus.
    HWND CreateMenuWnd(HWND owner);
    // Fills, places and shows the menu at `at`, the screen point of the click that asked for it,
    // or else at the cursor.
    void ShowMenu(HWND owner, std::optional<POINT> at = std::nullopt);
    void PostClose();
    // Gives the ball back its shrinking and its tips, hides and destroys the window.
    void CloseMenu();

    [[nodiscard]] const std::vector<MenuItemEntry>& Items() const { return m_items; }
    // The index of the first row with the command; 0 when there is none.
    [[nodiscard]] int IndexOfCommand(int command) const;
    // The offset of the close row below the menu's top.
    [[nodiscard]] int RowTop() const;
    [[nodiscard]] KFloatSubMenuWin& OpacityMenu() { return m_opacityMenu; }
    [[nodiscard]] KFloatSubMenuWin& CloseOptionsMenu() { return m_closeMenu; }
    [[nodiscard]] bool ItemChosen() const { return m_itemChosen != 0; }
    // Where the folders of the programs the rows start are taken from; the machine's by default.
    void SetFolders(const menu::MenuFolders& folders) { m_folders = folders; }

    // Runs a row's command.
    void OnCommand(const MenuItemEntry& item);

protected:
    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    // Opening
    void BuildItems();
    void LayoutSwitchImages(bool gameModeRow);
    void FillList();
    void AddItem(CLmListWnd& list, MenuItemEntry& item);
    void ShowSkinTip();
    void Reposition(POINT anchor);
    void LayoutFrame(int height);

    // Rows
    LRESULT OnListNotify(const NMHDR* header, bool& handled);
    void OnItemHover(int index);
    void OnItemLeave(int index);
    [[nodiscard]] const MenuItemEntry* FindItemByControl(uint32_t item) const;
    [[nodiscard]] CLmListWnd* List();

    // Commands
    void ReportClick(int code);
    void CloseTemporarily();
    void HideAtEdge();
    void EnterGameMode();
    void ToggleTopMost();
    void DeepSpeedUp();
    void OpenFeedbackForum();
    [[nodiscard]] menu::MenuFolders Folders() const;

    std::vector<MenuItemEntry> m_items;
    IMainMenuBall* m_ball = nullptr;
    int m_itemChosen = 0;
    KFloatSubMenuWin m_opacityMenu;
    KFloatSubMenuWin m_closeMenu;
    HWND m_owner = nullptr;
    std::optional<menu::MenuFolders> m_folders;
};
