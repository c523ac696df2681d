// The base of the objects that the second rich text control makes from its XML children: an id,
// a notify flag, a text and hover, pushed and disabled state bits.
#pragma once

#include "lmui/lm_rich_atom_obj.h"

#include <cstdint>
#include <string>

class TiXmlElement;

// The pen of a layout, and the box it lays out in.
struct LmRichLayoutPen {
    float x = 0;
    float y = 0;
};

class CLmRichtextObjBase : public CLmRichAtomObj {
public:
    const char* GetObjectClass() const override { return "richtextObjBase"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;

    virtual void Draw(HDC, HRGN) {}
    virtual void Layout(HDC dc, LmRichLayoutPen& pen, const LmRectF& bounds) = 0;
    // The "notifymsg" value when the id is not 0.
    [[nodiscard]] int GetNotifyFlag() const { return m_id ? m_notify : 0; }
    // state = (state | add) & ~remove, telling the tooltip and repainting a state look.
    void ModifyState(uint32_t remove, uint32_t add);
    [[nodiscard]] uint32_t GetOwnState() const { return m_state; }
    [[nodiscard]] int GetId() const { return m_id; }
    virtual void SetText(std::wstring text) { m_text = std::move(text); }
    [[nodiscard]] const std::wstring& GetText() const { return m_text; }
    // The attributes, and for objects with a text the element's text.
    virtual BOOL LoadFromXml(const TiXmlElement* element) { return CLmObject::Load(element); }

protected:
    int m_notify = 0;
    int m_id = 0;
    std::wstring m_text;
    uint32_t m_state = 0;
};
