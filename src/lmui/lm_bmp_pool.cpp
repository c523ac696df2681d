#include "lmui/lm_bmp_pool.h"

#include "common/gdiplus.h"
#include "common/module_path.h"
#include "common/text.h"
#include "lmui/lm_png_pool.h"
#include "lmui/lm_res_manager.h"

namespace {
constexpr int kBitmapKind = 2;
}

LmBmpPool& LmBmpPool::Instance() {
    static LmBmpPool* const instance = new LmBmpPool;
    return *instance;
}

// GDI+ is started by the PNG pool.
LmBmpPool::LmBmpPool() { (void)LmPngPool::Instance(); }

HBITMAP LmBmpPool::GetBitmap(int id) {
    if (auto found = m_bitmaps.find(id); found != m_bitmaps.end()) return found->second.get();
    HBITMAP bitmap = LoadBitmap(id);
    if (bitmap) m_bitmaps.emplace(id, rz::UniqueBitmap(bitmap));
    return bitmap;
}

HBITMAP LmBmpPool::LoadBitmap(int id) {
    LmResManager& loader = LmResManager::Instance();
    if (ILmResPackage* package = loader.Package()) {
        for (int operation = 0; operation < 2; ++operation) {
            IStream* stream = nullptr;
            const BOOL opened = operation == 0 ? package->OpenKindStream(kBitmapKind, id, &stream)
                                               : package->OpenStream(L"bmp", id, &stream);
            if (!stream) continue;
            HBITMAP result = nullptr;
            if (opened) {
                std::unique_ptr<Gdiplus::Bitmap> image(Gdiplus::Bitmap::FromStream(stream));
                if (image && image->GetLastStatus() == Gdiplus::Ok)
                    image->GetHBITMAP(Gdiplus::Color(0xFFFFFFFF), &result);
            }
            stream->Release();
            if (result) return result;
        }
    }
    if (HMODULE library = loader.ResourceLibrary())
        if (HBITMAP b = ::LoadBitmapW(library, MAKEINTRESOURCEW(id))) return b;
    if (HBITMAP b = ::LoadBitmapW(rz::GetCurrentModule(), MAKEINTRESOURCEW(id))) return b;
    for (const std::wstring& folder : loader.Folders()) {
        if (folder.empty()) continue;
        const std::wstring path = rz::Format(L"%s\\%d.bmp", folder.c_str(), id);
        if (HANDLE b = ::LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE))
            return static_cast<HBITMAP>(b);
    }
    return nullptr;
}
