#include "common/command_line.h"
#include "common/handle.h"
#include "common/posted.h"
#include "common/safe_path.h"
#include "common/text.h"
#include "common/thread_wait.h"

#include <gtest/gtest.h>

using namespace rz;

TEST(Format, ReadsWidePatternsAsTheProductWritesThem) {
    EXPECT_EQ(Format(L"%s|%d|%02d", L"球", 42, 7), L"球|42|07");
    EXPECT_EQ(Format(L"%I64d %lld", int64_t(-1) << 40, int64_t(1) << 40), L"-1099511627776 1099511627776");
    EXPECT_EQ(Format(L"%04d-%02d-%02d|~%04d| ", 2026, 12, 29, 31), L"2026-12-29|~0031| ");
    const std::wstring longText(5000, L'x');
    EXPECT_EQ(Format(L"[%s]", longText.c_str()).size(), 5002u);
    EXPECT_EQ(Format(nullptr), L"");
}

TEST(Text, ConvertsBetweenUtf8AndWide) {
    EXPECT_EQ(Utf8ToWide("\xE5\xA4\xA9\xE6\xB0\x94 ok"), L"天气 ok");
    EXPECT_EQ(WideToUtf8(L"天气 ok"), "\xE5\xA4\xA9\xE6\xB0\x94 ok");
    EXPECT_EQ(Utf8ToWide(""), L"");
    EXPECT_EQ(LowerCase(L"GlidePad_TopMost"), L"glidepad_topmost");
    EXPECT_TRUE(EqualsNoCase(L"ShowTip", L"SHOWTIP"));
    EXPECT_FALSE(EqualsNoCase(L"ShowTip", L"ShowTips"));
}

TEST(SafePath, KeepsOutsideNamesInsideTheirFolder) {
    const struct {
        const wchar_t* relative;
        bool confined;
    } cases[] = {
        {L"skin\\ball.png", true}, {L"a/b/c.txt", true},     {L"name.with.dots", true}, {L"", false},
        {L"..\\x", false},         {L"a\\..\\..\\x", false}, {L"a/../x", false},        {L"\\windows\\x", false},
        {L"/etc/x", false},        {L"c:\\x", false},        {L"c:x", false},           {L"file.txt:stream", false},
        {L"\\\\server\\s", false}, {L".. \\x", false},       {L"a\\.\\b", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsConfinedRelativePath(c.relative), c.confined) << c.relative;
    EXPECT_EQ(ConfinePath(L"c:\\suite\\data\\", L"skin/a.png").value_or(L"-"), L"c:\\suite\\data\\skin\\a.png");
    EXPECT_FALSE(ConfinePath(L"c:\\suite", L"..\\evil.dll"));
    EXPECT_EQ(JoinPath(L"c:\\a", L"\\b"), L"c:\\a\\b");
}

TEST(QuoteArgument, ReadsBackAsExactlyOneArgument) {
    const wchar_t* samples[] = {
        L"plain",         L"with blank", L"quote\"inside", L"trailing\\", L"\\\\server\\share\\", L"a\\\"b",
        L"\" /evil:1 \"", L"",           L"北京 市"};
    for (const wchar_t* sample : samples) {
        const std::wstring line = L"prog.exe " + QuoteArgument(sample) + L" /next";
        int count = 0;
        LPWSTR* argv = ::CommandLineToArgvW(line.c_str(), &count);
        ASSERT_NE(argv, nullptr);
        ASSERT_EQ(count, 3) << line;
        EXPECT_STREQ(argv[1], sample) << line;
        ::LocalFree(argv);
    }
    EXPECT_EQ(QuoteArgument(L"a\r\nb"), L"\"a  b\"");
}

TEST(Handles, CloseWhatTheyOwnOnce) {
    UniqueHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(event);
    const HANDLE raw = event.get();
    UniqueHandle moved(std::move(event));
    EXPECT_FALSE(event);
    EXPECT_EQ(moved.get(), raw);
    moved.reset();
    DWORD flags = 0;
    EXPECT_FALSE(::GetHandleInformation(raw, &flags));
    UniqueFile file;
    EXPECT_FALSE(file);
    EXPECT_EQ(file.get(), INVALID_HANDLE_VALUE);
}

namespace {
struct Payload {
    int value;
};
constexpr UINT kTestMessage = WM_APP + 1;
}  // namespace

TEST(Posted, TheReceiverTakesEachPayloadOnceAndIgnoresForgeries) {
    HWND window = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PostOwned(window, kTestMessage, 0, std::make_unique<Payload>(Payload{7})));
    MSG msg;
    ASSERT_TRUE(::PeekMessageW(&msg, window, kTestMessage, kTestMessage, PM_REMOVE));
    EXPECT_EQ(TakePosted<int>(msg.lParam), nullptr) << "a payload of another type is not handed out";
    auto payload = TakePosted<Payload>(msg.lParam);
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(payload->value, 7);
    EXPECT_EQ(TakePosted<Payload>(msg.lParam), nullptr) << "a replayed message finds nothing";
    Payload onTheStack{1};
    EXPECT_EQ(TakePosted<Payload>(reinterpret_cast<LPARAM>(&onTheStack)), nullptr);

    ASSERT_TRUE(PostOwned(window, kTestMessage, 0, std::make_unique<Payload>(Payload{8})));
    DiscardPostedTo(window);
    ASSERT_TRUE(::PeekMessageW(&msg, window, kTestMessage, kTestMessage, PM_REMOVE));
    EXPECT_EQ(TakePosted<Payload>(msg.lParam), nullptr);
    ::DestroyWindow(window);
    EXPECT_FALSE(PostOwned(window, kTestMessage, 0, std::make_unique<Payload>(Payload{9})));
}

namespace {
DWORD WINAPI SendDone(void* target) {
    ::SendMessageW(static_cast<HWND>(target), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"done"));
    return 0;
}
}  // namespace

TEST(WaitServingMessages, ServesAWorkerThatSendsToUsWhileWeWait) {
    HWND window = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    UniqueHandle thread(::CreateThread(nullptr, 0, &SendDone, window, 0, nullptr));
    ASSERT_TRUE(thread);
    EXPECT_TRUE(WaitServingMessages(thread.get(), 10000));
    wchar_t text[8] = {};
    ::GetWindowTextW(window, text, 8);
    EXPECT_STREQ(text, L"done");
    ::DestroyWindow(window);
}
