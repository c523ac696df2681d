// Finds the suite's messaging library, pellix.dll, and its one entry. The library is never freed:
// once loaded it is found again by its module handle.
#pragma once

#include "common/win.h"
#include "suite/pellix.h"

#include <string>

class KPellixLibrary {
public:
    // Loads for the product that hosts this process.
    KPellixLibrary();
    // Loads from the driver-management product's folder when that is the host, else the suite's.
    explicit KPellixLibrary(int hostProductId);

    // The library already loaded, else the one beside the host executable, else the one in the
    // suite's folder (or the driver-management product's). True when the entry was found.
    bool LoadFromSuite();
    bool LoadFromDriverProduct();

    // The library's "DllQueryInterface", or null.
    [[nodiscard]] pellix::DllQueryInterfaceFn DllQueryInterface() const { return m_query; }
    // The answer of that entry for `id`; null without a library.
    [[nodiscard]] void* Query(const GUID& id) const { return m_query ? m_query(&id) : nullptr; }

private:
    bool LoadWithLastFolder(const std::wstring& folder);

    pellix::DllQueryInterfaceFn m_query = nullptr;
    HMODULE m_module = nullptr;
};

// The suite's "ProgramPath" with a trailing backslash; empty when missing or empty.
[[nodiscard]] std::wstring GetSuiteProgramPath();
// HKLM "software\Hostrane\Tractwise" "AppPath" with one backslash added; empty when missing or empty.
[[nodiscard]] std::wstring GetDriverProductAppPath();
