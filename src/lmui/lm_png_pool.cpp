/*
 * Decodes PNG resources into bitmaps and hands out plain pointers to them, which the pool goes on
 * owning. GetImage serves the unscaled picture and GetScaledImage one made for a higher DPI scale,
 * taken from a separate library by a name built from module, id and scale. Both look in their map
 * first, and growth of the maps does not move the bitmaps, so the pointers stay valid.
 */
#include "lmui/lm_png_pool.h"

#include "common/gdiplus.h"
#include "common/module_path.h"
#include "common/text.h"
#include "lmui/lm_dpi_scale.h"
#include "lmui/lm_res_manager.h"

#include <cmath>

LmPngPool& LmPngPool::Instance() {
    // Never deleted, so no bitmap is destroyed during the static cleanup at process exit.
    static LmPngPool* const instance = new LmPngPool;
    return *instance;
}

LmPngPool::LmPngPool() {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, nullptr);
}

std::unique_ptr<Gdiplus::Bitmap> LmPngPool::Decode(const void* bytes, size_t size) {
    LmImageHolder holder;
    if (!holder.LoadFromBytes(bytes, size)) return nullptr;
    Gdiplus::Image* image = holder.Image();
    if (image->GetLastStatus() != Gdiplus::Ok || image->GetWidth() == 0 || image->GetHeight() == 0) return nullptr;
    auto copy =
        std::make_unique<Gdiplus::Bitmap>(int(image->GetWidth()), int(image->GetHeight()), PixelFormat32bppARGB);
    if (copy->GetLastStatus() != Gdiplus::Ok) return nullptr;
    {
        Gdiplus::Graphics graphics(copy.get());
        // Source copy writes the alpha values as they are instead of blending them with the empty
        // bitmap.
        graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        graphics.DrawImage(image, 0, 0, int(image->GetWidth()), int(image->GetHeight()));
    }
    return copy;
}

std::unique_ptr<Gdiplus::Bitmap> LmPngPool::LoadImage(int id) {
    LmResBuffer bytes;
    if (!LmResManager::Instance().LoadResource(id, bytes, L"png", TRUE)) return nullptr;
    return Decode(bytes.data(), bytes.size());
}

Gdiplus::Bitmap* LmPngPool::GetImage(int id) {
    auto found = m_images.find(id);
    // A null result is stored as well, so a missing resource is looked for once.
    if (found == m_images.end()) found = m_images.emplace(id, LoadImage(id)).first;
    return found->second.get();
}

std::wstring LmPngPool::ScaledNameFor(const std::wstring& base, int id, double scale) {
    // One decimal, ties to even: 1.25 names "1.2".
    const long tenths = std::lrint(scale * 10);
    // Base "app", id 101 and scale 1.5 give "app_png_101_1.5".
    return rz::Format(L"%s_%s_%d_%ld.%ld", base.c_str(), L"png", id, tenths / 10, tenths % 10);
}

std::unique_ptr<Gdiplus::Bitmap> LmPngPool::LoadScaledImage(int id, double& scale) {
    HMODULE library = LmResManager::Instance().ScaledImageLibrary();
    if (!library) return nullptr;
    const std::wstring path = rz::GetModuleFileNameStr(rz::GetCurrentModule());
    std::wstring base = ::PathFindFileNameW(path.c_str());
    if (const size_t dot = base.rfind(L'.'); dot != std::wstring::npos) base.resize(dot);
    auto exists = [library](const std::wstring& name) { return ::FindResourceW(library, name.c_str(), L"png"); };
    // At scale 1.25 with the list 1.5, 2.0 the name ending in "1.2" is tried first, then "1.5",
    // then "2.0".
    const auto chosen =
        ChooseScaledName(base, id, LmDpiScale::Instance().GetScale(), LmDpiScale::Instance().GetScaleList(), exists);
    if (!chosen) return nullptr;
    HRSRC found = ::FindResourceW(library, chosen->name.c_str(), L"png");
    const DWORD size = found ? ::SizeofResource(library, found) : 0;
    HGLOBAL loaded = size ? ::LoadResource(library, found) : nullptr;
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    if (!bytes) return nullptr;
    scale = chosen->scale;
    return Decode(bytes, size);
}

Gdiplus::Bitmap* LmPngPool::GetScaledImage(int id, double& scale) {
    if (auto found = m_variants.find(id); found != m_variants.end()) {
        scale = m_variantScales[id];
        return found->second.get();
    }
    // A local, so the caller's scale stays untouched on failure. Unlike in GetImage, a failure is
    // not stored and the next call searches again.
    double variantScale = 1.0;
    auto variant = LoadScaledImage(id, variantScale);
    if (!variant) return nullptr;
    scale = variantScale;
    m_variantScales[id] = variantScale;
    return m_variants.emplace(id, std::move(variant)).first->second.get();
}
