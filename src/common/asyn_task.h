// A unit of work that KAsynTaskMgr runs on a thread of its own.
#pragma once

namespace rz {

class KAsynTaskMgr;

class IAsynTask {
public:
    virtual int SetOwner(KAsynTaskMgr* owner) = 0;
    // Runs on the task's own thread.
    virtual int Run() = 0;
    // Called from the thread that destroys the task's item, possibly while Run is still going:
    // it must make Run return soon.
    virtual int Stop() = 0;
    // Called once, after Run has returned (or when it never started).
    virtual void Release() = 0;

protected:
    virtual ~IAsynTask() = default;
};

// The base of concrete tasks: nothing to do, and Release destroys the task.
class KAsynTaskEmpty : public IAsynTask {
public:
    int SetOwner(KAsynTaskMgr*) override { return 0; }
    int Run() override { return 0; }
    int Stop() override { return 0; }
    void Release() override { delete this; }
};

}  // namespace rz
