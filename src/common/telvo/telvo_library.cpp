#include "common/telvo/telvo_library.h"

#include "common/module_path.h"
#include "common/product_paths.h"
#include "common/reg_key.h"

namespace {

constexpr wchar_t kLibrary[] = L"telvo.dll";
constexpr wchar_t kSuiteSubPath[] = L"operation\\cas\\telvo.dll";
constexpr wchar_t kDriverSubPath[] = L"halvo\\telvo.dll";
constexpr wchar_t kOwnSubPath[] = L"telvo\\telvo.dll";

void AddIn(std::vector<std::wstring>& out, const std::wstring& folder, const wchar_t* name) {
    if (!folder.empty()) out.push_back(folder + name);
}

TelvoFolders CurrentFolders() {
    TelvoFolders folders;
    folders.hostExecutable = rz::GetModuleDir(nullptr);
    folders.suite = ReadTelvoFolderValue(L"SOFTWARE\\halvora\\Antivirus", L"ProgramPath");
    folders.earlierProduct = ReadTelvoFolderValue(L"SOFTWARE\\wardel", L"Install Path");
    folders.driverProduct = ReadTelvoFolderValue(L"SOFTWARE\\Hostrane\\Tractwise", L"AppPath");
    folders.hostProductId = rz::GetHostProductId()->id;
    return folders;
}

}  // namespace

std::vector<std::wstring> TelvoCandidates(TelvoKind kind, const TelvoFolders& folders) {
    std::vector<std::wstring> out;
    switch (kind) {
        case TelvoKind::EarlierSecurityProduct:
            AddIn(out, folders.hostExecutable, kLibrary);
            AddIn(out, folders.earlierProduct, kLibrary);
            break;
        case TelvoKind::DriverProduct:
            AddIn(out, folders.hostExecutable, kDriverSubPath);
            AddIn(out, folders.driverProduct, kDriverSubPath);
            break;
        case TelvoKind::OwnFolder:
            AddIn(out, folders.hostExecutable, kOwnSubPath);
            break;
        default: {
            const wchar_t* sub = folders.hostProductId == rz::kProductDriverManager ? kDriverSubPath : kSuiteSubPath;
            AddIn(out, folders.hostExecutable, sub);
            AddIn(out, folders.hostExecutable, kLibrary);
            AddIn(out, folders.suite, sub);
            break;
        }
    }
    return out;
}

std::wstring ReadTelvoFolderValue(const wchar_t* key, const wchar_t* value) {
    rz::KRegKey opened;
    std::wstring folder;
    if (!opened.OpenExisting(HKEY_LOCAL_MACHINE, key, KEY_READ) || !opened.QueryString(value, folder)) return {};
    // Shorter than three characters is no folder.
    if (folder.size() * sizeof(wchar_t) < 6) return {};
    if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
    return folder;
}

HMODULE LoadFirstTelvo(const std::vector<std::wstring>& candidates) {
    if (HMODULE loaded = ::GetModuleHandleW(kLibrary)) return loaded;
    for (const std::wstring& path : candidates) {
        if (HMODULE module = ::LoadLibraryW(path.c_str())) return module;
    }
    return nullptr;
}

HMODULE LocateTelvoDll() {
    if (HMODULE loaded = ::GetModuleHandleW(kLibrary)) return loaded;
    return LoadFirstTelvo(TelvoCandidates(TelvoKind::Suite, CurrentFolders()));
}

void* QueryTelvoInterface(HMODULE module, const wchar_t* name, bool typed) {
    if (!module) return nullptr;
    const auto query = reinterpret_cast<telvo::GetExportInterfaceFn>(
        reinterpret_cast<void*>(::GetProcAddress(module, telvo::kExport)));
    void* found = query ? query(name) : nullptr;
    if (!found) return nullptr;
    if (typed) {
        auto* record = static_cast<telvo::ITypedRecord*>(found);
        if (record->Initialise() != 0) return record;
        record->Release();
    } else {
        auto* record = static_cast<telvo::ITextRecord*>(found);
        if (record->Initialise() != 0) return record;
        record->Release();
    }
    return nullptr;
}

KTelvoExportLoader::KTelvoExportLoader(TelvoKind kind) : m_kind(kind) {
    if (HMODULE loaded = ::GetModuleHandleW(kLibrary)) {
        m_module = loaded;
    } else {
        m_module = LoadFirstTelvo(TelvoCandidates(kind, CurrentFolders()));
    }
    m_interface = static_cast<telvo::ITextRecord*>(QueryTelvoInterface(m_module, telvo::kTextRecordName, false));
}

KTelvoExportLoader::~KTelvoExportLoader() {
    if (m_interface) m_interface->Release();
}
