// Decoded JPEG images by resource id, kept for the whole process.
#pragma once

#include <memory>
#include <unordered_map>

namespace Gdiplus {
class Bitmap;
}

class LmJpgPool {
public:
    static LmJpgPool& Instance();
    [[nodiscard]] Gdiplus::Bitmap* GetImage(int id);

private:
    LmJpgPool();
    std::unordered_map<int, std::unique_ptr<Gdiplus::Bitmap>> m_images;
};
