// The push recommendation tip "push_msg_rcmd_tip": the recommendation that the controller of
// scene 202 asked for, in the page that the pop channel downloaded. A card above the ball like
// the news push, with a main and a close button and its own click record.
#pragma once

#include "floattip/tips/k_push_card_tip_base.h"

#include <string>

class KPushRcmdTip final : public KPushCardTipBase {
public:
    KPushRcmdTip();

    void RegisterScriptFunctions(HSQUIRRELVM vm) override;

    // "CppClickReport": the click record with the recommendation's name and group.
    void WriteClickReport(int click);

    [[nodiscard]] const std::wstring& RecommendationName() const { return m_rcmdName; }
    [[nodiscard]] const std::wstring& GroupIdText() const { return m_groupIdText; }

protected:
    bool IsTipCanShow() override;
    void LogRefusedAtCreate() override;
    void RecordGroupShown(int groupId) override;

private:
    std::wstring m_rcmdName;
    std::wstring m_groupIdText;
};

// The click record of the ball's recommendations, written at once.
void WriteBallPushClickRecord(const std::wstring& name, int click, const std::wstring& groupIdText);
