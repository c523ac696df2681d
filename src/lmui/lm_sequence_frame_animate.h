// The animate element's frame channel: steps a child image through its sub-images, at most one
// frame forward per step.
#pragma once

#include "lmui/lm_animate_base.h"

#include <cstdint>

class CLmDialog;

class CLMSequenceFrameAnimate : public CLMAnimateBase {
public:
    const char* GetKeys() const override { return "sequence"; }
    BOOL Apply(int elapsedMs) override;
    [[nodiscard]] bool HasChanged() const override { return m_frame != m_previousFrame; }

    // Sets the sub-image of the image control with that id under `panel` to the current frame.
    // Answers whether there was one.
    bool ApplyTo(CLmDialog& panel, uint32_t targetId);
    [[nodiscard]] int Frame() const { return m_frame; }

private:
    int m_frame = 0;
    int m_previousFrame = 0;
    // The target's handle, looked up at each use: the child may be removed at any time.
    uint32_t m_target = 0;
};
