#include "glidepad/weather_band_offer.h"

#include "common/handle.h"
#include "common/time/time.h"
#include "common/win.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

TEST(WeatherBandOffer, WaitsSevenDaysAfterARemoval) {
    constexpr int64_t kWeek = 604800;
    const int64_t removed = rz::time::KTime(2026, 3, 1, 12, 0, 0).GetTime();
    EXPECT_EQ(ParseBandUninstallTime(L"2026-3-1 12:00:00"), removed);
    for (const wchar_t* text : {L"", L"2026-03-01", L"2026-13-01 00:00:00", L"yesterday", L"2026-3-1 12:00:00x"})
        EXPECT_FALSE(ParseBandUninstallTime(text)) << text;

    const struct {
        const char* what;
        std::optional<int64_t> removedAt;
        bool installed;
        int64_t now;
        bool offered;
    } cases[] = {
        {"never removed, not installed", std::nullopt, false, removed, true},
        {"never removed, installed", std::nullopt, true, removed, false},
        {"removed six days ago", removed, false, removed + kWeek - 1, false},
        {"removed seven days ago", removed, true, removed + kWeek, true},
        {"removal in the future", removed, false, removed - 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MayOfferWeatherBand(c.removedAt, c.installed, c.now, kWeek), c.offered) << c.what;
}

TEST(WeatherBandOffer, NeverWhileTheBandRunsOrWithoutThePanel) {
    rz::test::ScratchFolder folder;
    EXPECT_FALSE(WeatherBandOffered(folder.path()));
    const rz::UniqueHandle band(::CreateEventW(nullptr, TRUE, FALSE, L"Global\\7DC74959-B9E0-4a88-A86C-48078E8E73DE"));
    ASSERT_TRUE(band.valid());
    EXPECT_TRUE(IsWeatherBandRunning());
    EXPECT_TRUE(IsWeatherBandInstalled());
    folder.Put(L"Sepolin.exe", "MZ");
    EXPECT_FALSE(WeatherBandOffered(folder.path()));
}
