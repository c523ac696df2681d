// The horizontal slider ("slider"): a background skin inside margins and a thumb that the user drags
// or moves by pressing on the track. Its position is a percentage; each move is offered to the host
// window, which may refuse it, and the release reports the final position.
#pragma once

#include "lmui/lm_window.h"

#include <string>

// The record of a slider's WM_NOTIFY to its host window (wParam: the host's dialog id).
struct LmSliderNotify {
    NMHDR header;
    uint32_t sliderId;
    int32_t oldPosition;
    int32_t newPosition;
    // Set non-zero by the receiver to refuse a change.
    int32_t result;
};

class LmSlider : public CLmWindow {
public:
    static constexpr UINT kPositionChanging = 11;
    static constexpr UINT kPositionChanged = 12;
    static constexpr int kDefaultThumbWidth = 10;

    const char* GetObjectClass() const override { return "slider"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    uint32_t ModifyState(uint32_t add, uint32_t remove) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    [[nodiscard]] int Position() const { return m_position; }
    [[nodiscard]] const RECT& Thumb() const { return m_thumb; }
    [[nodiscard]] bool IsDragging() const { return (m_flags & kDragging) != 0; }

    // The thumb's left edge for a position; a slider narrower than its thumb counts as exactly as
    // wide as the thumb.
    [[nodiscard]] static int ThumbLeft(int left, int width, int thumbWidth, int position);
    // The position of a thumb whose left edge is at x; 0 when the thumb fills the slider.
    [[nodiscard]] static int PositionAt(int x, int left, int width, int thumbWidth);
    // x kept to where the thumb's left edge may go.
    [[nodiscard]] static int ClampThumbLeft(int x, int left, int width, int thumbWidth);

private:
    enum Flags { kDragging = 0x1, kOverThumb = 0x2 };

    [[nodiscard]] int ThumbWidth() const;
    void PlaceThumb();
    // Moves the thumb's left edge and offers the new position to the host; put back when refused.
    void MoveThumbTo(int thumbLeft);
    LRESULT NotifyHost(UINT code, int oldPosition, int newPosition);
    void OnPress(POINT point);
    void OnMove(POINT point);
    void Paint(HDC dc);

    int m_position = 0;
    int m_dragOffset = 0;
    int m_bgLeftMargin = 0;
    int m_bgRightMargin = 0;
    int m_bgTopMargin = 0;
    int m_bgBottomMargin = 0;
    std::string m_skinBg;
    std::string m_skin;
    RECT m_thumb{};
    int m_flags = 0;
};
