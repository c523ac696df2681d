#include "lmui/lm_font_pool.h"

#include "common/gdiplus.h"
#include "common/handle.h"
#include "lmui/lm_dpi_scale.h"
#include "lmui/lm_png_pool.h"

#include <cmath>
#include <cstdlib>

namespace {
const wchar_t* GetFontFilePath(const std::wstring& face) {
    if (face == L"微软雅黑" || face == L"Microsoft YaHei") return L"msyh.ttf";
    if (face == L"宋体") return L"simsun.ttc";
    if (face == L"SimSun") return L"SimSun.ttc";
    return nullptr;
}
bool IsYaHei(const std::wstring& face) { return face == L"微软雅黑" || face == L"Microsoft YaHei"; }
}  // namespace

LmFontPool& LmFontPool::Instance() {
    static LmFontPool* const instance = new LmFontPool;
    return *instance;
}

LmFontPool::LmFontPool() {
    // GDI+ text needs GDI+ started, which the PNG pool does.
    (void)LmPngPool::Instance();
    SetDefaultFont(ChooseFace(&LmFontPool::FontExists), -12);
}

bool LmFontPool::FontExists(const wchar_t* valueName) {
    rz::UniqueKey key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0, KEY_READ,
                        key.put()) != ERROR_SUCCESS)
        return false;
    return ::RegQueryValueExW(key.get(), valueName, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

int LmFontPool::FontIdHeight(WORD fontId, int defaultHeight, double scale) {
    const int height = defaultHeight - static_cast<signed char>(fontId >> 8);
    return scale == 1.0 ? height : static_cast<int>(scale * height);
}

HFONT LmFontPool::CreateDefaultFont() {
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(m_default), &m_default);
    m_default.lfHeight = m_height;
    wcsncpy_s(m_default.lfFaceName, m_face.c_str(), _TRUNCATE);
    m_default.lfQuality = IsYaHei(m_face) ? CLEARTYPE_QUALITY : ANTIALIASED_QUALITY;
    return ::CreateFontIndirectW(&m_default);
}

void LmFontPool::SetDefaultFont(const std::wstring& face, int height) {
    m_face = face;
    m_height = height;
    HFONT font = CreateDefaultFont();
    if (auto old = m_fonts.find(0); old != m_fonts.end()) {
        ::DeleteObject(old->second);
        m_fonts.erase(old);
    }
    if (font) m_fonts[0] = font;
    m_privateFace = face;
    LoadPrivateFont();
}

HFONT LmFontPool::GetFont(WORD fontId, BOOL dpiAware) {
    const uint32_t key = uint32_t(fontId) | (dpiAware ? 0x80000000u : 0u);
    if (auto found = m_fonts.find(key); found != m_fonts.end()) return found->second;
    LOGFONTW font = m_default;
    font.lfWeight = (fontId & 4) ? FW_BOLD : FW_NORMAL;
    font.lfUnderline = (fontId & 2) ? TRUE : FALSE;
    font.lfItalic = (fontId & 1) ? TRUE : FALSE;
    font.lfHeight = FontIdHeight(fontId, m_height, dpiAware ? LmDpiScale::Instance().GetScale() : 1.0);
    HFONT made = ::CreateFontIndirectW(&font);
    if (made) m_fonts[key] = made;
    return made;
}

BOOL LmFontPool::IsYaHeiFace() const { return IsYaHei(m_face); }

int LmFontPool::FontHeightDelta(HFONT font, BOOL dpiAware) const {
    LOGFONTW logFont{};
    if (!font || !::GetObjectW(font, sizeof(logFont), &logFont)) return 0;
    const int base = dpiAware ? static_cast<int>(m_height * LmDpiScale::Instance().GetScale()) : m_height;
    return base - logFont.lfHeight;
}

void LmFontPool::DrawTextAdjusted(HDC dc, const wchar_t* text, int length, const RECT& rect) const {
    RECT adjusted = rect;
    if (IsYaHeiFace()) {
        const int d = FontHeightDelta(static_cast<HFONT>(::GetCurrentObject(dc, OBJ_FONT)), FALSE);
        adjusted.top -= 3 + 3 * d;
        adjusted.bottom -= 3 + 3 * d;
        const int least = std::abs(m_height) + 4 + 3 * d;
        if (adjusted.bottom - adjusted.top < least) adjusted.bottom = adjusted.top + least;
    }
    ::DrawTextW(dc, text, length, &adjusted, DT_CENTER | DT_SINGLELINE);
}

Gdiplus::FontFamily* LmFontPool::PrivateFamily() const {
    return m_usePrivateFont && !m_privateFamilies.empty() ? m_privateFamilies.front().get() : nullptr;
}

void LmFontPool::LoadPrivateFont() {
    m_privateFamilies.clear();
    const wchar_t* file = GetFontFilePath(m_privateFace);
    if (!file) return;
    wchar_t windows[MAX_PATH] = {};
    const UINT length = ::GetWindowsDirectoryW(windows, MAX_PATH);
    if (!length || length >= MAX_PATH) return;
    std::wstring path = windows;
    if (path.back() != L'\\') path += L'\\';
    path += L"fonts\\";
    path += file;
    if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return;
    Gdiplus::PrivateFontCollection collection;
    if (collection.AddFontFile(path.c_str()) != Gdiplus::Ok) return;
    const INT count = collection.GetFamilyCount();
    if (count <= 0) return;
    std::vector<Gdiplus::FontFamily> families(count);
    INT found = 0;
    collection.GetFamilies(count, families.data(), &found);
    for (INT i = 0; i < found; ++i)
        m_privateFamilies.push_back(std::unique_ptr<Gdiplus::FontFamily>(families[i].Clone()));
}
