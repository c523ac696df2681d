// A call of one sibling product: its configuration, what the caller hands it, and running it,
// at once or when the download-and-install library reports it installed.
#pragma once

#include "common/product_call/delay_download_item.h"
#include "suite/rudvick.h"

#include <string>

namespace rz {

// The caller's texts for one call.
struct KProductCallItem {
    std::wstring parameters;   // the product's command-line tail, also searched for keys
    std::wstring exeOverride;  // relative path used instead of "mainexe" when not empty
    std::wstring tag;
};

namespace KCallProduct {

// Results of running a product.
enum RunResult : int {
    kRunStarted = 0,
    kRunExeMissing = -1,
    kRunStartFailed = -2,
    kRunNotWanted = -3,
};

// The library's callbacks reach the call here, on the library's thread.
class KProductCallBase : public suite::IDownloadInstall::ICallback, public suite::IDownloadInstall::ICallback2 {
public:
    KProductCallBase() = default;
    KProductCallBase(const KProductCallBase&) = delete;
    KProductCallBase& operator=(const KProductCallBase&) = delete;
    virtual ~KProductCallBase() = default;

    // Runs the product when the library installed it.
    void __stdcall OnFinished(const wchar_t* task, int success) override;
    void __stdcall OnProgress(const wchar_t* task, int value) override;
    void __stdcall OnFinished2(const wchar_t* task, int success, int extra) override;
    void __stdcall OnProgress2(const wchar_t* task, int value) override;

    // Starts the product; a RunResult.
    virtual int Run() = 0;
    // True when a file of the module list is missing under the install folder.
    [[nodiscard]] bool NeedsDownload() const;

    KDelayDownloadItem m_item;
    KProductCallItem m_call;
    int m_runAfterDownload = 1;
    int m_callbackForm = 1;  // 1: the library gets the first callback interface
};

// A product that is one executable, started with the call's parameters and the suite's folder
// on its search path.
class KCmnExeProductCall final : public KProductCallBase {
public:
    int Run() override;
};

}  // namespace KCallProduct

// The command line of a product: the executable in double quotes, a blank, the parameters.
[[nodiscard]] std::wstring ProductCommandLine(std::wstring_view exePath, std::wstring_view parameters);

}  // namespace rz
