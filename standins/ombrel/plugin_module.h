// One plug-in module of the host: loaded from the host's folder, asked for its ITrayPlugin through
// its export "DllGetClassObject", started, and at the end stopped, released and unloaded.
#pragma once

#include "common/handle.h"
#include "suite/tray_plugin.h"

#include <string>

namespace ombrel {

// The threads of this process now.
[[nodiscard]] int CountProcessThreads();

class PluginModule {
public:
    PluginModule() = default;
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;
    ~PluginModule() { Unload(); }

    // Loads `path` and starts its plug-in; false, with the reason, when it could not.
    bool Load(const std::wstring& path, std::wstring& failure);
    [[nodiscard]] bool Loaded() const { return m_plugin != nullptr; }
    // Hands a command string to the plug-in.
    void Execute(const wchar_t* command);
    // Stops and releases the plug-in and unloads the module; the milliseconds that Stop took.
    DWORD Unload();

private:
    rz::UniqueModule m_module;
    suite::ITrayPlugin* m_plugin = nullptr;
};

}  // namespace ombrel
