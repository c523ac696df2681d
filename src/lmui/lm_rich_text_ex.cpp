#include "lmui/lm_rich_text_ex.h"

#include "lmui/lm_style.h"

LmRichMarkupRules CLmRichTextEx::Rules() const {
    const LmStyle& style = Style();
    LmRichMarkupRules rules = CLmRichText::Rules();
    // Only a break advances by the scaled line spacing; wraps take the style's own.
    rules.wrapSpacing = style.lineSpacing;
    rules.sizesAndGroups = false;
    rules.images = true;
    rules.signedOffset = false;
    rules.linkColours = false;
    rules.runBoxGrowth = 1;
    rules.gdiplus = true;
    rules.renderingHint = style.textRenderingHint;
    return rules;
}
