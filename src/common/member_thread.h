// Starts a thread that runs one member function of an object with one argument; the function's
// result becomes the thread's exit code.
//
//   rz::UniqueHandle worker = StartMemberThread(this, &KSmallGlidePad::RunSampler, 0);
#pragma once

#include "common/handle.h"
#include "common/thread_stack.h"
#include "common/win.h"

#include <process.h>

#include <memory>

namespace member_thread_detail {
template <typename T, typename Argument>
struct Start {
    T* object;
    unsigned (T::*function)(Argument);
    Argument argument;
};

template <typename T, typename Argument>
unsigned __stdcall Run(void* record) {
    rz::ReleaseUnusedStack();
    std::unique_ptr<Start<T, Argument>> start(static_cast<Start<T, Argument>*>(record));
    return (start->object->*start->function)(start->argument);
}
}  // namespace member_thread_detail

// Null when the object or the function is null or the thread could not start.
template <typename T, typename Argument>
[[nodiscard]] rz::UniqueHandle StartMemberThread(T* object, unsigned (T::*function)(Argument), Argument argument) {
    using namespace member_thread_detail;
    if (!object || !function) return {};
    auto start = std::make_unique<Start<T, Argument>>(Start<T, Argument>{object, function, argument});
    const uintptr_t thread = ::_beginthreadex(nullptr, 0, &Run<T, Argument>, start.get(), 0, nullptr);
    if (!thread) return {};
    (void)start.release();  // the thread frees it
    return rz::UniqueHandle(reinterpret_cast<HANDLE>(thread));
}
