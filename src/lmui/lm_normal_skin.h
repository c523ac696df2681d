// The base of the user-folder skins: an image file in the module's folder (the resource of the same
// id as fallback) turned into a 32-bit DIB once, drawn with the skin's own alpha, which the skin
// configuration file may set.
#pragma once

#include "lmui/lm_bitmap.h"
#include "lmui/lm_skin_base.h"

#include <string>

class CLmNormalSkin : public CLmSkinBase {
public:
    BOOL Load(const TiXmlElement* element) override;
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    void Draw(HDC dc, const RECT& rect, int index, BYTE alpha) override;
    void DrawPartAlpha(HDC dc, const RECT& dest, const RECT& source, BYTE alpha) override;
    void DrawPart(HDC dc, const RECT& dest, const RECT& source) override { DrawPartAlpha(dc, dest, source, Alpha()); }
    void DrawTiled(HDC dc, const RECT& rect, BYTE alpha) override;
    void DrawGray(HDC dc, const RECT& dest, const RECT& source) override;
    SIZE GetSkinSize() override;
    bool IsSingleImage() override { return m_subWidth == 0; }
    bool LoadImage() override;

    [[nodiscard]] BYTE Alpha() const { return BYTE(m_alpha); }

protected:
    // The file type the pool decodes: "png" or "jpg".
    [[nodiscard]] virtual const wchar_t* FileType() const = 0;
    // Only the PNG kind reads its alpha from the skin configuration.
    [[nodiscard]] virtual bool ReadsConfiguredAlpha() const = 0;

private:
    int m_src = 0;
    std::string m_file;
    int m_subWidth = 0;
    int m_left = 0;
    int m_top = 0;
    int m_alpha = 255;
    std::string m_alphaKey;
    int m_marginLeft = 0;
    int m_marginRight = 0;
    int m_marginTop = 0;
    int m_marginBottom = 0;
    int m_flip = 0;
    int m_middleTile = 0;
    CLmBitmap m_grayCache;
    int m_grayBuilt = 0;
    CLmBitmap m_bitmap;
};

// The alpha of `key` in the skin configuration file of a module folder, 0 to 255; `fallback`
// when the file or the key is missing.
[[nodiscard]] int LmConfiguredSkinAlpha(const std::wstring& moduleFolder, const std::string& key, int fallback);
