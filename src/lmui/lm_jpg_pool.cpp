#include "lmui/lm_jpg_pool.h"

#include "common/gdiplus.h"
#include "lmui/lm_png_pool.h"
#include "lmui/lm_res_manager.h"

LmJpgPool& LmJpgPool::Instance() {
    static LmJpgPool* const instance = new LmJpgPool;
    return *instance;
}

// GDI+ is started by the PNG pool.
LmJpgPool::LmJpgPool() { (void)LmPngPool::Instance(); }

Gdiplus::Bitmap* LmJpgPool::GetImage(int id) {
    if (auto found = m_images.find(id); found != m_images.end()) return found->second.get();
    LmResBuffer bytes;
    if (!LmResManager::Instance().LoadResource(id, bytes, L"jpg", TRUE)) return nullptr;
    auto image = LmPngPool::Decode(bytes.data(), bytes.size());
    if (!image) return nullptr;
    return m_images.emplace(id, std::move(image)).first->second.get();
}
