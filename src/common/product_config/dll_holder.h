// The download library mendor.dll, loaded by whoever holds a KDllHolder when first needed and
// freed with the holder. Its export "CreateInstance" hands out requests (suite/mendor.h).
#pragma once

#include "common/handle.h"
#include "common/win.h"
#include "suite/mendor.h"

#include <atomic>
#include <mutex>
#include <string>

namespace rz {

// {ADE6D39F-74DC-4547-BC38-48B1E8773FC8}: the request interface.
inline constexpr GUID kDownloadRequestId = {
    0xADE6D39F, 0x74DC, 0x4547, {0xBC, 0x38, 0x48, 0xB1, 0xE8, 0x77, 0x3F, 0xC8}};
using CreateInstanceFunction = long(__stdcall*)(const GUID* interfaceId, void** object);

class KDllHolder {
public:
    KDllHolder() = default;
    KDllHolder(const KDllHolder&) = delete;
    KDllHolder& operator=(const KDllHolder&) = delete;
    ~KDllHolder() = default;

    // Loads the library unless it is loaded; two threads asking at once load it once.
    void EnsureLoaded();
    // A new request with one reference for the caller in `request`, or null there without the
    // library. The export's answer, or E_FAIL without it.
    HRESULT CreateInstance(suite::mendor::IFixHttpRequest** request);

    [[nodiscard]] bool IsLoaded() const { return m_loaded.load(std::memory_order_acquire); }

    // Where the library is taken from: beside the host executable, else in the suite's folder.
    // Empty when neither holds it: it is never looked for by its bare name.
    [[nodiscard]] static std::wstring FindLibrary(const std::wstring& exeDir, const std::wstring& suiteDir);

private:
    void Load();

    std::atomic<bool> m_loaded{false};
    UniqueModule m_module;
    std::mutex m_lock;
    suite::mendor::CreateInstanceFunction m_createInstance = nullptr;
};

}  // namespace rz
