// Finds the suite's usage-report library, telvo.dll, the way each host product keeps it. Only full
// paths are loaded: a relative name would let a file in the current folder be run instead.
#pragma once

#include "common/win.h"
#include "suite/telvo.h"

#include <string>
#include <vector>

// Where the libraries of a kind of host are looked for, in order, once no copy is loaded.
enum class TelvoKind : int {
    Suite = 0,
    EarlierSecurityProduct = 1,
    DriverProduct = 2,
    OwnFolder = 4,
};

// The folders the candidates are made of; empty ones give no candidate.
struct TelvoFolders {
    std::wstring hostExecutable;  // with a trailing backslash
    std::wstring suite;           // "ProgramPath" of the suite
    std::wstring earlierProduct;  // "Install Path" of the earlier security product
    std::wstring driverProduct;   // "AppPath" of the driver-management product
    int hostProductId = 0;
};

// The full paths to try for `kind`, in order.
[[nodiscard]] std::vector<std::wstring> TelvoCandidates(TelvoKind kind, const TelvoFolders& folders);

// A text value of at least 6 bytes under HKLM, with a separator added when it ends in none;
// empty otherwise.
[[nodiscard]] std::wstring ReadTelvoFolderValue(const wchar_t* key, const wchar_t* value);

// The loaded "telvo.dll", else the first candidate that loads; null when none does.
[[nodiscard]] HMODULE LoadFirstTelvo(const std::vector<std::wstring>& candidates);

// The library for the product that hosts this process.
[[nodiscard]] HMODULE LocateTelvoDll();

// The interface `name` of `module`, initialised; null when any step fails (a refused one is
// released at once).
[[nodiscard]] void* QueryTelvoInterface(HMODULE module, const wchar_t* name, bool typed);

// A text writer that loads the library by host kind.
class KTelvoExportLoader {
public:
    explicit KTelvoExportLoader(TelvoKind kind);
    ~KTelvoExportLoader();
    KTelvoExportLoader(const KTelvoExportLoader&) = delete;
    KTelvoExportLoader& operator=(const KTelvoExportLoader&) = delete;

    [[nodiscard]] telvo::ITextRecord* Interface() const { return m_interface; }

private:
    TelvoKind m_kind;
    HMODULE m_module = nullptr;
    telvo::ITextRecord* m_interface = nullptr;
};
