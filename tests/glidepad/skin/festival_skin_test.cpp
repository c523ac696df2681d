#include "common/bundle.h"
#include "common/glidepad_settings.h"
#include "common/ini/ini_file.h"
#include "common/settings_store.h"
#include "glidepad/skin/float_skin_mgr.h"
#include "skin_fixture.h"
#include "support/registry_scratch.h"

#include <gtest/gtest.h>

using rz::test::RegistryScratch;
using skin_test::SkinFolder;

namespace {

constexpr int64_t kDay = 86'400;
// Christmas week, 2026.
constexpr int kXmasBegin = 1'766'448'000;
constexpr int kXmasEnd = kXmasBegin + 7 * kDay;
constexpr int kLongAgo = 1000;
constexpr int kFarAhead = 2'000'000'000;

std::wstring CurrentId(KFloatSkinMgr& manager) {
    FloatSkinInfo current;
    manager.GetCurrentSkin(current);
    return current.id;
}

}  // namespace

// The skin manager's starts across a festival, with the clock passed in: the festival skin
// replaces the user's own while its window is open, and the user's own comes back after it.
TEST(FestivalSkin, AppliesTheFestivalAndGivesTheUsersSkinBackAfterwards) {
    RegistryScratch registry;
    ASSERT_TRUE(registry.CreateKey(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey));
    for (const wchar_t* name : {rz::ball_setting::kAutoSkinUserChanged, rz::ball_setting::kAutoSkinLastChange}) {
        const std::wstring value = rz::kOperationValuePrefix + std::wstring(name);
        registry.Remove(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, value);
        registry.AdoptValue(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, value);
    }

    SkinFolder folder;
    ASSERT_TRUE(folder.AddPackage(L"mine", "[common]\r\nname=mine\r\n"));
    // A festival skin is listed only while its festival lasts.
    ASSERT_TRUE(folder.AddPackage(L"xmas", "[common]\r\nname=xmas\r\n[skin]\r\nkeepskin=0\r\n"));
    KIniFile config;
    config.SetString(L"skin", L"name0", L"mine");
    config.SetString(L"skin", L"name1", L"xmas");
    config.SetInt(L"mine", L"begt", kLongAgo);
    config.SetInt(L"mine", L"endt", kFarAhead);
    config.SetString(L"autochange1", L"name0", L"xmas");
    config.SetInt(L"xmas", L"begt", kXmasBegin);
    config.SetInt(L"xmas", L"endt", kXmasEnd);
    ASSERT_TRUE(config.SaveFile((folder.skinDir() + L"config.ini").c_str(), rz::ini::kIniUtf16));

    const auto start = [&](int64_t now) {
        auto manager = std::make_unique<KFloatSkinMgr>(folder.moduleDir());
        manager->SetClock([now] { return now; });
        manager->Start();
        return manager;
    };

    // Before the festival the user picks a skin; the ball records it as the user's own.
    auto manager = start(kXmasBegin - kDay);
    manager->SetCurrentSkin(L"mine");
    manager->autoChanger().OnSkinChanged(L"mine", 0);
    manager->autoChanger().WriteLastSkinId(L"mine");
    EXPECT_EQ(CurrentId(*manager), L"mine");
    manager->Stop();

    // During the festival its skin is current from the start on.
    manager = start(kXmasBegin + kDay);
    EXPECT_EQ(CurrentId(*manager), L"xmas");
    EXPECT_EQ(manager->autoChanger().appliedThisRun, 1);
    EXPECT_EQ(folder.UserIniValue(L"common", L"lastSkinId"), L"mine");
    manager->Stop();

    manager = start(kXmasEnd);
    EXPECT_EQ(CurrentId(*manager), L"xmas");
    manager->Stop();

    // Afterwards the user's own skin is back, and the festival skin is no longer listed.
    manager = start(kXmasEnd + 1);
    EXPECT_EQ(CurrentId(*manager), L"mine");
    AutoSkinItem entry;
    EXPECT_FALSE(manager->FindSkinEntry(L"xmas", entry));
    manager->Stop();
}
