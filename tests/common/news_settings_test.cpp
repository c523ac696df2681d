#include "common/pop/news_settings.h"
#include "common/module_path.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

TEST(NewsSettings, KeepsTheLastShowTimeOfEachPop) {
    const std::wstring file = rz::GetModuleDir(nullptr) + L"data\\newsminisitecfgex.ini";
    ::DeleteFileW(file.c_str());
    EXPECT_EQ(news::GetMiniSiteLastShowTime(L"pushtip"), 0);
    EXPECT_TRUE(news::SetMiniSiteLastShowTime(L"pushtip", 5'000'000'000LL));
    EXPECT_EQ(news::GetMiniSiteLastShowTime(L"pushtip"), 5'000'000'000LL);
    EXPECT_EQ(news::GetMiniSiteLastShowTime(L"desktop_pop"), 0);
    ::DeleteFileW(file.c_str());
}

TEST(NewsSettings, ReadsTheUsersNewsSwitch) {
    rz::test::RegistryScratch registry;
    registry.CreateKey(HKEY_CURRENT_USER, news::kNewsKey);
    registry.Remove(HKEY_CURRENT_USER, news::kNewsKey, L"noshownewsbykvt");
    EXPECT_FALSE(news::IsNoShowNewsByVt());
    registry.SetDword(HKEY_CURRENT_USER, news::kNewsKey, L"noshownewsbykvt", 1);
    EXPECT_TRUE(news::IsNoShowNewsByVt());
    registry.SetDword(HKEY_CURRENT_USER, news::kNewsKey, L"noshownewsbykvt", 0);
    EXPECT_FALSE(news::IsNoShowNewsByVt());
}

TEST(NewsSettings, StartsNoShareToolThatIsMissing) {
    const rz::test::ScratchFolder folder;
    const std::wstring data = folder.Put(L"share.dat", "x");
    EXPECT_FALSE(news::StartShareTool(1, data, folder / L"missing.exe", 2, 3));
    EXPECT_FALSE(news::StartShareTool(1, folder / L"missing.dat", data, 2, 3));
    EXPECT_EQ(news::GetNewsCtrlResultPage(), 1);
}
