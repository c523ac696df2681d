// Calls and events inside one process: they run on the caller's thread with no lock held, and
// stopping a service or ending a subscription waits for handlers on other threads.
#include "common/base64.h"
#include "common/bundle.h"
#include "common/handle.h"
#include "common/pellix/ipc_interface.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/pellix/pellix_event_wrap.h"
#include "common/pellix/pellix_exec_wrap.h"
#include "common/text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Registers methods and event handlers with this process's own server and reaches them through
// KPellixIpcCall, so the test can compare thread ids and see exactly when a handler ends. Service
// and Recorder note the thread they ran on, while Blocker holds a method or handler open until the
// test's thread serves a sent message. These objects live on the test's stack, so a service is
// stopped and a subscription ended before they go out of scope. The last test leaves IPC aside and
// checks the parameter bag that carries the values.
constexpr DWORD kPatienceMs = 20000;

// The thread id is a plain field without a lock: these methods run on the thread that makes the
// call, which is also the one that reads it.
struct Service {
    DWORD thread = 0;
    int32_t Echo(pellix::IParamBag* in, pellix::IParamBag* out) {
        thread = ::GetCurrentThreadId();
        // The status of the copy becomes the result of the call, so a 0 from Call also says that
        // the values were copied.
        return in->CopyTo(out);
    }
    // A value that is not 0 shows that a method's own result reaches the caller unchanged.
    int32_t Answer(pellix::IParamBag*, pellix::IParamBag*) { return 42; }
    // Calls a method of this process and fires an event from inside a method.
    int32_t Nested(pellix::IParamBag*, pellix::IParamBag* out) {
        KPellixIpcCall inner(L"PellixInner");
        inner.SetInt(L"x", 7);
        // Tells the outcomes apart for the outer caller: 7 when the inner call succeeded and
        // brought the value back, -1 when it failed.
        out->SetInt(L"inner", inner.Call(L"Echo") == 0 ? inner.GetInt(L"x") : -1);
        KPellixIpcCall event(nullptr);
        event.SetInt(L"y", 2);
        // The result of firing becomes the method's result, so a failed event fails the outer call
        // too.
        return event.Fire(L"PellixNestedEvent");
    }
};

// The fields have no lock. A test reads them after the handler has returned on its own thread, or
// after WaitDelivered for an asynchronous event.
struct Recorder {
    DWORD thread = 0;
    int y = 0;
    int32_t OnEvent(const wchar_t*, pellix::IParamBag* params, int32_t) {
        thread = ::GetCurrentThreadId();
        y = params->GetInt(L"y", -1);
        return 0;
    }
};

// A method or an event handler that, from another thread, sends a message to a window of the
// test's thread: it can end only while that thread serves sent messages.
class Blocker {
public:
    // Must run on the test's thread, because a window's sent messages are handled by the thread
    // that created it.
    Blocker() {
        // Two tests build a Blocker in the same process. The second registration fails because the
        // class already exists, which does no harm: the window is created from the class
        // registered first.
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = ::DefWindowProcW;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"PellixTestBlocker";
        ::RegisterClassW(&windowClass);
        // A message-only window is never shown and receives no broadcasts, so nothing but Block is
        // expected to send to it.
        m_window.reset(::CreateWindowExW(0, L"PellixTestBlocker", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                         windowClass.hInstance, nullptr));
    }
    int32_t Run(pellix::IParamBag*, pellix::IParamBag*) { return Block(); }
    int32_t OnEvent(const wchar_t*, pellix::IParamBag*, int32_t) { return Block(); }
    HANDLE Entered() const { return m_entered.get(); }
    bool Finished() const { return m_finished; }
    int Runs() const { return m_runs; }

private:
    // The order gives the tests their evidence: Entered is set before the blocking send and
    // Finished after it. Entered without Finished means that the handler is still running. On the
    // window's own thread the send would return at once and block nothing.
    int32_t Block() {
        ++m_runs;
        ::SetEvent(m_entered.get());
        ::SendMessageW(m_window.get(), WM_NULL, 0, 0);
        m_finished = true;
        return 0;
    }
    rz::UniqueWindow m_window;
    // Manual reset, so the signal remains for a test that starts waiting after the handler has
    // entered.
    rz::UniqueHandle m_entered{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    // Atomic because the handler's thread writes these two while the test's thread reads them.
    std::atomic<bool> m_finished{false};
    std::atomic<int> m_runs{0};
};

pellix::IServer* Server() {
    pellix::IServer* server = GetIpcInterface();
    // ASSERT needs a function that returns void, so this only records the failure, and each test
    // asserts the pointer again before using it.
    EXPECT_NE(server, nullptr);
    return server;
}

}  // namespace

