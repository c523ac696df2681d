// The news push tip "push_msg_tip": the news item that the push-message controller asked for, in
// the page that the pop channel downloaded with its rule. Before it shows it checks the pop
// control, the desktop pop, the game optimiser, the pop history, other pushes, the news mini-site
// and the news-user tests; it reports show and click to the pop channel, opens the news the user
// clicks and counts the open for advertising.
#pragma once

#include "common/handle.h"
#include "floattip/tips/k_push_card_tip_base.h"

#include <optional>
#include <string>
#include <vector>

class KPushTip final : public KPushCardTipBase {
public:
    KPushTip();
    ~KPushTip() override;

    // The page's usage records go through the report pool.
    int ReportTelvo(const std::wstring& record, const std::wstring& values) override;
    void RegisterScriptFunctions(HSQUIRRELVM vm) override;

    // "CppOpenUrl": the browser, else the news reader, else the window base's way; then the
    // advertising count and the clicked-news record. Nothing for an address not of the web.
    void OpenNews(const std::wstring& url);
    // "CppDoEvent"; what the event answers the page, when it answers.
    [[nodiscard]] std::optional<int64_t> DoEvent(const std::wstring& event, const std::wstring& position, bool clicked);
    [[nodiscard]] int PalluxStatusNow() const;

    // The advertising request's fields, as the push scene's configuration gives them.
    void SetAdvertising(std::wstring mtId, std::wstring ccode);

protected:
    bool IsTipCanShow() override;
    void LogRefusedAtCreate() override;
    void RecordGroupShown(int groupId) override;
    void OnCardShown() override;
    void OnCardClosing() override;

private:
    void WritePushInfo(int code);
    void WriteBoxRecord(const wchar_t* tab);
    void StartAdvertisingRequest();
    void QueueShowRecord();
    void QueueClickRecord(const std::wstring& position, bool clicked);

    bool m_browserFound = false;
    std::vector<rz::UniqueHandle> m_advertising;
    std::wstring m_mtId;
    std::wstring m_ccode;
};
