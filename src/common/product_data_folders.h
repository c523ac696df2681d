// Where the pop channel keeps its files, which try number and event-name suffix apply, and which
// registry key is made sure of: all chosen by the product that hosts the module (the suite or one
// of the maker's sibling products).
#pragma once

#include <array>
#include <string>

namespace rz {

// The pop channel's folders and files, in this order; every folder ends in a backslash.
enum ProductDataPath : int {
    kDataRoot,
    kDataSceneFolder,  // root\vesko\scene\, created when missing
    kDataVeskoFolder,  // root\vesko\, created when missing
    kDataRequestorIni,
    kDataMatchInfoIni,
    kDataIndexIni,
    kDataDataFolder,  // vesko\data\, created when missing
    kDataSelfDetectIni,
    kDataCanceledIni,
    kDataRequestLimitIni,
    kDataRequestLimitRecordIni,
    kDataRunRecordIni,
    kDataUnionConfig,
    kDataVtUt,
    kDataRootCopy,
    kDataTimeCommonPop,
    kDataLpp,
    kDataExtraInfoIni,
    kDataPathCount,
};

class ProductDataFolders {
public:
    // Builds the paths below `root` (which ends in a backslash) and creates the three folders.
    explicit ProductDataFolders(const std::wstring& root);

    // The host product's record, built on first use.
    static const ProductDataFolders& Instance();

    [[nodiscard]] const std::wstring& Path(ProductDataPath which) const { return m_paths[which]; }

private:
    std::array<std::wstring, kDataPathCount> m_paths;
};

// The host product's root folder for an id, from its registry value, ending in a backslash; the
// host executable's folder when the source gives nothing.
[[nodiscard]] std::wstring HostProductRoot(int productId);
// The suffix of the pop channel's event names; empty for the suite and unknown ids.
[[nodiscard]] std::wstring GetSceneNameSuffix(int productId);
// The updater file and default try number of a product below its root.
struct TryNoSource {
    std::wstring file;
    int fallback;
};
[[nodiscard]] TryNoSource HostProductTryNoSource(int productId, const std::wstring& root);
// [Common] "TryNo" of the host product's updater file.
[[nodiscard]] int GetHostProductTryNo();
// The registry key under HKEY_LOCAL_MACHINE that holds the host product's switches.
[[nodiscard]] const wchar_t* HostProductKeyPath(int productId);
// Creates the host product's key when it is missing. Run once while the module loads.
bool EnsureHostProductKey();

}  // namespace rz
