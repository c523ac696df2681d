#include "common/glidepad_settings.h"

#include "common/handle.h"
#include "common/registered_messages.h"
#include "common/settings_store.h"
#include "common/time/time.h"
#include "support/registry_scratch.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace rz;
using rz::test::RegistryScratch;

namespace {

// A hidden top-level window that keeps the codes of every setting-changed broadcast it receives.
class BroadcastListener {
public:
    BroadcastListener() {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = &BroadcastListener::Procedure;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"kgp_setting_listener";
        ::RegisterClassW(&windowClass);
        m_window.reset(::CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                         windowClass.hInstance, nullptr));
        ::SetWindowLongPtrW(m_window.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }

    // Serves the thread's messages until `code` has arrived.
    [[nodiscard]] bool WaitForCode(WPARAM code) {
        return rz::test::WaitFor([&] {
            MSG message;
            while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
            for (WPARAM received : m_codes) {
                if (received == code) return true;
            }
            return false;
        });
    }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<BroadcastListener*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && message == g_uMsgGlidePadCommand) self->m_codes.push_back(wParam);
        return ::DefWindowProcW(window, message, wParam, lParam);
    }

    UniqueWindow m_window;
    std::vector<WPARAM> m_codes;
};

int StoredInt(const wchar_t* name) {
    int value = -99;
    RegReadInt(name, value);
    return value;
}

}  // namespace

TEST(GlidePadSettings, WritesAChangeFirstAndThenAnnouncesIt) {
    RegistryScratch scratch;
    ASSERT_TRUE(scratch.CreateKey(HKEY_LOCAL_MACHINE, kSuiteRegistryKey));
    ASSERT_NE(g_uMsgGlidePadCommand, 0u);
    BroadcastListener listener;
    const struct {
        bool (*set)(int);
        const wchar_t* name;
        int value;
        WPARAM code;
    } cases[] = {
        {&SetGlidePadTopMost, kTopmostSetting, 0, kTopMostChanged},
        {&SetGlidePadAutoHide, kAutoHideSetting, 0, kAutoHideChanged},
        {&SetBallShowOption, ball_setting::kBallShowOption, 17, kBallShowOptionChanged},
    };
    for (const auto& c : cases) {
        scratch.AdoptValue(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, kOperationValuePrefix + std::wstring(c.name));
        EXPECT_TRUE(c.set(c.value)) << c.code;
        EXPECT_EQ(StoredInt(c.name), c.value) << c.code;
        EXPECT_TRUE(listener.WaitForCode(c.code)) << c.code;
    }
    EXPECT_EQ(GetBallShowOption(), 17);
}

TEST(GlidePadSettings, WritesRemindersTimesAndTipFlags) {
    RegistryScratch scratch;
    ASSERT_TRUE(scratch.CreateKey(HKEY_LOCAL_MACHINE, kSuiteRegistryKey));
    for (const wchar_t* name : {L"ombrel_glidepad_remindweather_holidays", ball_setting::kStartupTipTime,
                                L"kglidepad_skintip_needshow2_tip"}) {
        scratch.AdoptValue(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, kOperationValuePrefix + std::wstring(name));
    }
    EXPECT_TRUE(SetRemindWeather(4, 1));
    EXPECT_EQ(GetRemindWeather(4), 1);
    EXPECT_FALSE(SetRemindWeather(5, 1)) << "no day has index 5";

    EXPECT_TRUE(SetGlidePadStartupTipTime(1700000000));
    EXPECT_EQ(StoredInt(ball_setting::kStartupTipTime), 1700000000);
    EXPECT_TRUE(SetGlidePadStartupTipTime(0));
    const int64_t now = rz::time::KTime::GetCurrentTime().GetTime();
    EXPECT_LE(std::llabs(StoredInt(ball_setting::kStartupTipTime) - now), 2) << "0 stores the current time";

    EXPECT_TRUE(ResetTipSetting(ball_setting::kSkinMenuTip));
    std::wstring text;
    ASSERT_TRUE(ReadOperationValue(L"kglidepad_skintip_needshow2_tip", text));
    EXPECT_EQ(text, L"0");
}
