/*
 * Connects the skin changer to the skin manager through a catalog of callbacks, so the changer's
 * own logic never names the manager.
 */
#include "glidepad/skin/auto_skin_changer.h"
#include "glidepad/skin/float_skin_mgr.h"

// The callbacks hold the manager by reference, so it must outlive the catalog and its copies.
AutoSkinCatalog AutoSkinCatalogOf(KFloatSkinMgr& manager) {
    AutoSkinCatalog catalog;
    catalog.resolveSkinName = [&manager](const std::wstring& name) { return manager.ResolveSkinName(name); };
    catalog.isSeasonSkin = [&manager](const std::wstring& name) { return manager.IsSeasonSkin(name); };
    catalog.listedPopTimeout = [&manager](const std::wstring& name) -> std::optional<int> {
        AutoSkinItem entry;
        // Keeps a skin that is not listed apart from a listed one whose timeout is 0.
        if (!manager.FindSkinEntry(name, entry)) return std::nullopt;
        return entry.popTimeout;
    };
    return catalog;
}

// The process-wide manager is asked only when a question comes, well after both exist.
KAutoSkinChanger::KAutoSkinChanger() {
    m_catalog.resolveSkinName = [](const std::wstring& name) {
        return KFloatSkinMgr::Instance().ResolveSkinName(name);
    };
    m_catalog.isSeasonSkin = [](const std::wstring& name) { return KFloatSkinMgr::Instance().IsSeasonSkin(name); };
    // Builds a catalog for each call, so the lookup is written once.
    m_catalog.listedPopTimeout = [](const std::wstring& name) {
        return AutoSkinCatalogOf(KFloatSkinMgr::Instance()).listedPopTimeout(name);
    };
}
