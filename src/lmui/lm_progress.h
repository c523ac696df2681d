// The horizontal progress bar ("progress"): a track, a bar for the value between a minimum and a
// maximum, an optional percentage that changes colour where the bar covers it, and an indeterminate
// mode whose block moves one step at each paint.
#pragma once

#include "lmui/lm_window.h"

#include <cstdint>
#include <optional>
#include <string>

class CLmProgress : public CLmWindow {
public:
    const char* GetObjectClass() const override { return "progress"; }
    BOOL Load(const TiXmlElement* element) override { return CLmWindow::Load(element) ? TRUE : FALSE; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    [[nodiscard]] int Min() const { return m_min; }
    [[nodiscard]] int Max() const { return m_max; }
    [[nodiscard]] int Value() const { return m_value; }
    [[nodiscard]] const RECT& MarqueeRect() const { return m_marquee; }

    // The whole percentage of `value` between `min` and `max` (min below max, value inside),
    // and the width of a bar `width` wide at that value; computed in 64 bits.
    [[nodiscard]] static int Percent(int min, int max, int value);
    [[nodiscard]] static int BarWidth(int min, int max, int value, int width);
    // One step of the indeterminate block inside `control`; `restart` is cleared when taken.
    static void StepMarquee(RECT& block, int& origin, int& restart, const RECT& control);

    // The percentage text: "%d%%" and what a derived bar appends.
    [[nodiscard]] virtual std::wstring PercentText(int percent) const;

protected:
    // `barInset` replaces the horizontal inset of the bar, skinned or drawn.
    void Paint(HDC dc, std::optional<int> barInset);
    // Puts min and max in order and the value between them; false when the range is empty.
    bool NormaliseRange();

    int m_origin = 0;
    int m_min = 0;
    int m_max = 0;
    int m_value = 0;
    int m_skinPosX = 2;
    int m_showPercent = 0;
    int m_restart = 1;
    int m_indeterminate = 0;
    RECT m_marquee{};
    std::string m_bgSkin;
    std::string m_posSkin;
};
