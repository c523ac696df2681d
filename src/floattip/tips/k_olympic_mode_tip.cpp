#include "floattip/tips/k_olympic_mode_tip.h"

#include "common/ball_clients.h"
#include "common/telvo/k_telvo_no_qarn_file_wrap.h"

namespace {

constexpr int kDefaultPriority = 53;
constexpr int kReasonReplaced = 3;

}  // namespace

KOlympicModeTip::KOlympicModeTip() : KAboveBallTip(kName, kPage, kDefaultPriority) {}

void KOlympicModeTip::OnPageReady() { (void)ReadyPage(false); }

int KOlympicModeTip::Show(int x, int y, int show) {
    KGlidePadBase::Show(x, y, show);
    WriteRecord(kClickShown);
    return 0;
}

void KOlympicModeTip::OnClick(const std::wstring& what) {
    if (what == L"close") {
        m_clickCode = kClickClose;
    } else if (what == L"view_detail") {
        Notify(L"no_need");
        m_clickCode = kClickRestore;
    } else if (what == L"use") {
        m_clickCode = kClickUse;
    }
}

int KOlympicModeTip::RequestClose(int reason) {
    if (reason == kReasonReplaced) m_clickCode = kClickReplaced;
    return KGlidePadBase::RequestClose(reason);
}

int KOlympicModeTip::Close() {
    if (m_state == kTipClosed) return 0;
    rz::EnableBallShrink(1, kName);
    WriteRecord(m_clickCode);
    return KGlidePadBase::Close();
}

void KOlympicModeTip::WriteRecord(int click) {
    KTelvoNoQarnFileWrap record;
    if (!record.SetTable(kRecord) || !record.Interface()) return;
    record.Interface()->AddInt(L"display", 1);
    record.Interface()->AddInt(L"click", click);
    record.Interface()->Write(0);
}
