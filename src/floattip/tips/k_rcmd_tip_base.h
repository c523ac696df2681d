// What the recommendation tips share: a plain card that decides for itself, when the manager
// creates it, whether it may show (a refused tip closes at once and Create answers -1), stands
// centred above the ball with its pointer on it, keeps the ball out of its edge while it is up,
// tells the pop centre when it shows and closes, and follows "PosChange" from the tip manager.
// Everything but the event runs on the tip manager's thread.
#pragma once

#include "floattip/k_glide_pad_base.h"

#include <atomic>

// Sent to the tip's own window when the ball's margins may have changed.
inline constexpr UINT WM_RCMD_TIP_POS_CHANGE = 0x8001;

class KRcmdTipBase : public KGlidePadBase {
public:
    struct Identity {
        const char* nameA;
        const wchar_t* nameW;
        int popId;
        SIZE firstSize;
    };
    KRcmdTipBase(std::wstring page, int defaultPriority, const Identity& identity);
    ~KRcmdTipBase() override;

    const char* GetNameA() override { return m_identity.nameA; }
    const wchar_t* GetNameW() override { return m_identity.nameW; }
    int Create(HWND owner) override;
    int Show(int x, int y, int show) override;
    int Close() override;
    bool IsCloseDue() override;
    void OnPageReady() override;
    void CalcTipRect(RECT& rect) override;
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    [[nodiscard]] bool IsShown() const { return m_shown; }

protected:
    // The tip's own show rule, asked once by Create; it writes what a refusal needs.
    virtual bool IsTipCanShow() = 0;
    // The rule allowed the tip, just before its window is made.
    virtual void OnShowAllowed() {}
    // The window showed.
    virtual void OnShown() {}
    // A shown tip closes because its time ran out.
    virtual void OnTimedOut() {}

    RECT FirstRect() const override;
    void DestroyTip() override;

private:
    int32_t OnPosChange(const wchar_t* event, pellix::IParamBag* params, int32_t flags);

    Identity m_identity;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    POINT m_readyCursor{};
    bool m_shown = false;
    // What the pop centre hears at the close: every close counts as the user's.
    int m_popCloseCode = 3;
    std::atomic<HWND> m_ownWindow{nullptr};
};
