// A text control with a font face of its own ("fonttext"): the window's font with the face
// replaced, when that face is installed.
#pragma once

#include "common/handle.h"
#include "lmui/lm_window.h"

#include <string>

class CLmFontText : public CLmWindow {
public:
    const char* GetObjectClass() const override { return "fonttext"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    HFONT ResolveFont() const override;

private:
    std::wstring m_fontName;
    mutable rz::UniqueFont m_font;
    mutable bool m_fontChosen = false;
};
