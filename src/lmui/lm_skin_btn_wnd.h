// A button drawn as a skin by state with the control's text over it ("skinbtn").
#pragma once

#include "lmui/lm_window.h"

#include <string>

class CLmSkinBtnWnd : public CLmWindow {
public:
    const char* GetObjectClass() const override { return "skinbtn"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    BOOL NeedRedrawOnState() override { return TRUE; }
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

protected:
    void QuerySize(SIZE& size) override;

private:
    [[nodiscard]] const std::string& SkinName() const;
    void PaintButton(HDC dc);

    std::string m_skin;
};
