// One channel of the animate element: one or two named values, each moved from a start to an end
// value over a delay and a duration in milliseconds through an easing curve. A channel is written
// in a layout as "[from,to]:[from,to]|delay,duration,ease", one pair per key of GetKeys.
#pragma once

#include "common/win.h"
#include "lmui/ease_tween_animate_data.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

struct LmAnimateValue {
    double from = 0;
    double to = 0;
    double current = 0;
    double previous = 0;
    // The least change worth a repaint: one frame's worth at 60 frames a second.
    double threshold = 0.1;
    // Runs over a duration of 1 with the progress as its time.
    std::unique_ptr<ease_tween::IAnimateData> ease;
};

class CLMAnimateBase {
public:
    CLMAnimateBase() = default;
    CLMAnimateBase(const CLMAnimateBase&) = delete;
    CLMAnimateBase& operator=(const CLMAnimateBase&) = delete;
    virtual ~CLMAnimateBase() = default;

    // The value names joined by ':'.
    [[nodiscard]] virtual const char* GetKeys() const = 0;
    // The whole attribute value; only a text whose values and timing both parse makes the channel
    // valid.
    virtual BOOL Parse(const char* text);
    virtual BOOL ParseTiming(std::string_view text);
    virtual BOOL ParseValues(std::string_view text);
    virtual BOOL ParseKey(const std::string& name, std::string_view text);
    // Advances by `elapsedMs` and moves the values; FALSE when the channel has no duration.
    virtual BOOL Apply(int elapsedMs);
    virtual int Rewind();
    [[nodiscard]] virtual bool IsStarted() const;
    [[nodiscard]] virtual bool IsOver() const;
    [[nodiscard]] virtual bool IsValid() const { return m_parsed; }
    // Adds `elapsedMs`; the progress is 0 before the delay, then runs to 1 and stays there.
    virtual bool Advance(double& progress, int elapsedMs);
    [[nodiscard]] virtual bool HasChanged() const;

    // The value of that name, or null.
    [[nodiscard]] const LmAnimateValue* Find(const std::string& name) const;
    [[nodiscard]] double Duration() const { return m_duration; }
    [[nodiscard]] double Delay() const { return m_delay; }
    [[nodiscard]] double Elapsed() const { return m_elapsed; }
    [[nodiscard]] int EaseIndex() const { return m_easeIndex; }

protected:
    [[nodiscard]] bool HasDuration() const;

    bool m_parsed = false;
    double m_duration = 0;
    double m_delay = 0;
    double m_elapsed = 0;
    std::map<std::string, LmAnimateValue> m_values;
    int m_easeIndex = 0;
};
