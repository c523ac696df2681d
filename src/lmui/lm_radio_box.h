// A radio button ("radio"): a box skin by state and check followed by the control's text. The
// buttons of one group, also the unnamed one, check each other off.
#pragma once

#include "lmui/lm_box_text_wnd.h"

class CLmRadioBox : public CLmBoxTextWnd {
public:
    CLmRadioBox();
    ~CLmRadioBox() override;

    const char* GetObjectClass() const override { return "radio"; }
    BOOL Load(const TiXmlElement* element) override;
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    [[nodiscard]] const std::string& Group() const { return m_group; }

protected:
    RECT BoxRect() override;
    int BoxHeight() override { return ScaleForDpi(m_boxSize); }
    // The plain radio moves its box down a pixel for the YaHei face.
    [[nodiscard]] virtual bool CorrectsFace() const { return true; }

private:
    std::string m_group;
    std::string m_joinedGroup;
    bool m_joined = false;
};
