// The pop centre's client: the suite's separate pop-centre process decides whether a pop id may
// show and hears when a tip shows and closes. Made on the stack for each question.
#pragma once

#include <string>

class KPopClientWarp {
public:
    // May the pop show? Yes when disabled, when no pop centre runs, when the centre does not
    // take the question, or when its verdict is 1; otherwise the centre hears of the refusal.
    bool ShouldPop(int popId);

    bool AskPopCentre(int popId);
    void NotifyRefused(int popId);
    int QueryPop(int popId);
    int NotifyShown(int popId);
    int NotifyClosed(int popId, int reason);
    // The end of a tip that showed: the centre hears that `popId` closed for `reason`, then that
    // it is refused, as every tip tells it.
    void NotifyEnded(int popId, int reason);

    void SetEnabled(bool enabled) { m_enabled = enabled ? 1 : 0; }
    [[nodiscard]] const std::wstring& LastReason() const { return m_reason; }

private:
    struct Answer {
        int result;
        std::wstring reason;
    };
    // One call of "OnIpcServer"; result 0 when the call fails.
    static Answer Call(int funType, int popId, const wchar_t* popData, const int* closeReason);

    std::wstring m_reason;
    int m_enabled = 1;
};

// Whether the pop centre runs: its mutex, local or global, already exists.
[[nodiscard]] bool IsPopCentreRunning();
