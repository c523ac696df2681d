// No exception crosses a DLL border or ends a thread: an entry that another module calls, or a
// thread's body, runs through NoThrow, which turns an exception into the failure answer.
#pragma once

namespace rz {

template <typename Result, typename Body>
Result NoThrow(Result failure, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

template <typename Body>
void NoThrow(Body&& body) noexcept {
    try {
        body();
    } catch (...) {
    }
}

}  // namespace rz
