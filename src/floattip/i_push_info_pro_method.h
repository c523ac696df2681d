// The first base of the push and recommendation controllers, kept in its place for the suite's
// objects that share it. Nothing in this module calls it.
#pragma once

#include <cstdint>

class IPushInfoProMethod {
public:
    virtual int ProVersion() { return 2; }
    virtual int ProState() { return 0; }
    virtual void ProSet(intptr_t) {}

protected:
    ~IPushInfoProMethod() = default;
};
