#include "lmui/lm_skin_pool.h"

#include "common/gdiplus.h"
#include "common/module_path.h"
#include "common/safe_path.h"
#include "lmui/lm_png_pool.h"
#include "lmui/lm_res_manager.h"

LmSkinPool& LmSkinPool::Instance() {
    static LmSkinPool* const instance = new LmSkinPool;
    return *instance;
}

LmSkinPool::LmSkinPool() {
    (void)LmPngPool::Instance();
    m_moduleFolder = rz::GetModuleDir(rz::GetCurrentModule());
}

BOOL LmSkinPool::LoadSkinBitmap(int id, const std::wstring& file, CLmBitmap& target, const wchar_t* type) {
    if (auto found = m_bitmaps.find(id); found != m_bitmaps.end()) {
        if (target.Create(found->second->Width(), found->second->Height()))
            target.CopyFrom(*found->second, found->second->Width(), found->second->Height());
        return target.Exists();
    }
    LmImageHolder holder;
    if (m_moduleFolder.empty() || !holder.LoadFromFile(rz::JoinPath(m_moduleFolder, file))) {
        LmResBuffer bytes;
        if (LmResManager::Instance().LoadResource(id, bytes, type, TRUE))
            holder.LoadFromBytes(bytes.data(), bytes.size());
    }
    if (holder.Image()) {
        auto pooled = std::make_unique<CLmBitmap>();
        if (pooled->FromImage(holder.Image()) && target.Create(pooled->Width(), pooled->Height())) {
            target.CopyFrom(*pooled, pooled->Width(), pooled->Height());
            m_bitmaps.emplace(id, std::move(pooled));
        }
    }
    return target.Exists();
}
