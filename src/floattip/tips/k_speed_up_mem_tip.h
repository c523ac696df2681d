// The large memory warning beside the ball: how loaded memory is, and a one-click speed-up that
// the float panel runs. It also lights the ball's warning mark while it is up, and keeps the ball
// from hiding itself.
#pragma once

#include "floattip/k_mem_tip_base.h"
#include "scripthost/gdiplus_scope.h"

#include <cstdint>
#include <memory>

class KSpeedUpMemTip final : public KMemTipBase {
public:
    KSpeedUpMemTip();

    const char* GetNameA() override { return "seppdup_mem_tip"; }
    const wchar_t* GetNameW() override { return kMemTipPopName; }

    void OnCreate() override;
    void CalcTipRect(RECT& rect) override;
    LRESULT OnMoved(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnLoadRes(XrPage* page, const wchar_t* url, IXrResSink* sink) override;

    bool AskToShow() override;
    bool MayPlace() override { return KMemTipBase::MayPlace() && m_state == kTipShown; }
    void PreparePage() override;
    void PlaceAgain() override;
    int RecordTypes() override { return m_tipType == 1 ? 2 : 3; }
    int SpeedUpSource() override { return m_tipType == 1 ? 12 : 50; }
    void OnReportsEnded() override;
    void PushTipInfo(HSQUIRRELVM vm) override;
    const wchar_t* TipInfoNative() override { return L"CppGetTipInfo"; }

    [[nodiscard]] uint64_t MemSize() const { return m_memSize; }
    [[nodiscard]] int TipType() const { return m_tipType; }

protected:
    void MarkLinkClick() override { ReportClick(5); }
    void OnClosing() override;

private:
    void AdjustTail();
    void PlaceWithPageSize();
    // A part of one of the module's pictures for the page; false when it cannot be served.
    bool ServePartImage(const wchar_t* url, IXrResSink* sink);

    int m_tipType = 1;
    int m_score = 50;
    uint64_t m_memSize = 0;
    std::unique_ptr<rz::KGdiplusScope> m_gdiplus;
};
