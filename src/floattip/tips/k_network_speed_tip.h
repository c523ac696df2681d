// The tip with which the suite's network side says that a program needing a smooth connection (a
// game or a video player) runs, and offers to protect its traffic on the float panel's network
// tab: the program's icon in the ball's place, the offer, and a protect button.
#pragma once

#include "floattip/k_round_card_tip_base.h"

#include <string>

inline constexpr wchar_t kNetworkSpeedTipName[] = L"network_speed_tip";

enum NetworkMode : int { kNetworkModeGame = 1, kNetworkModeVideo = 4 };

// "游戏模式", "视频模式", or empty for another mode.
[[nodiscard]] std::wstring NetworkModeText(int mode);
// The offer: "进入<mode>，<program>更流畅".
[[nodiscard]] std::wstring NetworkMainText(const std::wstring& modeText, const std::wstring& softName);
// Whether the tip may show: a program, its mode and name, both texts and its icon.
[[nodiscard]] bool AreNetworkTipTextsValid(int softId, const std::wstring& modeText, const std::wstring& softName,
                                           const std::wstring& mainText, const std::wstring& buttonText,
                                           bool iconExists);

// What the protect button hands to the float panel for a mode.
struct NetworkProtectHandOver {
    const wchar_t* kind;  // empty for another mode
    const wchar_t* source;
    int from;
};
[[nodiscard]] NetworkProtectHandOver NetworkProtectFor(int mode);
// The "never remind" key of a mode in the pop data; empty for another mode.
[[nodiscard]] const wchar_t* NetworkNoShowKey(int mode);

class KNetworkSpeedTip final : public KRoundCardTipBase {
public:
    KNetworkSpeedTip();

    const char* GetNameA() override { return "network_speed_tip"; }
    const wchar_t* GetNameW() override { return kNetworkSpeedTipName; }

    // IKFloatTip.
    int Show(int x, int y, int show) override;
    // Runs the close's reports once; every later call still reaches the tail tip's close.
    int Close() override;

    // KXrWin.
    void OnPageReady() override;
    void RegisterScriptFunctions(HSQUIRRELVM vm) override;

    // KGlidePadBase and KGlidePadTipBase: the page's own way of closing now.
    void OnCloseNow() override;

    // The page's natives.
    void FillConfigureData(HSQUIRRELVM vm);
    void Protect();
    void CloseByButton();
    void CloseForever();

    [[nodiscard]] bool AreParamsValid() const { return m_valid; }
    [[nodiscard]] const std::wstring& MainText() const { return m_mainText; }
    // "NoShowReason" of the close event: 9 when the parameters were not valid.
    [[nodiscard]] int NoShowReason() const { return CloseInfo() ? CloseInfo()->GetInt(L"NoShowReason", -1) : -1; }

private:
    void CheckParams();

    int m_pageNotReady = 1;
    int m_mode = -1;
    int m_softId = 0;
    int m_softLocalId = 0;
    std::wstring m_softName;
    std::wstring m_iconPath;
    std::wstring m_mainText;
    std::wstring m_buttonText;
    std::wstring m_modeText;
    int m_closeCode = 2;
    bool m_valid = false;
    bool m_closing = false;
};
