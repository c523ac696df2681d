// Writes one typed usage record: a table description, then its columns, then the write.
//
//   KTelvoNoQarnFileWrap record;
//   if (record.SetTable(L"velm_task_step:6553 taskid:string step:byte")) {
//       if (auto* r = record.Interface()) { r->AddString(L"taskid", id); r->AddInt(L"step", 2); r->Write(0); }
//   }
//
// Without the library every step is skipped. The sibling products' writers below differ only in
// the copy of the library they use and the interface they ask for.
#pragma once

#include "common/win.h"
#include "suite/telvo.h"

class KTelvoNoQarnFileWrap {
public:
    KTelvoNoQarnFileWrap();
    virtual ~KTelvoNoQarnFileWrap();
    KTelvoNoQarnFileWrap(const KTelvoNoQarnFileWrap&) = delete;
    KTelvoNoQarnFileWrap& operator=(const KTelvoNoQarnFileWrap&) = delete;

    // The interface name this writer asks for.
    [[nodiscard]] virtual const wchar_t* InterfaceName() const { return telvo::kTypedRecordName; }

    // 0 for an empty description or without an interface; else the library's answer.
    int SetTable(const wchar_t* description);
    [[nodiscard]] telvo::ITypedRecord* Interface() const { return m_interface; }

protected:
    // For the sibling writers: the library they found and the name they ask for.
    KTelvoNoQarnFileWrap(HMODULE module, const wchar_t* interfaceName);

private:
    HMODULE m_module = nullptr;
    telvo::ITypedRecord* m_interface = nullptr;
};

namespace Hollin {
// The writer inside the system-optimisation product, with that product's copy of the library.
class KTelvoNoQarnFileWrap : public ::KTelvoNoQarnFileWrap {
public:
    KTelvoNoQarnFileWrap();
    [[nodiscard]] const wchar_t* InterfaceName() const override { return telvo::kSiblingTypedRecordName; }
};
}  // namespace Hollin

namespace PalluxBrowser {
// The writer inside the maker's browser, with the browser's copy of the library.
class KTelvoNoQarnFileWrap : public ::KTelvoNoQarnFileWrap {
public:
    KTelvoNoQarnFileWrap();
};
}  // namespace PalluxBrowser
