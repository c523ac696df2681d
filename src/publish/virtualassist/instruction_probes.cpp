#include "publish/virtualassist/instruction_probes.h"

#include "common/win.h"

#include <cpuid.h>
#include <cstring>

#if defined(__i386__)
// Each probed instruction sits between two labels. When the processor rejects it, the exception
// handler below resumes at the label after it with EBX set to -1, which is all the stubs test.
extern "C" {
uint32_t kgpBackdoorProbe();
uint32_t kgpVirtualPcProbe();
void kgpDescriptorTablesProbe(uint8_t* tables);
extern const char kgpBackdoorAt[], kgpBackdoorResume[];
extern const char kgpVirtualPcAt[], kgpVirtualPcResume[];
extern const char kgpSidtAt[], kgpSidtResume[];
extern const char kgpSgdtAt[], kgpSgdtResume[];
extern const char kgpSldtAt[], kgpSldtResume[];
}

asm(R"(
    .text
    .globl _kgpBackdoorProbe, _kgpBackdoorAt, _kgpBackdoorResume
_kgpBackdoorProbe:
    pushl %ebx
    movl $0x564D5868, %eax
    xorl %ebx, %ebx
    movl $10, %ecx
    movl $0x5658, %edx
_kgpBackdoorAt:
    inl %dx, %eax
_kgpBackdoorResume:
    movl %ebx, %eax
    popl %ebx
    ret

    .globl _kgpVirtualPcProbe, _kgpVirtualPcAt, _kgpVirtualPcResume
_kgpVirtualPcProbe:
    pushl %ebx
    movl $1, %eax
    xorl %ebx, %ebx
_kgpVirtualPcAt:
    .byte 0x0F, 0x3F, 0x07, 0x0B
_kgpVirtualPcResume:
    movl %ebx, %eax
    popl %ebx
    ret

    .globl _kgpDescriptorTablesProbe, _kgpSidtAt, _kgpSidtResume, _kgpSgdtAt, _kgpSgdtResume, _kgpSldtAt, _kgpSldtResume
_kgpDescriptorTablesProbe:
    pushl %ebx
    movl 8(%esp), %ecx
_kgpSidtAt:
    sidt (%ecx)
_kgpSidtResume:
_kgpSgdtAt:
    sgdt 6(%ecx)
_kgpSgdtResume:
_kgpSldtAt:
    sldt 12(%ecx)
_kgpSldtResume:
    popl %ebx
    ret
)");

namespace {

struct GuardedInstruction {
    const void* at;
    const void* resume;
};
const GuardedInstruction kGuarded[] = {{kgpBackdoorAt, kgpBackdoorResume},
                                       {kgpVirtualPcAt, kgpVirtualPcResume},
                                       {kgpSidtAt, kgpSidtResume},
                                       {kgpSgdtAt, kgpSgdtResume},
                                       {kgpSldtAt, kgpSldtResume}};

// Acts only on an exception raised by one of the probed instructions, on any thread; every other
// exception goes on to the handlers that would have seen it anyway.
LONG CALLBACK SkipRejectedInstruction(EXCEPTION_POINTERS* info) {
    const void* at = info->ExceptionRecord->ExceptionAddress;
    for (const auto& g : kGuarded) {
        if (at != g.at) continue;
        info->ContextRecord->Eip = reinterpret_cast<DWORD>(g.resume);
        info->ContextRecord->Ebx = 0xFFFFFFFF;
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

class RejectedInstructionGuard {
public:
    RejectedInstructionGuard() : m_handler(::AddVectoredExceptionHandler(1, &SkipRejectedInstruction)) {}
    RejectedInstructionGuard(const RejectedInstructionGuard&) = delete;
    RejectedInstructionGuard& operator=(const RejectedInstructionGuard&) = delete;
    ~RejectedInstructionGuard() {
        if (m_handler) ::RemoveVectoredExceptionHandler(m_handler);
    }
    // Without the handler a rejected instruction would end the process: run none.
    [[nodiscard]] bool active() const { return m_handler != nullptr; }

private:
    PVOID m_handler;
};

constexpr uint32_t kBackdoorMagic = 0x564D5868;

}  // namespace
#endif

namespace rz {

namespace {

constexpr unsigned kHypervisorPresentBit = 1u << 31;
constexpr unsigned kHypervisorLeaf = 0x40000000;

void ReadHypervisorLeaf(VmwareSigns& signs) {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return;
    signs.hypervisorPresent = (c & kHypervisorPresentBit) != 0;
    if (!signs.hypervisorPresent) return;
    __cpuid(kHypervisorLeaf, a, b, c, d);
    std::memcpy(signs.hypervisorVendor, &b, 4);
    std::memcpy(signs.hypervisorVendor + 4, &c, 4);
    std::memcpy(signs.hypervisorVendor + 8, &d, 4);
}

}  // namespace

VmwareSigns ReadVmwareSigns() {
    VmwareSigns signs;
#if defined(__i386__)
    const RejectedInstructionGuard guard;
    if (guard.active()) {
        signs.backdoorAnswered = kgpBackdoorProbe() == kBackdoorMagic;
        // IDT and GDT: a 2-byte limit and a 4-byte base each; then the LDT selector.
        uint8_t tables[16] = {};
        kgpDescriptorTablesProbe(tables);
        signs.idtBaseHigh = tables[5];
        signs.gdtBaseHigh = tables[11];
        signs.ldtSelector = static_cast<uint16_t>(tables[12] | tables[13] << 8);
    }
#endif
    ReadHypervisorLeaf(signs);
    return signs;
}

bool VirtualPcInstructionAccepted() {
#if defined(__i386__)
    const RejectedInstructionGuard guard;
    return guard.active() && kgpVirtualPcProbe() == 0;
#else
    return false;
#endif
}

}  // namespace rz
