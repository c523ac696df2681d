// A progress bar put together from child controls of the layout: a track (id 1), a fill (id 2)
// and a marker (id 3) that sits at the end of the fill.
#pragma once

#include "lmui/lm_dialog.h"

class LmComposeProgress : public CLmDialog {
public:
    LmComposeProgress();

    const char* GetObjectClass() const override { return "composeprogress"; }
    BOOL Load(const TiXmlElement* element) override;
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    void Paint(HDC dc, HRGN region) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void RepositionChild(CLmWindow* child) override;

    [[nodiscard]] uint32_t GetValue() const { return m_value; }
    [[nodiscard]] uint32_t GetMax() const { return m_max; }

private:
    void PlaceParts();

    uint32_t m_track = 0;
    uint32_t m_fill = 0;
    uint32_t m_marker = 0;
    uint32_t m_max = 100;
    uint32_t m_value = 0;
    int m_clipRegion = 1;
};
