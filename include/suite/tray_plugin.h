// The plug-in interface through which the tray host starts, stops and commands a module it loaded.
// The module hands it out from its export "DllGetClassObject" (the Windows three-argument form)
// for the interface id below; the object's own address is this interface.
#pragma once

#include <guiddef.h>

namespace suite {

class ITrayPlugin {
public:
    // {FB6716DB-EBDF-4DDA-9458-368FB0C778E5}
    static constexpr GUID kId = {0xFB6716DB, 0xEBDF, 0x4DDA, {0x94, 0x58, 0x36, 0x8F, 0xB0, 0xC7, 0x78, 0xE5}};

    // Each answers 0. `Start` returns at once; `Stop` returns once the module's threads have ended.
    virtual int Start(int unused) = 0;
    virtual int Stop() = 0;
    virtual int Reserved(int unused) = 0;
    // A command string of the host; null does nothing.
    virtual int Execute(const wchar_t* command) = 0;
    // Destroys the object, after `Stop`. The host makes no call on it afterwards.
    virtual int Release() = 0;
    // In place of a virtual destructor: destroys the object, and frees it when bit 0 of `flags` is set.
    virtual void* DeleteThis(unsigned flags) = 0;

protected:
    ~ITrayPlugin() = default;
};

}  // namespace suite