TEST(InProcessIpc, RunsCallsAndEventsOnTheCallersThreadWithNoLockHeld) {
    pellix::IServer* server = Server();
    ASSERT_TRUE(server);
    // Two separate services, so that inner.thread can be set only by the nested call and not by
    // the direct Echo calls.
    Service outer, inner;
    Recorder recorder;
    server->RegisterMethod(L"PellixOuter", L"Echo", PellixExecWrap<Service>::Create(&outer, &Service::Echo));
    server->RegisterMethod(L"PellixOuter", L"Answer", PellixExecWrap<Service>::Create(&outer, &Service::Answer));
    server->RegisterMethod(L"PellixOuter", L"Nested", PellixExecWrap<Service>::Create(&outer, &Service::Nested));
    server->RegisterMethod(L"PellixInner", L"Echo", PellixExecWrap<Service>::Create(&inner, &Service::Echo));
    ASSERT_EQ(server->StartServing(L"PellixOuter"), 0);
    ASSERT_EQ(server->StartServing(L"PellixInner"), 0);
    ASSERT_TRUE(SubscribeIpcEvent(L"PellixNestedEvent", &recorder, &Recorder::OnEvent));

    KPellixIpcCall call(L"PellixOuter");
    EXPECT_TRUE(call.SetInt(L"a", 1));
    EXPECT_TRUE(call.SetString(L"text", L"天气"));
    EXPECT_FALSE(call.SetInt(nullptr, 1)) << "the bag refuses a value without a name";
    ASSERT_EQ(call.Call(L"Echo"), 0);
    EXPECT_EQ(outer.thread, ::GetCurrentThreadId());
    EXPECT_EQ(call.GetInt(L"a"), 1);
    EXPECT_STREQ(call.GetString(L"text"), L"天气");
    // The call cleared its inputs: the next one carries only what was set after it.
    EXPECT_TRUE(call.SetInt(L"b", 2));
    ASSERT_EQ(call.Call(L"Echo"), 0);
    EXPECT_EQ(call.GetInt(L"a", -1), -1);
    EXPECT_EQ(call.GetInt(L"b"), 2);

    // One call runs the whole chain on this thread: Nested on PellixOuter, Echo on PellixInner,
    // then the event to recorder. All of it is done when Call returns, so the checks below need no
    // wait. A lock held around the method could stop the nested call.
    ASSERT_EQ(call.Call(L"Nested"), 0);
    EXPECT_EQ(call.GetInt(L"inner"), 7);
    EXPECT_EQ(inner.thread, ::GetCurrentThreadId());
    EXPECT_EQ(recorder.y, 2);
    EXPECT_EQ(recorder.thread, ::GetCurrentThreadId());

    // Call returns the method's own result if the method ran and a library code if it did not:
    // kNoMethod when the object is served but lacks the method, kNotServed when nobody serves the
    // object.
    EXPECT_EQ(call.Call(L"Answer"), 42);
    EXPECT_EQ(call.Call(L"NoSuchMethod"), pellix::kNoMethod);
    EXPECT_EQ(KPellixIpcCall(L"PellixNobody").Call(L"Echo"), pellix::kNotServed);
    EXPECT_EQ(KPellixIpcCall(nullptr).Call(L"Echo"), -1) << "no object is bound";
    // Only one process may serve a name, and serving it again here changes nothing.
    EXPECT_EQ(server->StartServing(L"PellixOuter"), 0);

    UnsubscribeIpcEvent(L"PellixNestedEvent", &recorder, &Recorder::OnEvent);
    server->StopServing(L"PellixOuter");
    server->RemoveObject(L"PellixOuter");
    server->StopServing(L"PellixInner");
    server->RemoveObject(L"PellixInner");
    EXPECT_EQ(KPellixIpcCall(L"PellixOuter").Call(L"Echo"), pellix::kNotServed);
}

