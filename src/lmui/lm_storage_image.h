// A picture read from a file at each paint ("storageimage"), whole or one picture of a strip,
// stretched into the rectangle.
#pragma once

#include "lmui/lm_window.h"

#include <string>

namespace Gdiplus {
class Image;
class ImageAttributes;
}  // namespace Gdiplus

class CLmStorageImage : public CLmWindow {
public:
    const char* GetObjectClass() const override { return "storageimage"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    // The picture of a strip to draw: x and width; the whole image unless the strip has two
    // pictures or more.
    struct Source {
        int x;
        int width;
    };
    [[nodiscard]] static Source PictureOf(int imageWidth, int subWidth, int sub);

protected:
    // Draws the file's picture; nothing for an empty path or a file that does not decode.
    virtual void PaintFile(HDC dc);
    static void DrawSource(HDC dc, Gdiplus::Image& image, const RECT& dest, const Source& source,
                           Gdiplus::ImageAttributes* attributes);

    std::wstring m_path;
    int m_subWidth = 0;
    int m_sub = 0;
};
