// A library that the tests load: it hands out a class object through the suite's two-argument
// "DllGetClassObject" and carries a version resource.
#include "common/win.h"

#include "suite/class_object.h"

namespace {

LONG g_releases = 0;

class FixtureClassObject : public suite::IClassObject {
public:
    void Reserved0() override {}
    void Reserved1() override {}
    // Counts its calls in the caller's number; refuses a null input.
    int Initialize(void* input) override {
        if (!input) return 0;
        ++*static_cast<int*>(input);
        return 1;
    }
    void Release() override { ::InterlockedIncrement(&g_releases); }
};

FixtureClassObject g_object;

}  // namespace

// Exported as "DllGetClassObject" (see the .def file).
extern "C" long __stdcall FixtureGetClassObject(const GUID* classId, void** object) {
    if (!classId || !object) return E_POINTER;
    *object = ::IsEqualGUID(*classId, suite::kClassObjectId) ? &g_object : nullptr;
    return *object ? S_OK : CLASS_E_CLASSNOTAVAILABLE;
}

// How often the class object was released.
extern "C" long __stdcall FixtureReleaseCount() { return g_releases; }
