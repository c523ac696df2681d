// A horizontal slider put together from child controls of the layout: a track (id 3), a fill
// (id 4), a thumb (id 5) and two step buttons (id 1 subtracts, id 2 adds). It listens to its own
// children through the owner-event dialog.
#pragma once

#include "lmui/lm_owner_event_dlg.h"

class CLmSliderViewEx : public CLmOwnerEventDlg, private CLmOwnerEventDlg::IChildCtrlEventListener {
public:
    CLmSliderViewEx();
    ~CLmSliderViewEx() override;

    const char* GetObjectClass() const override { return "sliderviewex"; }
    BOOL Load(const TiXmlElement* element) override;
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void RepositionChild(CLmWindow* child) override;

    // Limits the value to 0 .. maximum; with `repaint` a change places the parts and repaints.
    void SetValue(int value, bool repaint);
    [[nodiscard]] int GetValue() const { return m_value; }
    [[nodiscard]] int GetMax() const { return m_max; }

private:
    void OnChildLButtonDown(CLmOwnerEventDlg*, CLmWindow* child, POINT point) override;
    void OnChildClick(CLmOwnerEventDlg*, CLmWindow* child, POINT point) override;
    void OnChildMouseLeave(CLmOwnerEventDlg*, CLmWindow* child) override;
    void OnChildMouseMove(CLmOwnerEventDlg*, CLmWindow* child, POINT point) override;

    // The value under mouse x; the current one while the track has no width.
    [[nodiscard]] int ValueAt(int x) const;
    void PlaceParts();

    int m_max = 100;
    int m_value = 0;
    int m_step = 1;
    POINT m_dragStart{};
    bool m_dragging = false;
    uint32_t m_thumb = 0;
    uint32_t m_fill = 0;
    uint32_t m_track = 0;
    int m_wheel = 1;
};

// The span of the fill for `value` of `maximum` over a track `width` wide: ratio at most 1, 0 for a
// maximum of 0, truncated.
[[nodiscard]] int LmProgressSpan(int64_t value, int64_t maximum, int width);
