// A skin package: one compound file holding a skin's page script, its images and a small ini text
// named "config". The package is opened read-only and serves any stream whole, by a path whose
// components are separated by "/" ("images/ball.png" is the stream "ball.png" of the storage
// "images"). Windows on the UI thread, the host's thread and workers read one package at once.
#pragma once

#include "common/ini/ini_text.h"
#include "common/win.h"

#include <objbase.h>
#include <wrl/client.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

// What the "common" section of a package's configuration says about the skin.
struct SkinPackageInfo {
    int version = 1;
    int level = 0;
    std::wstring path;
    std::wstring name;
    std::wstring author;
    std::wstring date;
    int single = 1;
};

class KSkinPackage {
public:
    KSkinPackage() = default;
    KSkinPackage(const KSkinPackage&) = delete;
    KSkinPackage& operator=(const KSkinPackage&) = delete;
    ~KSkinPackage() = default;

    // Closes the package held and opens `path`. Packages come from downloads and skin authors, so
    // only a compound file whose every stream can be read whole counts: an empty, cut-off or
    // foreign file gives E_FAIL and leaves the package closed. The path is kept either way.
    [[nodiscard]] HRESULT Open(const wchar_t* path);

    // The whole stream into `bytes`. S_OK with no bytes for an empty stream; E_FAIL when no package
    // is open; otherwise the failure of the step that failed (STG_E_FILENOTFOUND for a missing
    // stream or storage).
    [[nodiscard]] HRESULT ReadStream(const wchar_t* streamPath, std::string& bytes);

    // A private in-memory copy of the stream, positioned at its start, which stays valid after the
    // package is closed or reopened. Results as ReadStream.
    [[nodiscard]] HRESULT OpenStream(const wchar_t* streamPath, Microsoft::WRL::ComPtr<IStream>& stream);

    // The value of `key` in `section` of the configuration, "" when missing or when no package is
    // open. Names compare without case.
    [[nodiscard]] std::wstring GetConfigString(const wchar_t* section, const wchar_t* key);

    // The "common" values of the configuration with their defaults, and the package's path.
    int GetInfo(SkinPackageInfo& info);

private:
    HRESULT OpenStreamByPath(const wchar_t* streamPath, Microsoft::WRL::ComPtr<IStream>& stream);
    void MarkConfigStale();
    void EnsureConfig();
    void LoadConfig();

    // Guarded by m_storageLock. Stream and sub-storage opens are exclusive, so even readers take it
    // alone.
    Microsoft::WRL::ComPtr<IStorage> m_root;
    std::wstring m_path;
    uint64_t m_fileSize = 0;
    std::mutex m_storageLock;

    // The parsed "config" stream, loaded on first use after each open; guarded by m_configLock.
    // A plain mutex: the runtime's shared mutex keeps two handles for good once used, and a
    // package is made for every skin the centre lists.
    rz::ini::SectionMap m_config;
    std::atomic<bool> m_configLoaded{false};
    std::mutex m_configLock;
};
