// An easing value: an elapsed time and a duration mapped through one curve onto a begin value and a
// change. The animate element's channels hold one per animated value.
#pragma once

#include <cstdint>

namespace ease_tween {

class IAnimateData {
public:
    virtual ~IAnimateData() = default;
    // Time, duration, begin and change back to 0.
    virtual void Reset() = 0;
    // Adds `delta` to the time, never past the duration; answers the time before the step.
    virtual float Step(float delta) = 0;
    // Keeps the time.
    virtual void Set(float duration, float begin, float change) = 0;
    virtual int32_t SetTag(int32_t tag) = 0;
    [[nodiscard]] virtual int32_t GetTag() = 0;
    // The curve at the object's time and duration for another begin and change.
    [[nodiscard]] virtual float Ease(float begin, float change) = 0;
    [[nodiscard]] virtual float Value() = 0;
    // 1 once the time has reached the duration, else 0.
    [[nodiscard]] virtual float IsFinished() = 0;
    [[nodiscard]] virtual float GetChange() = 0;
    [[nodiscard]] virtual float GetBegin() = 0;
    virtual void SetTime(float time) = 0;
    [[nodiscard]] virtual float GetTime() = 0;
    [[nodiscard]] virtual float GetDuration() = 0;
};

// The one implementation, over a curve class with a static Calc(t, b, c, d).
template <typename Curve>
class KEaseTweenSimpleAnimateData final : public IAnimateData {
public:
    void Reset() override { m_t = m_d = m_b = m_c = 0; }
    float Step(float delta) override {
        const float before = m_t;
        m_t += delta;
        if (m_t > m_d) m_t = m_d;
        return before;
    }
    void Set(float duration, float begin, float change) override { m_d = duration, m_b = begin, m_c = change; }
    int32_t SetTag(int32_t tag) override { return m_tag = tag; }
    int32_t GetTag() override { return m_tag; }
    float Ease(float begin, float change) override { return Calc(m_t, begin, change, m_d); }
    float Value() override { return Calc(m_t, m_b, m_c, m_d); }
    float IsFinished() override { return m_t >= m_d ? 1.0f : 0.0f; }
    float GetChange() override { return m_c; }
    float GetBegin() override { return m_b; }
    void SetTime(float time) override { m_t = time; }
    float GetTime() override { return m_t; }
    float GetDuration() override { return m_d; }

private:
    // Every curve divides by the duration; without one the value is already at its end.
    static float Calc(float t, float b, float c, float d) { return d > 0 ? Curve::Calc(t, b, c, d) : b + c; }

    float m_t = 0;
    float m_d = 0;
    float m_b = 0;
    float m_c = 0;
    int32_t m_tag = 0;
};

}  // namespace ease_tween
