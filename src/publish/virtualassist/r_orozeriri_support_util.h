// Whether this machine may run the suite's desktop assistant: a registry switch can force it;
// otherwise a virtual machine rules it out and an OpenGL probe decides; the desktop's layering and
// composition must allow it as well. Every step is logged and reported to the APM client.
#pragma once

#include "common/win.h"

#include <functional>
#include <optional>

namespace rz {

// Where the support state came from.
enum class SupportSource { Kept, Switch, VirtualMachine, OpenGlProbe };
struct SupportDecision {
    int state = 0;
    SupportSource source = SupportSource::Kept;
};

// The next support state: a positive one is kept; a switch value of 1 or more is taken; else a
// virtual machine gives -1 and the OpenGL probe's result is taken otherwise. The probes are asked
// only as far as the decision needs them.
[[nodiscard]] SupportDecision DecideAssistantSupport(int state, const std::function<std::optional<DWORD>()>& readSwitch,
                                                     const std::function<bool()>& isVirtualMachine,
                                                     const std::function<int()>& probeOpenGl);

// HKEY_CURRENT_USER "Software\Halvora\assistant" "opengl_check_switch"; none when it cannot be read.
[[nodiscard]] std::optional<DWORD> ReadAssistantSwitch();

// The OpenGL check and the desktop layering check both pass.
[[nodiscard]] bool IsDwmOpenGLUsable();
// The OpenGL check passes. A positive answer is kept for the process; any other is computed again
// at the next call.
[[nodiscard]] bool IsHardwareEnvCheckSupportAssistant();
// The virtual-machine detection, logged and reported; true when one was found.
bool CheckVirtualMachineForAssistant();

}  // namespace rz
