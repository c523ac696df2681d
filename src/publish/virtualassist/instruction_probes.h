// Processor instructions that only a virtual machine answers. The backdoor port, the descriptor
// tables and the Virtual PC guest instruction are probed in the 32-bit build only; a processor
// that rejects one of them makes that probe say no, and the host goes on.
#pragma once

#include "publish/virtualassist/vm_detect.h"

namespace rz {

// The backdoor, the descriptor tables and the hypervisor leaf.
[[nodiscard]] VmwareSigns ReadVmwareSigns();
// The Virtual PC guest instruction ran instead of raising an exception.
[[nodiscard]] bool VirtualPcInstructionAccepted();

}  // namespace rz
