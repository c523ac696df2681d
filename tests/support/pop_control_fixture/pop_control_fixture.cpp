// A pop-control library for the tests, built as "Dunmarel.dll" in a folder of its own: each
// operation answers a number made of its slot, the category and the pop name's length, so that a
// test sees which operation was reached with which arguments.
#include "common/win.h"

#include "suite/dunmarel.h"

#include <cwchar>

namespace {

int Code(int slot, int category, const wchar_t* name) {
    return slot * 100000 + category * 100 + int(name ? std::wcslen(name) : 0);
}

class PopControl final : public dunmarel::IPopControl {
public:
    void Reserved0() override {}
    void Reserved1() override {}
    int Uninit() override { return 2; }
    void Reserved3() override {}
    int Start() override { return 4; }
    int Stop() override { return 5; }
    int NotifyMemTip(int category, const wchar_t* popName) override { return Code(6, category, popName); }
    int NotifyShow(int category, const wchar_t* popName) override { return Code(7, category, popName); }
    int NotifyClose(int reason, int category, const wchar_t* popName) override {
        return Code(8, category, popName) + reason * 10;
    }
    int IsPopCanShow(int category, const wchar_t* popName, int* value) override {
        if (value) *value = 1;
        return Code(9, category, popName);
    }
};

PopControl g_popControl;

}  // namespace

// Exported as "QVDllGetClassObject" (see the .def file).
extern "C" long __stdcall FixtureGetPopControl(const GUID* classId, const GUID* interfaceId, void** out) {
    if (!classId || !interfaceId || !out) return E_POINTER;
    const bool known =
        ::IsEqualGUID(*classId, dunmarel::kClassId) && ::IsEqualGUID(*interfaceId, dunmarel::kPopControlId);
    *out = known ? &g_popControl : nullptr;
    return known ? S_OK : E_NOINTERFACE;
}
