#include "lmui/lm_normal_skin.h"

#include "common/module_path.h"
#include "common/safe_path.h"
#include "common/text.h"
#include "lmui/lm_png_skin.h"
#include "lmui/lm_skin_pool.h"
#include "lmui/lm_values.h"

#include <algorithm>
#include <string_view>

int LmConfiguredSkinAlpha(const std::wstring& moduleFolder, const std::string& key, int fallback) {
    const std::wstring file = rz::JoinPath(moduleFolder, L"data\\skin\\skincfg.ini");
    const int value = int(::GetPrivateProfileIntW(L"alpha", rz::Utf8ToWide(key).c_str(), fallback, file.c_str()));
    return std::clamp(value, 0, 255);
}

BOOL CLmNormalSkin::Load(const TiXmlElement* element) {
    CLmSkinBase::Load(element);
    return TRUE;
}

HRESULT CLmNormalSkin::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmSkinBase::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    if (n == "file") return m_file = value, S_OK;
    if (n == "extern_alpha_key") return m_alphaKey = value, S_OK;
    static const struct {
        const char* name;
        int CLmNormalSkin::*field;
    } kFields[] = {
        {"src", &CLmNormalSkin::m_src},
        {"subwidth", &CLmNormalSkin::m_subWidth},
        {"left", &CLmNormalSkin::m_left},
        {"top", &CLmNormalSkin::m_top},
        {"alpha", &CLmNormalSkin::m_alpha},
        {"margin_left", &CLmNormalSkin::m_marginLeft},
        {"margin_right", &CLmNormalSkin::m_marginRight},
        {"margin_top", &CLmNormalSkin::m_marginTop},
        {"margin_bottom", &CLmNormalSkin::m_marginBottom},
        {"flip", &CLmNormalSkin::m_flip},
        {"middle_tile", &CLmNormalSkin::m_middleTile},
    };
    for (const auto& f : kFields)
        if (n == f.name) return this->*f.field = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

bool CLmNormalSkin::LoadImage() {
    if (m_loaded) return true;
    m_loaded = LmSkinPool::Instance().LoadSkinBitmap(m_src, rz::Utf8ToWide(m_file), m_bitmap, FileType());
    if (ReadsConfiguredAlpha() && !m_alphaKey.empty())
        m_alpha = LmConfiguredSkinAlpha(rz::GetModuleDir(rz::GetCurrentModule()), m_alphaKey, 255);
    return true;
}

SIZE CLmNormalSkin::GetSkinSize() { return SIZE{m_subWidth ? m_subWidth : m_bitmap.Width(), m_bitmap.Height()}; }

void CLmNormalSkin::Draw(HDC dc, const RECT& rect, int index, BYTE) {
    if (!m_loaded || !m_bitmap.Exists()) return;
    const LmSliceLayout layout{m_subWidth,    m_left,      m_top,          m_marginLeft,
                               m_marginRight, m_marginTop, m_marginBottom, m_middleTile};
    LmDrawSlices(dc, rect, index, Alpha(), m_bitmap, layout, false, false);
}

void CLmNormalSkin::DrawPartAlpha(HDC dc, const RECT& dest, const RECT& source, BYTE alpha) {
    if (!m_bitmap.Exists()) return;
    LmAlphaBlendBitmap(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, m_bitmap, source.left,
                       source.top, source.right - source.left, source.bottom - source.top, alpha);
}

void CLmNormalSkin::DrawTiled(HDC dc, const RECT& rect, BYTE) {
    const int w = m_bitmap.Width(), h = m_bitmap.Height();
    // A missing picture or an empty tile would never fill the rectangle.
    if (w < 1 || h < 1) return;
    for (int y = rect.top; y + h <= rect.bottom; y += h)
        for (int x = rect.left; x + w <= rect.right; x += w)
            LmAlphaBlendBitmap(dc, x, y, w, h, m_bitmap, 0, 0, w, h, Alpha());
}

void CLmNormalSkin::DrawGray(HDC dc, const RECT& dest, const RECT& source) {
    if (!m_bitmap.Exists()) return;
    if (!m_grayBuilt) {
        if (!m_grayCache.Create(m_bitmap.Width(), m_bitmap.Height())) return;
        m_grayCache.CopyFrom(m_bitmap, m_bitmap.Width(), m_bitmap.Height());
        LmMakeGray(m_grayCache);
        m_grayBuilt = 1;
    }
    LmAlphaBlendBitmap(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, m_grayCache,
                       source.left, source.top, source.right - source.left, source.bottom - source.top, Alpha());
}
