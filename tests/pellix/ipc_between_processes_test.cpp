// Calls and events between this process and another: a peer that serves methods, suitectl, and
// fake peers that break the rules. A dead, stuck or malformed peer fails its own call only.
#include "common/handle.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/pellix/k_pellix_params.h"
#include "common/pellix/pellix_event_wrap.h"
#include "common/text.h"
#include "pellix/names.h"
#include "pellix/pipe_io.h"
#include "pellix/pipe_listener.h"
#include "pellix/pipe_security.h"
#include "support/child_process.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <aclapi.h>
#include <sddl.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using rz::test::ChildProcess;

namespace {

// Starts a separate peer program for each fixture test, waits until it serves an object named
// after that test, and then drives it with calls, events, raw pipe bytes and the suitectl command
// line. SetUp stores the name and the process in m_object and m_peer, which the test bodies use to
// reach the peer and to read its exit code. Tests that harm a connection or a call finish with a
// normal Echo, to show that the peer still answers. The fake peer test needs no second process: it
// runs a PipeListener here whose handler writes prepared bad replies.
constexpr DWORD kPatienceMs = 30000;

// The handler may run on a thread other than the test's, so the values sit behind a lock. They are
// stored before the event is set; a test that has returned from Wait therefore reads what the
// handler wrote.
class EventCatcher {
public:
    int32_t OnEvent(const wchar_t*, pellix::IParamBag* params, int32_t) {
        std::lock_guard guard(m_lock);
        // The fallback -1 differs from the initial 0, so an event that came without "n" can be
        // told from no event at all.
        m_n = params->GetInt(L"n", -1);
        m_text = params->GetString(L"s", L"");
        ::SetEvent(m_arrived.get());
        return 0;
    }
    bool Wait() { return ::WaitForSingleObject(m_arrived.get(), kPatienceMs) == WAIT_OBJECT_0; }
    int N() {
        std::lock_guard guard(m_lock);
        return m_n;
    }
    std::wstring Text() {
        std::lock_guard guard(m_lock);
        return m_text;
    }

private:
    std::mutex m_lock;
    int m_n = 0;
    std::wstring m_text;
    // Auto-reset: one successful Wait uses up the signal, and two events arriving before a Wait
    // leave a single signal.
    rz::UniqueHandle m_arrived{::CreateEventW(nullptr, FALSE, FALSE, nullptr)};
};

// The peer program, serving an object named after this test.
class BetweenProcesses : public ::testing::Test {
protected:
    // Waits for whichever comes first, the peer's ready signal or the peer's end, so a peer that
    // dies early fails the test at once instead of after the full 30 seconds.
    void SetUp() override {
        // Gives names such as PellixPeer.CallsLeaveNoHandlesBehind, so two tests do not compete
        // for the same pipe.
        m_object = rz::Utf8ToWide(std::string("PellixPeer.") +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        const std::wstring readyName = m_object + L".ready";
        // Created before the peer starts, so the name already exists when the peer looks for it.
        // Manual reset keeps it signalled however late the wait below begins.
        rz::UniqueHandle ready(::CreateEventW(nullptr, TRUE, FALSE, readyName.c_str()));
        m_peer = std::make_unique<ChildProcess>(L"\"" + rz::test::TestProgramFolder() + L"pellix_peer.exe\" \"" +
                                                m_object + L"\" \"" + readyName + L"\"");
        ASSERT_TRUE(m_peer->Started());
        // The order matters: index 0 is the ready event, so WAIT_OBJECT_0 means ready and
        // WAIT_OBJECT_0 + 1 means that the peer ended first.
        const HANDLE waits[] = {ready.get(), m_peer->Handle()};
        // The peer's exit code names the step it failed at: 3 no server, 4 not serving, 5 no event,
        // 6 no subscription.
        ASSERT_EQ(::WaitForMultipleObjects(2, waits, FALSE, kPatienceMs), WAIT_OBJECT_0)
            << "peer exit code " << m_peer->WaitForExit(0) << "\n"
            << m_peer->Output();
    }

    std::wstring m_object;
    std::unique_ptr<ChildProcess> m_peer;
};

// Quotes the program's path only; the arguments go through as they are, so a caller must quote an
// object name itself.
std::wstring Suitectl(const std::wstring& arguments) {
    return L"\"" + rz::test::SuiteFolder() + L"suitectl.exe\" " + arguments;
}

// Handles open in this process; the system's own counter answers 0 under some systems.
int OpenHandles() {
    int count = 0;
    // Handle values are multiples of four, so this probes 4 to 65532, which is 16383 values.
    // GetHandleInformation fails for a value that is not open. Handles above that range are not
    // counted.
    for (uintptr_t value = 4; value < 65536; value += 4) {
        DWORD flags = 0;
        if (::GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
    }
    return count;
}

// Hands out the bare interface, which has the SetTimeout that the stuck peer test needs. The
// caller must check it for null and Release it. The cast is unchecked, so the id and the type have
// to belong together.
pellix::ICall* RawCall() { return static_cast<pellix::ICall*>(KPellixLibrary().Query(pellix::kCallId)); }

}  // namespace

TEST_F(BetweenProcesses, CallsAMethodOfAnotherProcessAndReceivesItsEvent) {
    EventCatcher catcher;
    // Subscribed before the call, because Echo makes the peer fire this event and a later
    // subscription could miss it.
    ASSERT_TRUE(SubscribeIpcEvent(L"PellixPeerEchoed", &catcher, &EventCatcher::OnEvent));
    KPellixIpcCall call(m_object.c_str());
    call.SetInt(L"n", 5);
    call.SetString(L"s", L"多云");
    ASSERT_EQ(call.Call(L"Echo"), 0);
    EXPECT_EQ(call.GetInt(L"n"), 5);
    EXPECT_STREQ(call.GetString(L"s"), L"多云");
    // The test never set "echoed", so finding it proves that the values came from the peer's reply
    // and not from the inputs.
    EXPECT_EQ(call.GetInt(L"echoed"), 1);
    ASSERT_TRUE(catcher.Wait());
    EXPECT_EQ(catcher.N(), 5);
    EXPECT_EQ(catcher.Text(), L"多云");
    // The subscription refers to catcher, a local object, so it must end before catcher goes out
    // of scope.
    UnsubscribeIpcEvent(L"PellixPeerEchoed", &catcher, &EventCatcher::OnEvent);
    // One process serves a name at a time.
    EXPECT_EQ(GetIpcInterface()->StartServing(m_object.c_str()), pellix::kAlreadyServed);

    // Large replies travel whole.
    call.SetInt(L"size", 3 << 20);
    ASSERT_EQ(call.Call(L"Big"), 0);
    // With no buffer and a capacity of 0 this asks for the size alone: 3 << 20 is 3145728 bytes.
    EXPECT_EQ(call.Output()->GetBinary(L"blob", nullptr, 0), 3 << 20);
}

TEST_F(BetweenProcesses, AnEventWhoseHandlerEndsTheListenerIsStillDelivered) {
    // Firing needs no bound object, hence the null name. The event's name contains the test's own
    // object name, so it reaches this peer's listener.
    EXPECT_EQ(KPellixIpcCall(nullptr).Fire((m_object + L".quit").c_str()), 0);
    EXPECT_EQ(m_peer->WaitForExit(kPatienceMs), 8) << m_peer->Output();
}

TEST_F(BetweenProcesses, CallsLeaveNoHandlesBehind) {
    // A first call before counting, so that whatever is opened once on first use is already part
    // of the starting number.
    EXPECT_EQ(KPellixIpcCall(m_object.c_str()).Call(L"Echo"), 0);
    const int before = OpenHandles();
    for (int i = 0; i < 30; ++i) {
        KPellixIpcCall call(m_object.c_str());
        call.SetInt(L"i", i);
        ASSERT_EQ(call.Call(L"Echo"), 0);
        EXPECT_EQ(KPellixIpcCall(nullptr).Fire(L"PellixNobodyListens"), 0);
    }
    // The margin of 2 allows for unrelated handles. A leak of one handle per round would add 30
    // and fail clearly.
    EXPECT_LE(OpenHandles(), before + 2);
}

TEST_F(BetweenProcesses, ServesCallsFromManyThreadsAtOnce) {
    std::atomic<int> answered{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 8; ++t) {
        // The thread number is captured by value because the loop changes t while the threads run.
        // The rest can be captured by reference, since the threads are joined before those locals
        // end.
        callers.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i) {
                KPellixIpcCall call(m_object.c_str());
                // Every call carries its own number, for example 304 for t = 3 and i = 4, so a
                // reply handed to the wrong caller is not counted.
                call.SetInt(L"n", t * 100 + i);
                if (call.Call(L"Echo") == 0 && call.GetInt(L"n", -1) == t * 100 + i) ++answered;
            }
        });
    }
    for (auto& caller : callers) caller.join();
    EXPECT_EQ(answered, 80);
}

