// Starts the suite's sibling products for the ball: at once when installed, otherwise after the
// download-and-install library has installed them. One per ball; the library is loaded on the
// first download and kept until Uninit.
#pragma once

#include "common/handle.h"
#include "common/product_call/product_call.h"
#include "suite/rudvick.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace rz {

class KProductCallMgr {
public:
    // Results of CallProduct.
    enum CallResult : int {
        kCallStarted = 0,
        kCallNoProductKey = -1,
        kCallNoIndex = -2,
        kCallRunFailed = -3,
        kCallDownloadRefused = -4,
    };

    // `moduleFolder` holds the product table and the library, and is where products install; it
    // ends in a separator. Empty means this module's folder.
    explicit KProductCallMgr(std::wstring moduleFolder = {});
    KProductCallMgr(const KProductCallMgr&) = delete;
    KProductCallMgr& operator=(const KProductCallMgr&) = delete;
    ~KProductCallMgr();

    // Starts the product of `productKey`, or its download. `displayName` may be null; `mode` is
    // handed to the library as 1, 2 or else 0. A CallResult.
    int CallProduct(const wchar_t* productKey, const wchar_t* displayName, int mode, const wchar_t* parameters,
                    const wchar_t* exeOverride);
    // Cancels every running download, destroys its call and frees the library.
    void Uninit();

    // The task id of the last call's download, suite::kNoTask when it started none.
    [[nodiscard]] int LastTaskId() const;

private:
    using Call = std::unique_ptr<KCallProduct::KProductCallBase>;

    [[nodiscard]] Call CreateProductCall(const wchar_t* productKey) const;
    // Both run under m_mutex.
    void EnsureDownloadInstall();
    int StartDownload(Call call, const wchar_t* displayName, int mode);

    std::wstring m_moduleFolder;
    mutable std::mutex m_mutex;
    std::vector<std::pair<int, Call>> m_downloads;
    bool m_libraryLoaded = false;
    UniqueModule m_library;
    std::wstring m_libraryPath;
    suite::IDownloadInstall* m_downloadInstall = nullptr;
    int m_lastTaskId = suite::kNoTask;
};

// The mode as the library takes it.
[[nodiscard]] int DownloadModeOf(int mode);

}  // namespace rz
