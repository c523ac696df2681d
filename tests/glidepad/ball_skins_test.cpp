// The ball's side of the skins: the page's addresses of package files, what a skin change records
// and what the docked look's package serves.
#include "common/text.h"
#include "glidepad/ball_skin_rules.h"
#include "glidepad/skin/auto_skin_changer.h"
#include "glidepad/small_glide_pad.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

namespace {

TEST(BallSkinRules, FindsThePackagePathOfAPageAddress) {
    const struct {
        const wchar_t* requested;
        const wchar_t* skin;
        std::optional<std::wstring> path;
    } cases[] = {
        {L"res:///glacier/script.svg", L"glacier", L"script.svg"},
        {L"res:///glacier\\images\\ball.png", L"glacier", L"images/ball.png"},
        {L"res:///plain/script.svg", L"glacier", std::nullopt},
        {L"res:///smallfloatwndmain2_60.svg", L"glacier", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rz::SkinResourcePath(c.requested, c.skin), c.path) << rz::WideToUtf8(c.requested);

    EXPECT_EQ(rz::ShrinkResourcePath(L"res:///wenduji/Script.svg", L"wenduji"), L"Script.svg");
    EXPECT_EQ(rz::ShrinkResourcePath(L"x/res:///wenduji/Script.svg", L"wenduji"), std::nullopt);
    EXPECT_EQ(rz::ShrinkResourcePath(L"res:///default/Script.svg", L"wenduji"), std::nullopt);
}

TEST(BallSkinRules, FadesOnlyInTheFiveOpacityModes) {
    const struct {
        int mode;
        std::optional<float> opacity;
    } cases[] = {{0, std::nullopt}, {1, 1.0f}, {2, 0.75f}, {4, 0.35f}, {5, 0.15f}, {6, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(rz::OpacityOfMode(c.mode), c.opacity) << c.mode;
}

class RecordingSink final : public IXrResSink {
public:
    void Write(const void*, size_t) override { ++writes; }
    int writes = 0;
};

TEST(BallSkins, ADockedLookWithoutTheStreamLeavesTheRequestToTheModule) {
    KSmallGlidePad ball(nullptr, nullptr);
    RecordingSink sink;
    const std::wstring look = ball.ShrinkSkinManager().GetCurrentSkin();
    EXPECT_FALSE(ball.ServeShrinkSkinResource(L"res:///" + look + L"/no_such_stream.svg", &sink));
    EXPECT_EQ(sink.writes, 0);
}

TEST(BallSkins, TheUsersSkinIsRecordedAsTheirOwn) {
    rz::test::ScratchFolder folder;
    KAutoSkinChanger& changer = KAutoSkinChanger::Instance();
    changer.Init((folder.path() + L"config.ini").c_str(), folder.path().c_str(), L"default", 0);
    KSmallGlidePad ball(nullptr, nullptr);
    ball.ApplySkinChange(L"glacier", 1);
    EXPECT_EQ(ball.CurrentSkinName(), L"glacier");
    EXPECT_EQ(changer.ReadLastSkinId(), L"glacier");
    // The shared changer forgets the folder that goes with this test.
    changer.Init(L"", L"", L"", 0);
}

}  // namespace