TEST_F(BetweenProcesses, AStuckPeerFailsOnlyThatCall) {
    pellix::ICall* stuck = RawCall();
    ASSERT_TRUE(stuck);
    KPellixParams in, out;
    stuck->Bind(m_object.c_str());
    // Half a second bounds the wait for Hang, so the test need not sit out a longer limit.
    stuck->SetTimeout(500);
    EXPECT_EQ(stuck->Call(L"Hang", in.Bag(), out.Bag()), pellix::kTimedOut);
    stuck->Release();
    // A new call while the peer may still be busy with Hang: one stuck method must not block the
    // others.
    KPellixIpcCall call(m_object.c_str());
    EXPECT_EQ(call.Call(L"Echo"), 0);
}

TEST_F(BetweenProcesses, ADeadPeerFailsTheCallAndItsServiceIsGone) {
    EXPECT_EQ(KPellixIpcCall(m_object.c_str()).Call(L"Exit"), pellix::kPeerFailed);
    // Waiting for the exit comes before the next call. Only once the process is gone must the name
    // be unserved, which gives kNotServed instead of kPeerFailed.
    EXPECT_EQ(m_peer->WaitForExit(kPatienceMs), 7);
    EXPECT_EQ(KPellixIpcCall(m_object.c_str()).Call(L"Echo"), pellix::kNotServed);
}

