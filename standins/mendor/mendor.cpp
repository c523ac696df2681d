// mendor.dll: the suite's download library, standing in with HTTP over WinHTTP. Both exports
// hand out a new request; "DllGetClassObject" also hands out download channels.
#include "common/module_path.h"
#include "common/win.h"
#include "mendor/channel.h"
#include "mendor/http_request.h"

namespace {

HRESULT NewRequest(const GUID* interfaceId, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!interfaceId || !::IsEqualGUID(*interfaceId, suite::mendor::IFixHttpRequest::kId)) return E_NOINTERFACE;
    auto* request = new (std::nothrow) mendor::HttpRequest();
    if (!request) return E_OUTOFMEMORY;
    request->AddRef();
    *object = static_cast<suite::mendor::IFixHttpRequest*>(request);
    return S_OK;
}

HRESULT NewChannel(const GUID* interfaceId, void** object) {
    if (!interfaceId || !::IsEqualGUID(*interfaceId, suite::mendor::IKChannel::kId)) return E_NOINTERFACE;
    auto* channel =
        new (std::nothrow) mendor::Channel(rz::GetModuleDir(rz::GetCurrentModule()) + L"data\\services.ini");
    if (!channel) return E_OUTOFMEMORY;
    channel->AddRef();
    *object = static_cast<suite::mendor::IKChannel*>(channel);
    return S_OK;
}

}  // namespace

extern "C" HRESULT __stdcall CreateInstance(const GUID* interfaceId, void** object) {
    return NewRequest(interfaceId, object);
}

extern "C" HRESULT __stdcall MendorGetClassObject(const GUID* classId, const GUID* interfaceId, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (classId && ::IsEqualGUID(*classId, IID_IUnknown)) return NewChannel(interfaceId, object);
    if (!classId || !::IsEqualGUID(*classId, suite::mendor::IFixHttpRequest::kId)) return CLASS_E_CLASSNOTAVAILABLE;
    return NewRequest(interfaceId, object);
}
