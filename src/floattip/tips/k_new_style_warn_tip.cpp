#include "floattip/tips/k_new_style_warn_tip.h"

#include "common/ball_clients.h"
#include "common/glidepad_settings.h"
#include "common/tip_settings.h"

namespace {

constexpr int kDefaultPriority = 53;
constexpr int kReasonReplaced = 3;
constexpr int kClickReplaced = 4;
// What the updater reads: the new-style tip was shown.
constexpr int kNewBallShown = 3;

}  // namespace

KNewStyleWarnTip::KNewStyleWarnTip() : KAboveBallTip(kName, kPage, kDefaultPriority) {}

int KNewStyleWarnTip::Create(HWND owner) {
    const int created = KGlidePadBase::Create(owner);
    if (created < 0) return created;
    ::SetWindowPos(GetHwnd(), nullptr, kFirstRect.left, kFirstRect.top, kFirstRect.right - kFirstRect.left,
                   kFirstRect.bottom - kFirstRect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    return created;
}

void KNewStyleWarnTip::OnCreate() {
    rz::EnableBallShrink(0, kName);
    BeginAllTipsRecord(kAllTipsType);
    m_records.c.hide = rz::GetBallHideStatus();
}

void KNewStyleWarnTip::OnPageReady() {
    if (!ReadyPage(true)) return;
    rz::WriteOperationInt(rz::ball_setting::kUpdaterNewBall, kNewBallShown);
}

int KNewStyleWarnTip::Show(int x, int y, int show) {
    KGlidePadBase::Show(x, y, show);
    return 0;
}

void KNewStyleWarnTip::OnClick(const std::wstring& what) {
    if (what == L"close") {
        if (m_records.c.click == 0) m_records.c.click = kClickClose;
    } else if (what == L"speedup") {
        Notify(L"speedup");
        if (m_records.c.click == 0) m_records.c.click = kClickSpeedUp;
    }
}

int KNewStyleWarnTip::RequestClose(int reason) {
    if (reason == kReasonReplaced) m_clickCode = kClickReplaced;
    if (reason == kCloseReasonTimeout && m_records.c.click == 0) m_records.c.click = kClickTimeout;
    return KGlidePadBase::RequestClose(reason);
}

int KNewStyleWarnTip::Close() {
    if (m_state == kTipClosed) return 0;
    rz::EnableBallShrink(1, kName);
    return KGlidePadBase::Close();
}
