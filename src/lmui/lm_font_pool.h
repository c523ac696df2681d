// Fonts by 16-bit font id: bit 0 italic, bit 1 underline, bit 2 bold, the high byte a signed number
// of pixels larger than the default font. Built from one default face chosen once from the fonts of
// the machine, optionally scaled for the display, and kept until the process ends.
#pragma once

#include "common/win.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Gdiplus {
class FontFamily;
}

class LmFontPool {
public:
    static LmFontPool& Instance();

    [[nodiscard]] HFONT GetFont(WORD fontId, BOOL dpiAware);
    void SetDefaultFont(const std::wstring& face, int height);
    [[nodiscard]] BOOL IsYaHeiFace() const;
    [[nodiscard]] int FontHeightDelta(HFONT font, BOOL dpiAware) const;
    void DrawTextAdjusted(HDC dc, const wchar_t* text, int length, const RECT& rect) const;

    [[nodiscard]] const std::wstring& DefaultFace() const { return m_face; }
    [[nodiscard]] int DefaultHeight() const { return m_height; }
    // The first private family when private fonts are switched on; null otherwise.
    [[nodiscard]] Gdiplus::FontFamily* PrivateFamily() const;

    // The default face for the font value names that exist on the machine.
    template <typename Exists>
    [[nodiscard]] static std::wstring ChooseFace(Exists exists);
    // The LOGFONT height of a font id: the default height less the id's size step, scaled when asked.
    [[nodiscard]] static int FontIdHeight(WORD fontId, int defaultHeight, double scale);

    // Whether the machine's font list has a value of that name ("Face (TrueType)" or "Face").
    static bool FontExists(const wchar_t* valueName);

private:
    LmFontPool();
    HFONT CreateDefaultFont();
    void LoadPrivateFont();

    LOGFONTW m_default{};
    std::unordered_map<uint32_t, HFONT> m_fonts;
    std::wstring m_face = L"宋体";
    int m_height = -12;
    std::wstring m_privateFace;
    std::vector<std::unique_ptr<Gdiplus::FontFamily>> m_privateFamilies;
    bool m_usePrivateFont = false;
};

template <typename Exists>
std::wstring LmFontPool::ChooseFace(Exists exists) {
    static const struct {
        const wchar_t* valueName;
        const wchar_t* face;
    } kFaces[] = {
        {L"微软雅黑 (TrueType)", L"微软雅黑"},
        {L"Microsoft YaHei (TrueType)", L"Microsoft YaHei"},
        {L"Microsoft YaHei (TrueType) & Microsoft YaHei UI (TrueType)", L"Microsoft YaHei"},
        {L"Microsoft YaHei & Microsoft YaHei UI (TrueType)", L"Microsoft YaHei"},
        {L"宋体 & 新宋体 (TrueType)", L"宋体"},
        {L"SimSun & NSimSun (TrueType)", L"SimSun"},
    };
    for (const auto& f : kFaces)
        if (exists(f.valueName)) return f.face;
    return L"宋体";
}
