// Bitmaps of the user-folder skins, by id, decoded once from a file beside the module or from the
// resources, kept for the whole process.
#pragma once

#include "lmui/lm_bitmap.h"

#include <memory>
#include <string>
#include <unordered_map>

class LmSkinPool {
public:
    static LmSkinPool& Instance();
    // Fills `target` with the pooled bitmap of `id`; true when the target has a bitmap.
    BOOL LoadSkinBitmap(int id, const std::wstring& file, CLmBitmap& target, const wchar_t* type);

private:
    LmSkinPool();
    std::unordered_map<int, std::unique_ptr<CLmBitmap>> m_bitmaps;
    std::wstring m_moduleFolder;
};
