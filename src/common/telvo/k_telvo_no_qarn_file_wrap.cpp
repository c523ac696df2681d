#include "common/telvo/k_telvo_no_qarn_file_wrap.h"

#include "common/module_path.h"
#include "common/telvo/telvo_library.h"

KTelvoNoQarnFileWrap::KTelvoNoQarnFileWrap() : KTelvoNoQarnFileWrap(LocateTelvoDll(), telvo::kTypedRecordName) {}

KTelvoNoQarnFileWrap::KTelvoNoQarnFileWrap(HMODULE module, const wchar_t* interfaceName)
    : m_module(module),
      m_interface(static_cast<telvo::ITypedRecord*>(QueryTelvoInterface(module, interfaceName, true))) {}

KTelvoNoQarnFileWrap::~KTelvoNoQarnFileWrap() {
    if (m_interface) m_interface->Release();
}

int KTelvoNoQarnFileWrap::SetTable(const wchar_t* description) {
    if (!description || !*description || !m_interface) return 0;
    return m_interface->SetTable(description);
}

namespace Hollin {
namespace {
HMODULE ProductLibrary() {
    std::vector<std::wstring> candidates;
    if (const std::wstring folder = ReadTelvoFolderValue(L"SOFTWARE\\ostrel", L"ProgramPath"); !folder.empty())
        candidates.push_back(folder + L"telvo\\telvo.dll");
    return LoadFirstTelvo(candidates);
}
}  // namespace

KTelvoNoQarnFileWrap::KTelvoNoQarnFileWrap()
    : ::KTelvoNoQarnFileWrap(ProductLibrary(), telvo::kSiblingTypedRecordName) {}
}  // namespace Hollin

namespace PalluxBrowser {
namespace {
HMODULE BrowserLibrary() {
    if (HMODULE loaded = ::GetModuleHandleW(L"telvo.dll")) return loaded;
    std::vector<std::wstring> candidates;
    if (const std::wstring exe = rz::GetModuleDir(nullptr); !exe.empty()) {
        candidates.push_back(exe + L"operation\\cas\\telvo.dll");
        candidates.push_back(exe + L"telvo.dll");
    }
    if (const std::wstring folder = ReadTelvoFolderValue(L"SOFTWARE\\pallux", L"ProgramPath"); !folder.empty())
        candidates.push_back(folder + L"operation\\cas\\telvo.dll");
    return LoadFirstTelvo(candidates);
}
}  // namespace

KTelvoNoQarnFileWrap::KTelvoNoQarnFileWrap() : ::KTelvoNoQarnFileWrap(BrowserLibrary(), telvo::kTypedRecordName) {}
}  // namespace PalluxBrowser
