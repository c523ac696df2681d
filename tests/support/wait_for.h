// Waiting in a test for something that another process or thread brings about: the condition is
// polled until it holds or a generous deadline passes.
#pragma once

#include <chrono>
#include <thread>

namespace rz::test {

template <typename Condition>
[[nodiscard]] bool WaitFor(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace rz::test
