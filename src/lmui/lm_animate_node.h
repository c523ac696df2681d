// The "animate" panel: its children are composed into one image that is moved, scaled and faded
// as a whole by its channels, and that can step a child image through its sub-images. A caller
// drives it: it sets the playing flag, feeds each channel's Apply with the elapsed milliseconds
// and repaints the node.
#pragma once

#include "common/gdiplus.h"
#include "lmui/lm_alpha_animate.h"
#include "lmui/lm_dialog.h"
#include "lmui/lm_scale_animate.h"
#include "lmui/lm_sequence_frame_animate.h"
#include "lmui/lm_transform_animate.h"

#include <memory>
#include <string>

class CLMAnimateNode : public CLmDialog {
public:
    CLMAnimateNode();
    ~CLMAnimateNode() override;

    const char* GetObjectClass() const override { return "animate"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    void Paint(HDC dc, HRGN region) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    void SetPlaying(bool playing) { m_playing = playing; }
    [[nodiscard]] bool IsPlaying() const { return m_playing; }
    [[nodiscard]] CLMTransformAnimate& TransformChannel() { return m_transform; }
    [[nodiscard]] CLMAlphaAnimate& AlphaChannel() { return m_alpha; }
    [[nodiscard]] CLMScaleAnimate& ScaleChannel() { return m_scale; }
    [[nodiscard]] CLMSequenceFrameAnimate& SequenceChannel() { return m_sequence; }
    [[nodiscard]] bool HasComposedImage() const { return m_composed != nullptr; }

private:
    // Paints the children into a new composed image over their united rectangles grown by 1.
    void Compose();
    void DrawComposed(HDC dc);

    std::string m_group;
    CLMTransformAnimate m_transform;
    CLMAlphaAnimate m_alpha;
    CLMScaleAnimate m_scale;
    CLMSequenceFrameAnimate m_sequence;
    bool m_playing = false;
    int m_hideAfterPlay = 0;
    std::unique_ptr<Gdiplus::Bitmap> m_composed;
    RECT m_composedRect{};
    uint32_t m_sequenceTargetId = 0;
};