TEST_F(BetweenProcesses, MalformedRequestsFailOnlyTheirConnection) {
    // Connects to the pipe directly, beneath KPellixIpcCall, because the call class would send
    // well-formed requests.
    const std::wstring pipeName = pellix::ObjectPipeName(pellix::CurrentUserSid(), m_object);
    const std::vector<uint8_t> garbage[] = {
        std::vector<uint8_t>(64, 0xCC),
        {0x50, 0x4C, 0x58, 0x31, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F},  // a request that claims 2 GB
    };
    for (const auto& bytes : garbage) {
        rz::UniqueFile pipe;
        ASSERT_EQ(pellix::OpenPipe(pipeName, pellix::DeadlineAfter(kPatienceMs), pipe), pellix::IoStatus::Ok);
        DWORD written = 0;
        OVERLAPPED overlapped = {};
        rz::UniqueHandle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        overlapped.hEvent = done.get();
        // The write is overlapped: FALSE with ERROR_IO_PENDING means it is still under way, and
        // other errors are failures. The OVERLAPPED and its event must live until
        // GetOverlappedResult has returned.
        if (!::WriteFile(pipe.get(), bytes.data(), DWORD(bytes.size()), nullptr, &overlapped)) {
            ASSERT_EQ(::GetLastError(), DWORD(ERROR_IO_PENDING));
        }
        ASSERT_TRUE(::GetOverlappedResult(pipe.get(), &overlapped, &written, TRUE));
        // The peer hangs up without an answer.
        pellix::Message reply;
        EXPECT_NE(pellix::ReadMessage(pipe.get(), pellix::Kind::CallReply, pellix::DeadlineAfter(kPatienceMs), reply),
                  pellix::IoStatus::Ok);
    }
    EXPECT_EQ(KPellixIpcCall(m_object.c_str()).Call(L"Echo"), 0);
}

