// The suite's download-and-install library, rudvick.dll: it fetches and installs one of the
// suite's sibling products by its download index and tells the caller when that finished.
//
// The interface comes from the export "DllGetClassObject", asked with IID_IUnknown as the class id
// and kIidDownloadInstall as the interface id. Its operations are in slot order; the callbacks
// may arrive on any thread of the library's.
#pragma once

#include "common/win.h"

namespace suite {

// {88FEE640-7EF2-475A-B3B4-AB6AA8E6FA34}
inline constexpr GUID kIidDownloadInstall = {
    0x88FEE640, 0x7EF2, 0x475A, {0xB3, 0xB4, 0xAB, 0x6A, 0xA8, 0xE6, 0xFA, 0x34}};

inline constexpr char kDownloadInstallExport[] = "DllGetClassObject";
using DllGetClassObjectFn = HRESULT(__stdcall*)(REFCLSID classId, REFIID interfaceId, void** object);

// Task ids are 0 or more; this one means "no task".
inline constexpr int kNoTask = -1;

class IDownloadInstall {
public:
    // The caller's notices about one task. The library never frees a callback; it must not call it
    // any more once Cancel for its task has returned.
    class ICallback {
    public:
        // `success` is non-zero when the product is installed.
        virtual void __stdcall OnFinished(const wchar_t* task, int success) = 0;
        virtual void __stdcall OnProgress(const wchar_t* task, int value) = 0;

    protected:
        ~ICallback() = default;
    };

    // The second form, whose finished notice carries one more value.
    class ICallback2 {
    public:
        virtual void __stdcall OnFinished2(const wchar_t* task, int success, int extra) = 0;
        virtual void __stdcall OnProgress2(const wchar_t* task, int value) = 0;

    protected:
        ~ICallback2() = default;
    };

    // Called once after the interface is obtained; non-zero when ready.
    virtual int __stdcall Initialize() = 0;
    // Ends every task, waiting for callbacks that are running, and frees the object.
    virtual void __stdcall Release() = 0;
    // Stops the task; when it returns no callback of that task runs or follows.
    virtual void __stdcall Cancel(int taskId) = 0;
    // Starts installing the product of `index`; the task id, or kNoTask when refused. `mode` is
    // 0, 1 or 2.
    virtual int __stdcall Start(const wchar_t* task, const wchar_t* index, const wchar_t* subindex, int hasDisplayName,
                                const wchar_t* displayName, const wchar_t* skin, int mode, ICallback* callback) = 0;
    virtual int __stdcall Start2(const wchar_t* task, const wchar_t* index, const wchar_t* subindex, int hasDisplayName,
                                 const wchar_t* displayName, const wchar_t* skin, int mode, ICallback2* callback) = 0;

protected:
    ~IDownloadInstall() = default;
};

}  // namespace suite
