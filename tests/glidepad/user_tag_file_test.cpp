#include "glidepad/k_user_tag_file.h"

#include "common/win.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

using rz::test::ScratchFolder;

namespace {

constexpr int64_t kNow = 1800000000;

class TagFolder {
public:
    TagFolder() {
        ::CreateDirectoryW((scratch / L"data").c_str(), nullptr);
        ::CreateDirectoryW((scratch / L"vesko").c_str(), nullptr);
    }
    void Map(const std::string& text) { scratch.Put(L"data\\userTagMap.dat", text); }
    void Tags(const std::string& text) { scratch.Put(L"vesko\\vt_ut.dat", text); }
    ScratchFolder scratch;
};

TEST(UserTagFile, FollowsTheMappedTagWhileItHasNotExpired) {
    const struct {
        const char* what;
        std::string map, tags;
        bool active;
    } cases[] = {
        {"no map", "", "[tags]\r\n7=0\r\n", false},
        {"id 0", "[0]\r\n50=0\r\n", "[tags]\r\n7=0\r\n", false},
        {"no expiry", "[0]\r\n50=7\r\n", "[tags]\r\n7=0\r\n", true},
        {"expires later", "[0]\r\n50=7\r\n", "[tags]\r\n7=1800000100\r\n", true},
        {"expired", "[0]\r\n50=7\r\n", "[tags]\r\n7=1799999999\r\n", false},
        {"another tag", "[0]\r\n50=7\r\n", "[tags]\r\n8=0\r\n", false},
        {"no tag file", "[0]\r\n50=7\r\n", "", false},
    };
    for (const auto& c : cases) {
        TagFolder folder;
        if (!c.map.empty()) folder.Map(c.map);
        if (!c.tags.empty()) folder.Tags(c.tags);
        KUserTagFile tags(folder.scratch / L"");
        EXPECT_EQ(tags.IsTagActive(kNow), c.active) << c.what;
    }
    KUserTagFile nowhere(L"");
    EXPECT_FALSE(nowhere.IsTagActive(kNow)) << "without the suite's folder";
}

TEST(UserTagFile, TheRightClickModeTakesTheCloudThenTheSettingThenTheTag) {
    TagFolder suite;
    ScratchFolder host;
    ::CreateDirectoryW((host / L"data").c_str(), nullptr);
    {
        KUserTagFile tags(suite.scratch / L"");
        EXPECT_EQ(ComputeConfirmDlgAndMenuAb(host / L"", tags), 1) << "nothing set, no tag";
    }
    suite.Map("[0]\r\n50=7\r\n");
    suite.Tags("[tags]\r\n7=0\r\n");
    {
        KUserTagFile tags(suite.scratch / L"");
        EXPECT_EQ(ComputeConfirmDlgAndMenuAb(host / L"", tags), 2) << "the active tag";
        EXPECT_EQ(::GetPrivateProfileIntW(L"common", L"confirm_dlg_and_menu_ab", 0,
                                          (host / L"data\\glidepadsetting.ini").c_str()),
                  2u)
            << "and it is stored";
    }
    host.Put(L"cloudctrl.config", "[KSmallGlidePad]\r\nconfirm_dlg_and_menu_ab=3\r\n");
    KUserTagFile tags(suite.scratch / L"");
    EXPECT_EQ(ComputeConfirmDlgAndMenuAb(host / L"", tags), 3) << "the cloud setting first";
}

}  // namespace
