// The window in which the user picks the ball's skin: the page "skincenter.svg" draws three tabs
// of tiles (skins, festival skins, shrunk looks) and calls the natives below. The window sets the
// chosen skin through the skin manager, serves the animation pictures of skin packages, passes
// download progress on to the page and writes the skin-window record. It lives on the ball's
// UI thread; the ball builds one and shows it on request.
#pragma once

#include "common/skin/skin_package.h"
#include "glidepad/skin/k_float_skin.h"
#include "glidepad/skin/k_shrink_skin.h"
#include "scripthost/kxr_win.h"
#include "scripthost/message_subversion.h"

#include <memory>
#include <string>
#include <vector>

// What the skin centre asks of the ball that shows it.
class ISkinCenterOwner {
public:
    // The ball's rectangle without the paddings around what it draws.
    [[nodiscard]] virtual RECT GetContentRect() = 0;
    // The user picked a skin in the skin centre.
    virtual void MarkSkinChanged() = 0;
    // Allows (1) or blocks (0) the ball's docking for `reason`, checking at once.
    virtual void EnableShrink(int enable, const wchar_t* reason) = 0;

protected:
    ~ISkinCenterOwner() = default;
};

class KSkinCenter : public rz::KXrWin,
                    public KFloatSkin<KSkinCenter>,
                    public KShrinkSkin<KSkinCenter>,
                    public KMessageSubversion<KSkinCenter> {
public:
    static constexpr wchar_t kPage[] = L"res:///skincenter.svg";

    // `moduleDir` (with its trailing backslash) holds data\floatskin\skinicon\; empty means this
    // module's folder.
    explicit KSkinCenter(suite::INavigate* skinManager = &KFloatSkinMgr::Instance(),
                         KShrinWelkery& shrinkManager = KShrinWelkery::Instance(), std::wstring moduleDir = {});

    using rz::KXrWin::GetHwnd;
    using rz::KXrWin::KillTimer;
    using rz::KXrWin::SetTimer;

    void SetOwner(ISkinCenterOwner* owner) { m_owner = owner; }
    [[nodiscard]] ISkinCenterOwner* Owner() const { return m_owner; }

    // Creates the window and loads the page unless it has a window; false when it has none after.
    bool EnsureWindow();
    // Moves the window near the owner's ball and shows it; nothing without an owner.
    void PlaceNearBall();
    // Hides the window and closes it.
    void Close();

    void OnPageReady() override;
    void RegisterScriptFunctions(HSQUIRRELVM vm) override;
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;
    int OnLoadRes(XrPage* page, const wchar_t* url, IXrResSink* sink) override;

    // On the download threads: each only posts the skin id to the window.
    void OnDownloadBegin(const wchar_t* name) override { PostDownload(L"SqOnDownloadBegin", name); }
    void OnDownloadSuccess(const wchar_t* name) override { PostDownload(L"SqOnDownloadSuccess", name); }
    void OnDownloadFail(const wchar_t* name) override { PostDownload(L"SqOnDownloadFail", name); }

    // The natives' work, on the window's thread.
    [[nodiscard]] std::vector<FloatSkinInfo> GetSkinList();
    [[nodiscard]] std::vector<FloatSkinInfo> GetDaySkinList();
    void SelectLook(const std::wstring& look);
    void OnSkinItem(const std::wstring& id);
    void OnShrinkSkinItem(const std::wstring& itemId);
    [[nodiscard]] std::wstring GetSkinImgBySkinId(const std::wstring& id, bool withNet = true);
    [[nodiscard]] std::wstring GetShrinkSkinImgBySkinId(const std::wstring& id);
    [[nodiscard]] std::wstring GetCurrentSkinId();
    [[nodiscard]] bool IsCanShowAnim(const std::wstring& id);
    // The skin and festival pages (0, 1) keep the ball from docking while the centre is used.
    void SelectPage(int page);
    void ReportSkinWindow();
    void SetShrinkPageUsed() { m_shrinkPageUsed = 1; }
    [[nodiscard]] bool IsSkinChanged() const { return m_skinChanged != 0; }
    // A "wtpic:///ID_STREAM" picture from the skin's animation package, else the skin's picture.
    int LoadAnimPicture(XrPage* page, const std::wstring& name, IXrResSink* sink);

private:
    // The skins of the manager's list operation, in its order.
    [[nodiscard]] std::vector<FloatSkinInfo> ManagerList(const wchar_t* operation);
    void PostDownload(const wchar_t* function, const wchar_t* name);
    void OnDownloadPosted(rz::KBundle* in, rz::KBundle* out);
    void MarkSkinChanged();
    [[nodiscard]] std::wstring SkinIconPath(const std::wstring& file) const;
    [[nodiscard]] std::wstring UserFilePath() const;

    std::wstring m_moduleDir;
    ISkinCenterOwner* m_owner = nullptr;
    int m_shrinkPageUsed = 0;
    int m_skinChanged = 0;
    KSkinPackage m_animPackage;
};
