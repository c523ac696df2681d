#include "common/console_session.h"
#include "common/explorer_token.h"
#include "common/handle.h"

#include <gtest/gtest.h>
#include <sddl.h>

using namespace rz;

TEST(ConsoleSession, RecognisesTheWellKnownIdentities) {
    const struct {
        const wchar_t* sid;
        bool administrators, system;
    } cases[] = {
        {L"S-1-5-32-544", true, false},   {L"S-1-5-18", false, true}, {L"S-1-5-32-545", false, false},
        {L"S-1-5-19", false, false},      {L"S-1-1-0", false, false}, {L"S-1-5-18-1", false, false},
        {L"S-1-16-32-544", false, false},
    };
    for (const auto& c : cases) {
        PSID sid = nullptr;
        ASSERT_TRUE(::ConvertStringSidToSidW(c.sid, &sid)) << c.sid;
        EXPECT_EQ(IsAdministratorsSid(sid), c.administrators) << c.sid;
        EXPECT_EQ(IsLocalSystemSid(sid), c.system) << c.sid;
        ::LocalFree(sid);
    }
    EXPECT_FALSE(IsAdministratorsSid(nullptr));
    EXPECT_FALSE(IsLocalSystemSid(nullptr));
}

TEST(ConsoleSession, FindsTheSessionAndTheShellOfItsUser) {
    DWORD platform = 0, major = 0, minor = 0;
    ASSERT_TRUE(GetPlatformAndVersion(platform, major, minor));
    EXPECT_EQ(platform, DWORD(VER_PLATFORM_WIN32_NT));
    EXPECT_GE(major, 6u);

    WTS_SESSION_INFOW sessions[] = {{0, const_cast<wchar_t*>(L"Services"), WTSDisconnected},
                                    {2, const_cast<wchar_t*>(L"RDP"), WTSConnected},
                                    {3, const_cast<wchar_t*>(L"Console"), WTSActive},
                                    {4, const_cast<wchar_t*>(L"Other"), WTSActive}};
    DWORD session = 0xFFFF;
    EXPECT_FALSE(PickActiveSession(sessions, 2, session));
    EXPECT_EQ(session, 0xFFFFu);
    ASSERT_TRUE(PickActiveSession(sessions, 4, session));
    EXPECT_EQ(session, 3u);

    // Some systems list no session at all; where one is listed it is ours.
    DWORD own = 0;
    ASSERT_TRUE(::ProcessIdToSessionId(::GetCurrentProcessId(), &own));
    if (GetActiveSessionId(session)) {
        EXPECT_EQ(session, own);
    }
    session = own;

    KExplorerToken token;
    DWORD shell = 0;
    if (!token.CollectExplorerPids()) {
        EXPECT_FALSE(FindExplorerPidInSession(shell, session));
        EXPECT_EQ(token.Get(), nullptr);
        return;
    }
    EXPECT_TRUE(FindExplorerPidInSession(shell, session));
    EXPECT_FALSE(FindExplorerPidInSession(shell, 0xFFFF));
    const HANDLE held = token.Get();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(token.Get(), held) << "the token is obtained once";
    EXPECT_TRUE(EnableQuotaPrivilege(held));
    EXPECT_FALSE(EnableQuotaPrivilege(nullptr));
}
