#include "lmui/lm_font_text.h"

#include "common/text.h"
#include "lmui/lm_font_pool.h"
#include "lmui/lm_values.h"

HRESULT CLmFontText::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmWindow::SetAttribute(name, value, loading))) return S_OK;
    if (!lm::Equals(name, "fontname") || !value) return E_FAIL;
    m_fontName = rz::Utf8ToWide(value);
    return S_OK;
}

// The face is looked for once; the font made from it lives as long as the control.
HFONT CLmFontText::ResolveFont() const {
    HFONT own = CLmWindow::ResolveFont();
    if (!m_fontChosen) {
        m_fontChosen = true;
        const bool installed = !m_fontName.empty() && (LmFontPool::FontExists((m_fontName + L" (TrueType)").c_str()) ||
                                                       LmFontPool::FontExists(m_fontName.c_str()));
        LOGFONTW font{};
        if (installed && own && ::GetObjectW(own, sizeof(font), &font)) {
            wcsncpy_s(font.lfFaceName, m_fontName.c_str(), _TRUNCATE);
            font.lfCharSet = DEFAULT_CHARSET;
            m_font.reset(::CreateFontIndirectW(&font));
        }
    }
    return m_font ? m_font.get() : own;
}
