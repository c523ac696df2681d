// The module's one export. The host calls it after loading the module, never under the loader's
// lock, so the plug-in object (and with it the ball and the engine) is built here.
#include "common/win.h"
#include "glidepad/k_glide_pad_app.h"

extern "C" HRESULT __stdcall DllGetClassObject(REFCLSID, REFIID interfaceId, LPVOID* object) {
    void* found = PluginInterfaceOf(GetGlidePadApp(), interfaceId);
    if (!object) return E_NOTIMPL;
    *object = found;
    return found ? S_OK : E_NOTIMPL;
}
