// felmarin.dll, the experiment library: which group of an experiment this user is placed in.
//
// "DllGetClassObject" is called with the null class id and IExperiment's id and answers the one
// experiment object, with a reference taken. Start it (a non-zero answer means usable), ask it,
// end it, release it.
#pragma once

#include "common/win.h"

namespace felmarin {

inline constexpr char kExport[] = "DllGetClassObject";
inline constexpr wchar_t kLibrary[] = L"felmarin.dll";
// The group of a user who takes part in an experiment.
inline constexpr int kGroupTakesPart = 2;

struct IExperiment : public IUnknown {
    static constexpr GUID kId = {0xB566179F, 0x4613, 0x48B0, {0x9B, 0x1B, 0x55, 0xBB, 0x0B, 0x92, 0x71, 0x1B}};
    // Non-zero when the library can answer. `reserved` is 0.
    virtual int STDMETHODCALLTYPE Start(int reserved) = 0;
    virtual void STDMETHODCALLTYPE Stop() = 0;
    // The user's group in the experiment of that id; 0 when the user takes no part.
    virtual int STDMETHODCALLTYPE GetGroup(const wchar_t* experimentId) = 0;
};

using DllGetClassObjectFn = HRESULT(STDMETHODCALLTYPE*)(REFCLSID classId, REFIID interfaceId, void** object);

}  // namespace felmarin
