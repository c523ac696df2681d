#include "lmui/lm_style.h"

#include "lmui/lm_values.h"

#include <string_view>

namespace {
// DT_MODIFYSTRING would let DrawText write into the control's text.
UINT TextMode(const char* value) { return lm::ParseHex(value) & ~UINT(DT_MODIFYSTRING); }
}  // namespace

HRESULT LmStyle::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmObject::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    struct ColourField {
        const char* name;
        COLORREF LmStyle::*field;
    };
    static const ColourField kColours[] = {
        {"crbg", &LmStyle::crBg},     {"crbghover", &LmStyle::crBgHover}, {"crbgpush", &LmStyle::crBgPush},
        {"crtext", &LmStyle::crText}, {"crhover", &LmStyle::crHover},     {"crdisabled", &LmStyle::crDisabled},
        {"crpush", &LmStyle::crPush}, {"crshadow", &LmStyle::crShadow},
    };
    for (const auto& c : kColours)
        if (n == c.name) return this->*c.field = lm::ParseColor(value), S_OK;
    struct IntField {
        const char* name;
        int LmStyle::*field;
    };
    static const IntField kInts[] = {
        {"x-margin", &LmStyle::xMargin},
        {"y-margin", &LmStyle::yMargin},
        {"spacing", &LmStyle::spacing},
        {"linespacing", &LmStyle::lineSpacing},
        {"shadow", &LmStyle::shadow},
        {"gdiplus", &LmStyle::gdiplus},
        {"gdipluscalctxt", &LmStyle::gdiplusCalcText},
        {"yhresizedisable", &LmStyle::yaheiResizeDisable},
        {"gditxtrndhit", &LmStyle::textRenderingHint},
        {"alphabg", &LmStyle::alphaBg},
        {"alphatxt", &LmStyle::alphaText},
        {"bggdiplus", &LmStyle::bgGdiplus},
    };
    for (const auto& c : kInts)
        if (n == c.name) return this->*c.field = lm::ParseInt(value), S_OK;
    if (n == "textmode") return textMode = TextMode(value), S_OK;
    if (n == "textmodeex") return textModeEx = TextMode(value), S_OK;
    if (n == "font") return font = WORD(lm::ParseHex(value)), S_OK;
    if (n == "hoverfont") return hoverFont = WORD(lm::ParseHex(value)), S_OK;
    if (n == "pushfont") return pushFont = WORD(lm::ParseHex(value)), S_OK;
    if (n == "margin") return xMargin = yMargin = lm::ParseInt(value), S_OK;
    if (n == "skin") return skin = value, S_OK;
    if (n == "name") return this->name = value, S_OK;
    if (n == "cursor") {
        if (std::string_view(value) == "hand") return cursor = 32649, S_OK;
        if (std::string_view(value) == "arrow") return cursor = 32512, S_OK;
        return E_FAIL;
    }
    return E_FAIL;
}
