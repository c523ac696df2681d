// The experiment library as a stand-in: the group of an experiment is the number under its id in
// section [groups] of "felmarin.ini" beside the library, read at each question; 0 when missing.
#include "common/module_path.h"
#include "common/unknown_impl.h"
#include "common/win.h"

#include "suite/felmarin.h"

#include <string>

namespace {

class Experiment final : public rz::IUnknownImpl<Experiment, felmarin::IExperiment> {
public:
    int STDMETHODCALLTYPE Start(int) override { return 1; }
    void STDMETHODCALLTYPE Stop() override {}
    int STDMETHODCALLTYPE GetGroup(const wchar_t* experimentId) override {
        if (!experimentId || !*experimentId) return 0;
        const std::wstring file = rz::GetModuleDir(rz::GetCurrentModule()) + L"felmarin.ini";
        return int(::GetPrivateProfileIntW(L"groups", experimentId, 0, file.c_str()));
    }
};

}  // namespace

extern "C" HRESULT STDMETHODCALLTYPE FelmarinGetClassObject(REFCLSID, REFIID interfaceId, void** object) {
    if (!object) return E_INVALIDARG;
    *object = nullptr;
    if (!::IsEqualIID(interfaceId, felmarin::IExperiment::kId)) return E_NOINTERFACE;
    auto* experiment = new Experiment;
    experiment->AddRef();
    *object = static_cast<felmarin::IExperiment*>(experiment);
    return S_OK;
}
