#include "glidepad/skin/float_skin_mgr.h"

#include "common/module_path.h"
#include "skin_fixture.h"
#include "support/loopback_http.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <chrono>

using rz::test::WaitFor;
using skin_test::RecordingObserver;
using skin_test::SkinFolder;

namespace {

// A module folder with the download library beside it, fetching from `source`.
class DownloadFolder : public SkinFolder {
public:
    explicit DownloadFolder(const std::wstring& source) {
        m_ready = ::CopyFileW((rz::test::SuiteFolder() + L"mendor.dll").c_str(), (moduleDir() + L"mendor.dll").c_str(),
                              FALSE) &&
                  ::WritePrivateProfileStringW(L"skin_download", L"source", source.c_str(),
                                               (moduleDir() + L"data\\services.ini").c_str());
    }
    [[nodiscard]] bool ready() const { return m_ready; }
    [[nodiscard]] bool NoPartialFile(const std::wstring& name) const {
        return !rz::FileExists(PackagePath(name) + L".download");
    }

private:
    bool m_ready = false;
};

}  // namespace

TEST(SkinDownload, FetchesAMissingSkinOnceAndAnnouncesIt) {
    rz::test::ScratchFolder source;
    ASSERT_TRUE(::CopyFileW((rz::test::SuiteFolder() + L"data\\floatskin\\glacier.skin").c_str(),
                            (source / L"arctic.skin").c_str(), FALSE));
    DownloadFolder folder(source.path());
    ASSERT_TRUE(folder.ready());
    KFloatSkinMgr manager(folder.moduleDir());
    manager.Start();
    RecordingObserver observer;
    manager.AddObserver(&observer);

    manager.SetCurrentSkin(L"arctic");
    manager.SetCurrentSkin(L"arctic");
    ASSERT_TRUE(WaitFor([&] { return observer.Count(L"success:arctic") == 1; }));
    ASSERT_TRUE(WaitFor([&] { return manager.downloader().GetItemCount() == 0; }));
    EXPECT_EQ(manager.downloader().GetUseCount(), 0);
    EXPECT_EQ(observer.Count(L"begin:arctic"), 1);
    EXPECT_EQ(observer.Count(L"fail:arctic"), 0);
    EXPECT_EQ(rz::test::ReadFileBytes(folder.PackagePath(L"arctic")), rz::test::ReadFileBytes(source / L"arctic.skin"));
    EXPECT_TRUE(folder.NoPartialFile(L"arctic"));
    // The lists are built at start: the new package is shown from the next one on, so the
    // success is followed by the default.
    EXPECT_EQ(observer.events().back(), L"changed:default");
    manager.Stop();
}

TEST(SkinDownload, LeavesNoPackageWhenTheDownloadFails) {
    rz::test::ScratchFolder empty;
    rz::test::LoopbackHttp server;
    ASSERT_TRUE(rz::test::FindLoopbackHttp(server));
    const struct {
        const char* what;
        std::wstring source;
    } cases[] = {
        {"no source set", L""},
        {"a folder without the package", empty.path()},
        {"a web address without the package", L"http://127.0.0.1:" + std::to_wstring(server.httpPort) + L"/none/"},
    };
    for (const auto& c : cases) {
        DownloadFolder folder(c.source);
        ASSERT_TRUE(folder.ready()) << c.what;
        KFloatSkinMgr manager(folder.moduleDir());
        manager.Start();
        RecordingObserver observer;
        manager.AddObserver(&observer);
        manager.SetCurrentSkin(L"nowhere");
        ASSERT_TRUE(WaitFor([&] { return observer.Count(L"fail:nowhere") == 1; })) << c.what;
        ASSERT_TRUE(WaitFor([&] { return manager.downloader().GetItemCount() == 0; })) << c.what;
        EXPECT_EQ(manager.downloader().GetUseCount(), 0) << c.what;
        EXPECT_FALSE(rz::FileExists(folder.PackagePath(L"nowhere"))) << c.what;
        EXPECT_TRUE(folder.NoPartialFile(L"nowhere")) << c.what;
        manager.Stop();
    }
}

TEST(SkinDownload, StopsPromptlyDuringADownload) {
    rz::test::LoopbackHttp server;
    ASSERT_TRUE(rz::test::FindLoopbackHttp(server));
    DownloadFolder folder(L"http://127.0.0.1:" + std::to_wstring(server.httpPort) + L"/slow/");
    ASSERT_TRUE(folder.ready());
    KFloatSkinMgr manager(folder.moduleDir());
    manager.Start();
    RecordingObserver observer;
    manager.AddObserver(&observer);
    manager.SetCurrentSkin(L"drip");
    ASSERT_TRUE(WaitFor([&] { return observer.Count(L"progress:drip") >= 2; }));
    ASSERT_TRUE(rz::FileExists(folder.PackagePath(L"drip") + L".download"));

    manager.Stop();
    const size_t heard = observer.events().size();
    EXPECT_EQ(manager.downloader().GetItemCount(), 0u);
    EXPECT_FALSE(rz::FileExists(folder.PackagePath(L"drip")));
    EXPECT_TRUE(folder.NoPartialFile(L"drip"));

    // Stopped for good: nothing starts again and nobody hears more.
    manager.SetCurrentSkin(L"drip2");
    manager.StartQueryProgress();
    EXPECT_EQ(manager.downloader().GetItemCount(), 0u);
    EXPECT_EQ(manager.downloader().GetUseCount(), 0);
    EXPECT_EQ(observer.events().size(), heard + 1);  // the default announced by the choice
    EXPECT_EQ(observer.Count(L"stop:drip"), 0);
}

TEST(SkinDownload, CountsProgressCallersWithoutGoingBelowZero) {
    SkinFolder folder;
    KFloatSkinMgr manager(folder.moduleDir());
    rz::KBundle in, out;
    in.PutString(L"#func#", L"StopQueryProgress");
    manager.Navigate(&in, &out, nullptr);
    EXPECT_EQ(manager.downloader().GetUseCount(), 0);
    in.PutString(L"#func#", L"StartQueryProgress");
    manager.Navigate(&in, &out, nullptr);
    manager.Navigate(&in, &out, nullptr);
    EXPECT_EQ(manager.downloader().GetUseCount(), 2);
    in.PutString(L"#func#", L"StopQueryProgress");
    for (int i = 0; i < 3; ++i) manager.Navigate(&in, &out, nullptr);
    EXPECT_EQ(manager.downloader().GetUseCount(), 0);
    manager.Stop();
}
