// One laid-out piece of a text object of the second rich text control: part of its text in a box
// of one line. The text object that cut it gives it its style and state.
#pragma once

#include "lmui/lm_rich_atom_obj.h"

#include <string>

class CLmRichTextSubTextObj : public CLmRichAtomObj {
public:
    CLmRichTextSubTextObj(std::wstring text, const LmRectF& rect) : m_text(std::move(text)) { m_rect = rect; }
    const char* GetObjectClass() const override { return "char"; }

    void Draw(IRichTextGraphics& graphics) const {
        graphics.FillBackground(m_rect);
        graphics.DrawText(m_text.c_str(), int(m_text.size()), m_rect);
    }
    [[nodiscard]] const std::wstring& GetText() const { return m_text; }

private:
    std::wstring m_text;
};