TEST_F(BetweenProcesses, PipesAdmitTheCurrentUserOnly) {
    rz::UniqueFile pipe;
    ASSERT_EQ(pellix::OpenPipe(pellix::ObjectPipeName(pellix::CurrentUserSid(), m_object),
                               pellix::DeadlineAfter(kPatienceMs), pipe),
              pellix::IoStatus::Ok);
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // dacl points into the memory of descriptor, so descriptor is freed only after the last look
    // at the entry.
    ASSERT_EQ(::GetSecurityInfo(pipe.get(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                nullptr, &descriptor),
              DWORD(ERROR_SUCCESS));
    // A null DACL would grant access to everyone, so it has to fail here and not be taken for an
    // empty list.
    ASSERT_TRUE(dacl);
    ASSERT_EQ(dacl->AceCount, 1);
    void* ace = nullptr;
    ASSERT_TRUE(::GetAce(dacl, 0, &ace));
    const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
    LPWSTR sid = nullptr;
    // SidStart is the first DWORD of a SID stored in place at the end of the entry, so its address
    // is the SID's address.
    ASSERT_TRUE(::ConvertSidToStringSidW(const_cast<DWORD*>(&allowed->SidStart), &sid));
    EXPECT_EQ(std::wstring(sid), pellix::CurrentUserSid());
    ::LocalFree(sid);
    ::LocalFree(descriptor);
    EXPECT_TRUE(pellix::IsOwnedByCurrentUser(pipe.get()));
}

TEST(FakePeer, AMalformedOrOversizedReplyFailsTheCall) {
    const struct {
        const char* what;
        std::vector<uint8_t> reply;
    } cases[] = {
        {"oversized", {0x50, 0x4C, 0x58, 0x31, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"wrong kind", {0x50, 0x4C, 0x58, 0x31, 4, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0}},
        {"a bag that is no bag", {0x50, 0x4C, 0x58, 0x31, 2, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0xEE}},
    };
    for (const auto& c : cases) {
        // Each case gets its own object, such as "PellixFake.wrong kind", and so its own pipe.
        const std::wstring object = L"PellixFake." + rz::Utf8ToWide(c.what);
        const std::wstring pipeName = pellix::ObjectPipeName(pellix::CurrentUserSid(), object);
        rz::UniqueFile first = pellix::PipeListener::CreateFirstInstance(pipeName);
        ASSERT_TRUE(first);
        // The handler plays the server while the test's thread is inside Call below. It may hold c
        // by reference because fake ends with each round of the loop, before c does.
        pellix::PipeListener fake(pipeName, std::move(first), [&c](rz::UniqueFile pipe) {
            pellix::Message request;
            if (pellix::ReadMessage(pipe.get(), pellix::Kind::CallRequest, pellix::DeadlineAfter(kPatienceMs),
                                    request) != pellix::IoStatus::Ok)
                return;
            OVERLAPPED overlapped = {};
            rz::UniqueHandle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
            overlapped.hEvent = done.get();
            DWORD written = 0;
            ::WriteFile(pipe.get(), c.reply.data(), DWORD(c.reply.size()), nullptr, &overlapped);
            ::GetOverlappedResult(pipe.get(), &overlapped, &written, TRUE);
            // Keeps this end open until the caller closes its own, so the call fails because of
            // the reply's bytes and not because the pipe went away.
            pellix::AwaitPeerClose(pipe.get(), pellix::DeadlineAfter(kPatienceMs));
        });
        EXPECT_EQ(KPellixIpcCall(object.c_str()).Call(L"Any"), pellix::kBadFrame) << c.what;
    }
}

TEST_F(BetweenProcesses, SuitectlCallsFiresAndWatches) {
    // Covers the argument forms: n=5 is sent as an integer and printed bare, s:s=7 forces a text
    // and is printed as "7", and t=晴 is a text because it is no number.
    ChildProcess call(Suitectl(L"call \"" + m_object + L"\" Echo n=5 s:s=7 t=晴"));
    ASSERT_EQ(call.WaitForExit(kPatienceMs), 0) << call.Output();
    for (const char* line : {"result 0", "n = 5", "s = \"7\"", "t = \"\xE6\x99\xB4\"", "echoed = 1"})
        EXPECT_NE(call.Output().find(line), std::string::npos) << line << "\n" << call.Output();

    // A bag's values travel as the bag's text form.
    ChildProcess bag(Suitectl(L"call \"" + m_object + L"\" Echo p:bag=a=1,b:s=2,c=晴"));
    ASSERT_EQ(bag.WaitForExit(kPatienceMs), 0) << bag.Output();
    // Builds the same bag by hand, with b as the text "2", and compares the text forms, so the
    // tool's parsing of p:bag= is checked entry by entry.
    KPellixParams expected;
    ASSERT_TRUE(expected.Bag());
    expected.Bag()->SetInt(L"a", 1);
    expected.Bag()->SetString(L"b", L"2");
    expected.Bag()->SetString(L"c", L"晴");
    const std::string line = "p = \"" + rz::WideToUtf8(expected.Bag()->ToText()) + "\"";
    EXPECT_NE(bag.Output().find(line), std::string::npos) << line << "\n" << bag.Output();
    // An entry without "=" is a usage error, with the same exit code 2 as an unknown command; a
    // name nobody serves gives 3 instead.
    ChildProcess badBag(Suitectl(L"call \"" + m_object + L"\" Echo p:bag=a"));
    EXPECT_EQ(badBag.WaitForExit(kPatienceMs), 2) << badBag.Output();

    ChildProcess absent(Suitectl(L"call PellixNobody Ping"));
    EXPECT_EQ(absent.WaitForExit(kPatienceMs), 3);
    EXPECT_NE(absent.Output().find("\"PellixNobody\""), std::string::npos) << absent.Output();

    ChildProcess wrong(Suitectl(L"frobnicate"));
    EXPECT_EQ(wrong.WaitForExit(kPatienceMs), 2);
    EXPECT_NE(wrong.Output().find("usage"), std::string::npos) << wrong.Output();

    ChildProcess watch(Suitectl(L"watch PellixWatched 1"));
    // The line shows that the watcher has subscribed. Firing earlier could lose the event, and the
    // watcher would then wait for one that never comes.
    ASSERT_TRUE(watch.WaitForOutput("watching PellixWatched", kPatienceMs)) << watch.Output();
    ChildProcess fire(Suitectl(L"fire PellixWatched k=3"));
    EXPECT_EQ(fire.WaitForExit(kPatienceMs), 0) << fire.Output();
    ASSERT_EQ(watch.WaitForExit(kPatienceMs), 0) << watch.Output();
    EXPECT_NE(watch.Output().find("event PellixWatched"), std::string::npos) << watch.Output();
    EXPECT_NE(watch.Output().find("k = 3"), std::string::npos) << watch.Output();
    // The listener is gone: firing again still succeeds, and nobody waits for it.
    ChildProcess again(Suitectl(L"fire PellixWatched k=4"));
    EXPECT_EQ(again.WaitForExit(kPatienceMs), 0) << again.Output();
}