TEST(InProcessIpc, StopServingWaitsForRunningCallsWhileServingSentMessages) {
    pellix::IServer* server = Server();
    ASSERT_TRUE(server);
    Blocker blocker;
    server->RegisterMethod(L"PellixSlow", L"Run", PellixExecWrap<Blocker>::Create(&blocker, &Blocker::Run));
    ASSERT_EQ(server->StartServing(L"PellixSlow"), 0);
    int result = -1;
    // The call needs a thread of its own, since the method runs on the caller's thread and this
    // one must stay free. The result is read only after the join.
    std::thread caller([&] { result = KPellixIpcCall(L"PellixSlow").Call(L"Run"); });
    // This wait serves no sent messages, so Run is still blocked in its send when StopServing
    // begins.
    ASSERT_EQ(::WaitForSingleObject(blocker.Entered(), kPatienceMs), WAIT_OBJECT_0);
    // StopServing has to serve sent messages while it waits. Otherwise it would wait for Run while
    // Run waited for this thread, and neither would end.
    EXPECT_EQ(server->StopServing(L"PellixSlow"), 0);
    EXPECT_TRUE(blocker.Finished());
    caller.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(KPellixIpcCall(L"PellixSlow").Call(L"Run"), pellix::kNotServed);
    server->RemoveObject(L"PellixSlow");
}

TEST(InProcessIpc, UnsubscribeWaitsForARunningHandlerAndIsHarmlessTwice) {
    Blocker blocker;
    ASSERT_TRUE(SubscribeIpcEvent(L"PellixSlowEvent", &blocker, &Blocker::OnEvent));
    std::thread firer([] { KPellixIpcCall(nullptr).Fire(L"PellixSlowEvent"); });
    ASSERT_EQ(::WaitForSingleObject(blocker.Entered(), kPatienceMs), WAIT_OBJECT_0);
    // The same meeting of two threads as with StopServing: the handler can finish only if
    // unsubscribing serves sent messages. Finished is checked before the join, so it proves that
    // the wait happened here.
    UnsubscribeIpcEvent(L"PellixSlowEvent", &blocker, &Blocker::OnEvent);
    EXPECT_TRUE(blocker.Finished());
    firer.join();
    UnsubscribeIpcEvent(L"PellixSlowEvent", &blocker, &Blocker::OnEvent);
    EXPECT_EQ(KPellixIpcCall(nullptr).Fire(L"PellixSlowEvent"), 0);
    // Still 1 after the second Fire, so the handler is really gone; an event without subscribers
    // counts as success.
    EXPECT_EQ(blocker.Runs(), 1);
}

TEST(InProcessIpc, AnAsynchronousEventIsDeliveredOnAnotherThread) {
    Recorder recorder;
    ASSERT_TRUE(SubscribeIpcEvent(L"PellixAsyncEvent", &recorder, &Recorder::OnEvent));
    KPellixIpcCall call(nullptr);
    call.SetInt(L"y", 4);
    // The second argument, 1, asks for asynchronous delivery; the calls that leave it out run the
    // handler on the firing thread.
    EXPECT_EQ(call.Fire(L"PellixAsyncEvent", 1), 0);
    // Must come before the recorder is read, because the handler writes it on another thread
    // without a lock.
    EXPECT_EQ(call.WaitDelivered(kPatienceMs), 0);
    EXPECT_EQ(recorder.y, 4);
    EXPECT_NE(recorder.thread, ::GetCurrentThreadId());
    UnsubscribeIpcEvent(L"PellixAsyncEvent", &recorder, &Recorder::OnEvent);
}

TEST(InProcessIpc, EventBindingsMatchBySameObjectAndFunction) {
    Recorder a, b;
    PellixEventWrap<Recorder> binding(&a, &Recorder::OnEvent);
    PellixEventWrap<Recorder> same(&a, &Recorder::OnEvent);
    PellixEventWrap<Recorder> other(&b, &Recorder::OnEvent);
    // Built with the constructor because Create refuses a null object or function, as the checks
    // below show.
    PellixEventWrap<Recorder> none(&a, nullptr);
    PellixEventWrap<Blocker> otherType(nullptr, &Blocker::OnEvent);
    EXPECT_TRUE(binding.Equals(&same));
    EXPECT_FALSE(binding.Equals(&other));
    EXPECT_FALSE(binding.Equals(&none));
    // Equals may meet a binding made for another class and must answer false for it.
    EXPECT_FALSE(binding.Equals(&otherType));
    EXPECT_EQ(PellixEventWrap<Recorder>::Create(nullptr, &Recorder::OnEvent), nullptr);
    EXPECT_EQ(PellixExecWrap<Service>::Create(nullptr, &Service::Echo), nullptr);
    Service service;
    EXPECT_EQ(PellixExecWrap<Service>::Create(&service, nullptr), nullptr);
}

