// Bitmaps by id for the bitmap skins, kept for the whole process.
#pragma once

#include "common/handle.h"

#include <unordered_map>

class LmBmpPool {
public:
    static LmBmpPool& Instance();
    [[nodiscard]] HBITMAP GetBitmap(int id);

private:
    LmBmpPool();
    [[nodiscard]] HBITMAP LoadBitmap(int id);
    std::unordered_map<int, rz::UniqueBitmap> m_bitmaps;
};
