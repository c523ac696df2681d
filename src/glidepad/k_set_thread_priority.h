// The ball raises its thread's priority at times; this brings it back to normal once.
#pragma once

namespace rz {

class KSetThreadPriority {
public:
    virtual ~KSetThreadPriority() = default;

    // The owner raised the priority of its thread.
    void MarkRaised() { m_raised = 1; }
    [[nodiscard]] bool Raised() const { return m_raised != 0; }
    // Normal priority again for the calling thread, only when it was raised.
    void RestoreNormal();

private:
    int m_raised = 0;
};

}  // namespace rz