TEST(ParamBag, HoldsTypedValuesAndReadsBackItsTextForm) {
    pellix::IParamBag* bag = CreatePellixParamBag();
    ASSERT_TRUE(bag);
    EXPECT_EQ(bag->SetInt(L"n", -5), 1);
    EXPECT_EQ(bag->SetString(L"s", L"晴 sunny"), 1);
    const uint8_t blob[] = {0, 1, 2, 3};
    EXPECT_EQ(bag->SetBinary(L"b", blob, sizeof blob), 1);
    EXPECT_EQ(bag->SetInt(nullptr, 1), 0);
    EXPECT_EQ(bag->SetInt(L"", 1), 0);

    EXPECT_EQ(bag->GetInt(L"n", 0), -5);
    EXPECT_EQ(bag->GetInt(L"s", 9), 9) << "a text is no integer";
    const wchar_t* fallback = L"none";
    // Compares addresses, not text: the caller gets back the very pointer it passed as the
    // fallback.
    EXPECT_EQ(bag->GetString(L"n", fallback), fallback);
    EXPECT_TRUE(bag->Has(L"b"));
    EXPECT_FALSE(bag->Has(L"B"));
    uint8_t copy[8] = {};
    // The return value is the full size, 4, although only 2 bytes fit, so a caller can notice that
    // the copy is partial.
    EXPECT_EQ(bag->GetBinary(L"b", copy, 2), 4);
    EXPECT_EQ(copy[1], 1);
    EXPECT_EQ(copy[2], 0) << "only the capacity is copied";
    EXPECT_EQ(bag->GetBinary(L"n", nullptr, 0), -1);

    const int32_t needed = bag->CopyString(L"s", nullptr, 0);
    // Counts characters with the terminator: 晴, a space and the five letters of "sunny" make 7,
    // and the closing zero makes 8.
    EXPECT_EQ(needed, 8);
    wchar_t small[4] = {L'x', 0};
    EXPECT_EQ(bag->CopyString(L"s", small, 4), needed);
    EXPECT_STREQ(small, L"x") << "a buffer too small is left alone";
    wchar_t text[16] = {};
    EXPECT_EQ(bag->CopyString(L"s", text, 16), needed);
    EXPECT_STREQ(text, L"晴 sunny");
    EXPECT_EQ(bag->CopyString(L"missing", text, 16), -1);

    // The text form is the Base64 of a bundle with the same entries.
    rz::KBundle bundle;
    bundle.PutInt(L"n", -5);
    bundle.PutString(L"s", L"晴 sunny");
    bundle.PutBinary(L"b", blob, sizeof blob);
    uint32_t size = 0;
    const uint8_t* form = bundle.Serialize(&size);
    const std::wstring text64 = bag->ToText();
    EXPECT_EQ(text64, rz::Utf8ToWide(rz::Base64Encode(form, size)));

    pellix::IParamBag* parsed = CreatePellixParamBag();
    ASSERT_TRUE(parsed);
    // Parse replaces the whole content, so this entry must vanish; CopyTo below merges instead.
    parsed->SetInt(L"stale", 1);
    EXPECT_EQ(parsed->Parse(text64.c_str()), 0);
    EXPECT_FALSE(parsed->Has(L"stale"));
    EXPECT_EQ(parsed->GetInt(L"n", 0), -5);
    EXPECT_STREQ(parsed->GetString(L"s", L""), L"晴 sunny");

    // Copying replaces entries of the same name and keeps the others.
    pellix::IParamBag* target = CreatePellixParamBag();
    ASSERT_TRUE(target);
    // The same name with another type: the copy replaces the type as well as the value.
    target->SetString(L"n", L"replaced");
    target->SetInt(L"kept", 3);
    EXPECT_EQ(bag->CopyTo(target), 0);
    EXPECT_EQ(target->GetInt(L"n", 0), -5);
    EXPECT_EQ(target->GetInt(L"kept", 0), 3);
    EXPECT_EQ(target->GetBinary(L"b", nullptr, 0), 4);

    EXPECT_EQ(parsed->Parse(L""), 0);
    EXPECT_EQ(parsed->EntryAt(0, nullptr), nullptr) << "an empty text is an empty bag";
    for (const wchar_t* bad : {L"not base64!", L"AgAAAAgAAAA=", L"AQAAAAkAAAA="}) {
        // Put back for each bad text, to show that a failed Parse also drops the old entries and
        // does not keep them.
        parsed->SetInt(L"stale", 1);
        EXPECT_NE(parsed->Parse(bad), 0) << bad;
        EXPECT_FALSE(parsed->Has(L"stale")) << bad;
    }
    target->Release();
    parsed->Release();
    bag->Release();
}
