// A utility library for the tests of the address translation: its class object keeps the product
// configuration it is given and translates by the address's first letters.
#include "common/win.h"

#include "suite/fennix.h"

#include <string>

namespace {

class FixtureTransfer : public rz::IDomainTransfer {
public:
    void Reserved0() override {}
    void Reserved1() override {}
    int Initialize(void* input) override {
        m_config = static_cast<rz::IProductConfig*>(input);
        return m_config && m_config->GetConfigVersion() == 1 ? 1 : 0;
    }
    void Release() override { m_config = nullptr; }
    // "keep:..." is declined, "silent:..." accepted without an answer; any other address comes
    // back with the product's id and install folder appended.
    int TransferUrl(const wchar_t* address, IFuncCallBack* callback) override {
        const std::wstring text = address ? address : L"";
        if (text.starts_with(L"keep:")) return 0;
        if (text.starts_with(L"silent:")) return 1;
        const std::wstring answer =
            text + L"#" + std::to_wstring(m_config->GetProductId()) + L"@" + m_config->GetInstallPath();
        callback->SetResult(answer.c_str());
        callback->SetExtra(L"extra");
        return 1;
    }

private:
    rz::IProductConfig* m_config = nullptr;
};

FixtureTransfer g_object;

}  // namespace

// Exported as "DllGetClassObject" (see the .def file).
extern "C" long __stdcall FennixGetClassObject(const GUID* classId, void** object) {
    if (!classId || !object) return E_POINTER;
    *object = ::IsEqualGUID(*classId, suite::kClassObjectId) ? static_cast<suite::IClassObject*>(&g_object) : nullptr;
    return *object ? S_OK : CLASS_E_CLASSNOTAVAILABLE;
}
