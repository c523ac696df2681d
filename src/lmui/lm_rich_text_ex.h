// The rich text control with images ("richtextex"): the markup of the plain rich text drawn with
// GDI+ in anti-aliased text and a float pen, with inline pictures ("img") and without sizes and
// vertical groups. A link click is reported to the host window itself.
#pragma once

#include "lmui/lm_rich_text.h"

class CLmRichTextEx : public CLmRichText {
public:
    const char* GetObjectClass() const override { return "richtextex"; }

protected:
    [[nodiscard]] LmRichMarkupRules Rules() const override;
    [[nodiscard]] HWND LinkTarget() const override { return HostWindow(); }
    void AdjustForFace(RECT&) override {}
};
