// The animation clock and the controls' handlers on it.
#include "lm_fixture.h"

#include "lmui/lm_animation_timeline_manager.h"
#include "lmui/lm_static.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
using namespace lmtest;

// Counts the call before running onTick, so the count is right even when the callback removes this
// handler or changes the set.
struct CountingHandler : ILmAnimationTimelineHandler {
    int calls = 0;
    std::function<void()> onTick;
    void OnTimelineTick() override {
        ++calls;
        if (onTick) onTick();
    }
};

// A manager released at the end of the test.
struct Manager {
    Manager() : timeline(new CLmAnimationTimelineManager) {}
    ~Manager() { timeline->Release(); }
    CLmAnimationTimelineManager* operator->() const { return timeline; }
    CLmAnimationTimelineManager* timeline;
};

TEST(LmTimeline, CallsEachHandlerOnceATickAndToleratesChangesDuringIt) {
    Manager manager;
    CountingHandler a, b, added;
    EXPECT_TRUE(manager->AddHandler(&a));
    EXPECT_FALSE(manager->AddHandler(&a)) << "registered once";
    manager->Tick();
    EXPECT_EQ(a.calls, 1);

    // Each removes the other: whichever runs first, the other is skipped in this tick.
    manager->AddHandler(&b);
    a.onTick = [&] { manager->RemoveHandler(&b); };
    b.onTick = [&] { manager->RemoveHandler(&a); };
    // The first tick already counted a, so both start again from 0.
    a.calls = b.calls = 0;
    manager->Tick();
    // The sum is checked because either order is allowed. A sum of 2 would mean that a removed
    // handler was still called.
    EXPECT_EQ(a.calls + b.calls, 1);

    CountingHandler adder;
    adder.onTick = [&] { manager->AddHandler(&added); };
    // One of the two was removed during the tick, so one of these calls finds nothing; the results
    // are ignored on purpose.
    manager->RemoveHandler(&a);
    manager->RemoveHandler(&b);
    manager->AddHandler(&adder);
    manager->Tick();
    EXPECT_EQ(added.calls, 0) << "a handler added during a tick waits for the next";
    // The adder tries to add the same handler again here, which is refused, so it is called once
    // and not twice.
    manager->Tick();
    EXPECT_EQ(added.calls, 1);
    EXPECT_TRUE(manager->RemoveHandler(&adder));
    EXPECT_FALSE(manager->RemoveHandler(&adder));
}

TEST(LmTimeline, TicksFromItsTimerAcrossStopAndStart) {
    Manager manager;
    CountingHandler handler;
    manager->Tick();  // an empty set calls nothing
    manager->AddHandler(&handler);
    EXPECT_FALSE(manager->IsRunning());
    ASSERT_TRUE(manager->Start());
    // Kept in a local so that the window can still be checked after Stop.
    HWND window = manager->Window();
    EXPECT_TRUE(manager->Start()) << "a second start reports success";
    EXPECT_EQ(manager->Window(), window) << "one window";
    // Timer messages arrive only while the thread pumps its queue, so the test has to pump instead
    // of sleep.
    EXPECT_TRUE(PumpUntil([&] { return handler.calls >= 3; }));
    manager->Stop();
    EXPECT_FALSE(manager->IsRunning());
    EXPECT_FALSE(::IsWindow(window));
    // Only ticks that follow the second start may satisfy the wait below.
    handler.calls = 0;
    ASSERT_TRUE(manager->Start());
    EXPECT_TRUE(PumpUntil([&] { return handler.calls >= 1; })) << "handlers stay registered";
}

TEST(LmTimeline, ReleasingTheManagerEndsItsWindowAndTimer) {
    auto* manager = new CLmAnimationTimelineManager;
    ASSERT_TRUE(manager->Start());
    // Read before Release, as the manager must not be touched after it.
    HWND window = manager->Window();
    manager->Release();
    EXPECT_FALSE(::IsWindow(window));
}

// A scripted animation that ignores the clock and ends after a set number of updates.
class FakeAnimation : public ILmAnimation {
public:
    int64_t start = kNotStarted;
    int updates = 0;
    // Update returns true while the count is below this. With 2, the first update continues and
    // the second one ends the run.
    int runFor = 2;
    bool keep = true;
    SIZE told{-1, -1};
    int64_t GetStartTime() override { return start; }
    void Reset() override { start = kNotStarted; }
    void Start(SIZE self, SIZE) override {
        // Any value other than kNotStarted marks the animation as started.
        start = 1000;
        told = self;
    }
    bool Update(int64_t, LmTransformRecord& record) override {
        record.opacity = 100;
        return ++updates < runFor;
    }
    bool KeepsFinalState() override { return keep; }
    bool FillsForward() override { return true; }
};

TEST(LmTimeline, AControlRunsItsAnimationToTheEndAndLeavesTheTimeline) {
    FakeHost host;
    // The test holds this first reference until its last line, so the object survives the first
    // two controls and can be used again.
    auto* animation = new FakeAnimation;
    {
        CLmStatic control;
        // Set before the animation, because the size is handed over when the animation starts.
        control.SetRect(RECT{0, 0, 30, 10});
        control.SetAnimationTimeline(&host);
        control.SetAnimation(animation);
        EXPECT_EQ(animation->told.cx, 30) << "started with the control's size";
        ASSERT_EQ(host.handlers.size(), 1u);
        EXPECT_TRUE(control.IsAnimating());
        host.handlers[0]->OnTimelineTick();
        EXPECT_EQ(animation->updates, 1);
        EXPECT_EQ(host.repaints.size(), 2u) << "before and after advancing";
        // The first update returned true, so the control must still be registered for the second
        // tick.
        ASSERT_EQ(host.handlers.size(), 1u);
        host.handlers[0]->OnTimelineTick();
        EXPECT_TRUE(host.handlers.empty()) << "a finished animation stops";
        EXPECT_FALSE(control.IsAnimating());
        // Opacity 100 came from the last update, and it stays because KeepsFinalState() returns
        // true.
        EXPECT_EQ(control.EffectiveOpacity(), 100) << "its last state stays";
    }
    // A control destroyed while it animates leaves the timeline first.
    animation->start = ILmAnimation::kNotStarted;
    {
        CLmStatic control;
        control.SetAnimationTimeline(&host);
        control.SetAnimation(animation);
        ASSERT_EQ(host.handlers.size(), 1u);
    }
    // An entry left here would point to a control that no longer exists.
    EXPECT_TRUE(host.handlers.empty());
    // Without a timeline nothing registers and nothing ticks.
    host.hasTimeline = false;
    CLmStatic idle;
    idle.SetAnimationTimeline(&host);
    idle.SetAnimation(animation);
    EXPECT_TRUE(host.handlers.empty());
    animation->Release();
}

}  // namespace
