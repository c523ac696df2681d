#include "lmui/lm_image_skin.h"

#include "lmui/lm_bmp_pool.h"
#include "lmui/lm_values.h"

#include <string_view>

HRESULT CLmImageSkin::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmSkinBase::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    if (n == "src") return m_src = value, S_OK;
    if (n == "mode") {
        static const struct {
            const char* name;
            int mode;
        } kModes[] = {{"none", kLmImageCopy}, {"mask", kLmImageMask}, {"alpha", kLmImageAlpha}};
        for (const auto& m : kModes)
            if (std::string_view(value) == m.name) return m_image.mode = m.mode, S_OK;
        return E_FAIL;
    }
    if (n == "maskcolor") return m_image.maskColor = lm::ParseColor(value), S_OK;
    if (n == "subwidth") return m_image.subWidth = lm::ParseInt(value), S_OK;
    if (n == "stretch-x") return m_stretchX = lm::ParseInt(value), S_OK;
    if (n == "stretch-y") return m_stretchY = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

bool CLmImageSkin::LoadImage() {
    if (m_loaded) return true;
    m_image.Set(LmBmpPool::Instance().GetBitmap(lm::ParseInt(m_src.c_str())));
    // Loaded even without a bitmap: a missing one is not looked for again.
    m_loaded = 1;
    return true;
}

SIZE CLmImageSkin::GetSkinSize() {
    if (m_stretchX && m_stretchY) return SIZE{m_stretchX, m_stretchY};
    SIZE size = m_image.Size();
    if (m_image.subWidth) size.cx = m_image.subWidth;
    return size;
}

void CLmImageSkin::Draw(HDC dc, const RECT& rect, int index, BYTE) {
    if (!m_loaded || !m_image.Bitmap()) return;
    const SIZE whole = m_image.Size();
    const bool picked = index != -1;
    RECT source{0, 0, whole.cx, whole.cy};
    if (picked) source = RECT{m_image.subWidth * index, 0, m_image.subWidth * (index + 1), whole.cy};
    if (m_stretchX && m_stretchY) {
        if (m_image.mode == kLmImageAlpha) return;
        m_image.DrawPart(dc, RECT{rect.left, rect.top, rect.left + m_stretchX, rect.top + m_stretchY}, source);
        return;
    }
    if (picked && !m_image.subWidth) return;
    const int w = source.right - source.left;
    m_image.DrawPart(dc, RECT{rect.left, rect.top, rect.left + w, rect.top + whole.cy}, source);
}
