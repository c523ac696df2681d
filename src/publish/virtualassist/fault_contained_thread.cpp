#include "publish/virtualassist/fault_contained_thread.h"

#include "common/handle.h"
#include "common/thread_wait.h"
#include "common/win.h"

namespace {

struct ContainedCall {
    void (*body)(void*);
    void* context;
};

constexpr DWORD kReturned = 0;
constexpr DWORD kFaulted = 0xE0C0FA17;

}  // namespace

// The outermost frame handler of the contained thread. It is reached only by an exception that
// every inner frame, the driver's included, passed on, so the thread ends here.
extern "C" EXCEPTION_DISPOSITION NTAPI kgpEndContainedThread(EXCEPTION_RECORD* record, void*, CONTEXT*, void*) {
    if (record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) return ExceptionContinueSearch;
    ::ExitThread(kFaulted);
}

extern "C" DWORD kgpContainedThreadBody(void* param) {
    const auto* call = static_cast<const ContainedCall*>(param);
    call->body(call->context);
    return kReturned;
}

#if defined(__x86_64__)
// The thread's entry, a frame whose exception handler is kgpEndContainedThread.
extern "C" DWORD WINAPI kgpContainedThreadEntry(void* param);
asm(R"(
    .text
    .globl kgpContainedThreadEntry
    .def kgpContainedThreadEntry; .scl 2; .type 32; .endef
    .seh_proc kgpContainedThreadEntry
kgpContainedThreadEntry:
    subq $40, %rsp
    .seh_stackalloc 40
    .seh_endprologue
    call kgpContainedThreadBody
    nop
    addq $40, %rsp
    ret
    .seh_handler kgpEndContainedThread, @except
    .seh_endproc
)");
#else
// The thread's entry, with kgpEndContainedThread as the innermost registered handler below the
// body's frames.
static DWORD WINAPI kgpContainedThreadEntry(void* param) {
    // The head of the thread's handler list is at FS:0.
    EXCEPTION_REGISTRATION_RECORD registration = {};
    asm volatile("movl %%fs:0, %0" : "=r"(registration.Next));
    registration.Handler = &kgpEndContainedThread;
    asm volatile("movl %0, %%fs:0" : : "r"(&registration) : "memory");
    const DWORD result = kgpContainedThreadBody(param);
    asm volatile("movl %0, %%fs:0" : : "r"(registration.Next) : "memory");
    return result;
}
#endif

namespace rz {

bool RunFaultContained(void (*body)(void*), void* context) {
    ContainedCall call{body, context};
    const UniqueHandle thread(::CreateThread(nullptr, 0, &kgpContainedThreadEntry, &call, 0, nullptr));
    if (!thread) return false;
    if (!WaitServingMessages(thread.get())) return false;
    DWORD code = kFaulted;
    return ::GetExitCodeThread(thread.get(), &code) && code == kReturned;
}

}  // namespace rz
