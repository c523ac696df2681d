// A text of the second rich text control ("text"): drawn in its own style class and cut into
// one-line pieces at each layout, hit where any piece is.
#pragma once

#include "lmui/lm_rich_text_sub_text_obj.h"
#include "lmui/lm_richtext_obj_base.h"

#include <memory>
#include <string>
#include <vector>

class CLmRichtextObj : public CLmRichtextObjBase {
public:
    const char* GetObjectClass() const override { return "text"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    BOOL LoadFromXml(const TiXmlElement* element) override;

    CLmRichAtomObj* HitTest(float x, float y) override;
    LmStyle& GetStyle() const override;
    uint32_t GetState() const override { return m_state; }
    // A style whose hover colour, font or background differs from the normal one, both being set.
    bool HasStateLook() const override;
    RECT GetIntRect() const override;
    void Draw(HDC dc, HRGN region) override;
    void Layout(HDC dc, LmRichLayoutPen& pen, const LmRectF& bounds) override;
    void SetText(std::wstring text) override;

    [[nodiscard]] const std::vector<std::unique_ptr<CLmRichTextSubTextObj>>& Pieces() const { return m_pieces; }

private:
    void AddPiece(int count, LmRectF rect);

    std::string m_className;
    int m_adjust = 0;
    std::vector<std::unique_ptr<CLmRichTextSubTextObj>> m_pieces;
    const wchar_t* m_cut = nullptr;
};
