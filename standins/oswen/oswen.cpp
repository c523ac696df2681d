// Stand-in for the suite's APM library. It takes named events through the interfaces of
// suite/oswen.h and appends each as one line to a local file (record_file.h); nothing leaves the
// machine.
#include "record_file.h"

#include "common/text.h"
#include "common/win.h"

#include "suite/oswen.h"

#include <new>
#include <string>

namespace {

std::wstring Narrow(const char* text) { return rz::Utf8ToWide(text ? text : ""); }

class ApmObject final : public apm::IApmObject {
public:
    int Reserved0() override { return 0; }
    int Reserved1() override { return 0; }
    int Release() override {
        delete this;
        return 0;
    }
    int Report(const char* eventName, float value, const char* text) override {
        if (m_client.empty() || !eventName || !*eventName) return 0;
        const std::wstring line = rz::Format(L"client=%s event=%s value=%g text=", m_client.c_str(),
                                             oswen::QuoteText(Narrow(eventName)).c_str(), static_cast<double>(value)) +
                                  oswen::QuoteText(rz::CodePageToWide(text ? text : "", CP_ACP));
        return oswen::AppendRecordLine(line) ? 1 : 0;
    }
    int Reserved4() override { return 0; }
    // Takes the product's facts; a product without a client name or a report path is refused.
    int Init(apm::IAPMProductInfo* info) override {
        if (!info || !info->GetClientName() || !*info->GetClientName() || !info->GetReportPath() ||
            !*info->GetReportPath()) {
            return 0;
        }
        m_client = Narrow(info->GetClientName());
        return 1;
    }

private:
    std::wstring m_client;
};

// One factory for the process; it owns nothing, so releasing it changes nothing.
class ApmFactory final : public apm::IApmFactory {
public:
    int Reserved0() override { return 0; }
    int Reserved1() override { return 0; }
    int Release() override { return 0; }
    int CreateObject(int kind, apm::IApmObject** object) override {
        if (!object) return 0;
        *object = kind == apm::kApmObjectKind ? new (std::nothrow) ApmObject : nullptr;
        return *object ? 1 : 0;
    }
};

ApmFactory g_factory;

}  // namespace

// Exported as "DllGetClassObject" (see the .def file).
extern "C" long __stdcall ApmGetClassObject(const GUID* classId, const GUID* interfaceId, void** object) {
    if (!classId || !interfaceId || !object) return E_POINTER;
    *object = nullptr;
    if (!::IsEqualGUID(*classId, apm::kApmClassId) || !::IsEqualGUID(*interfaceId, apm::kApmFactoryId)) {
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    *object = static_cast<apm::IApmFactory*>(&g_factory);
    return S_OK;
}
