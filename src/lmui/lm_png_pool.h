// Decoded PNG images by resource id, shared by every skin on that id and kept for the whole
// process. Creating the pool starts GDI+, which is never shut down.
#pragma once

#include "common/win.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Gdiplus {
class Bitmap;
}

class LmPngPool {
public:
    static LmPngPool& Instance();

    // The pooled image; a resource that is missing or does not decode is remembered as having no
    // pixels, and answers null.
    [[nodiscard]] Gdiplus::Bitmap* GetImage(int id);
    // The DPI variant of the image and its scale; null when there is none.
    [[nodiscard]] Gdiplus::Bitmap* GetScaledImage(int id, double& scale);

    // The name of the scaled resource to use at `scale`, and the scale it was made for. `exists`
    // tells whether a resource of a name exists.
    struct ScaledName {
        std::wstring name;
        double scale;
    };
    template <typename Exists>
    [[nodiscard]] static std::optional<ScaledName> ChooseScaledName(const std::wstring& base, int id, double scale,
                                                                    const std::vector<double>& scaleList,
                                                                    Exists exists);
    [[nodiscard]] static std::wstring ScaledNameFor(const std::wstring& base, int id, double scale);

    // Decodes image bytes into a bitmap of its own, so that nothing of the bytes needs to stay.
    [[nodiscard]] static std::unique_ptr<Gdiplus::Bitmap> Decode(const void* bytes, size_t size);

private:
    LmPngPool();
    std::unique_ptr<Gdiplus::Bitmap> LoadImage(int id);
    std::unique_ptr<Gdiplus::Bitmap> LoadScaledImage(int id, double& scale);

    ULONG_PTR m_gdiplusToken = 0;
    std::unordered_map<int, std::unique_ptr<Gdiplus::Bitmap>> m_images;
    std::unordered_map<int, std::unique_ptr<Gdiplus::Bitmap>> m_variants;
    std::unordered_map<int, double> m_variantScales;
};

template <typename Exists>
std::optional<LmPngPool::ScaledName> LmPngPool::ChooseScaledName(const std::wstring& base, int id, double scale,
                                                                 const std::vector<double>& scaleList, Exists exists) {
    if (scale == 1.0) return std::nullopt;
    if (scale > 2.0) {
        std::wstring name = ScaledNameFor(base, id, 2.0);
        if (exists(name)) return ScaledName{std::move(name), 2.0};
        return std::nullopt;
    }
    if (std::wstring name = ScaledNameFor(base, id, scale); exists(name)) return ScaledName{std::move(name), scale};
    for (double candidate : scaleList) {
        if (candidate <= scale || candidate <= 1.0 || candidate > 2.0) continue;
        if (std::wstring name = ScaledNameFor(base, id, candidate); exists(name))
            return ScaledName{std::move(name), candidate};
    }
    return std::nullopt;
}
