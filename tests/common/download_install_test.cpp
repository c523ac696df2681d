// The download-and-install stand-in as the module uses it: tasks copy a package on a thread of
// their own and call back once, and no callback follows a cancel.
#include "common/handle.h"
#include "common/lazy_library.h"
#include "common/module_path.h"
#include "suite/rudvick.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace rz;

namespace {

struct Notices final : suite::IDownloadInstall::ICallback {
    void __stdcall OnFinished(const wchar_t*, int value) override {
        success = value;
        thread = ::GetCurrentThreadId();
        ++finished;
        ::SetEvent(done.get());
    }
    void __stdcall OnProgress(const wchar_t*, int) override { ++progress; }

    UniqueHandle done{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::atomic<int> finished{0}, progress{0}, success{-1};
    std::atomic<DWORD> thread{0};
};

class DownloadInstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::wstring library = m_folder / L"rudvick.dll";
        ASSERT_TRUE(::CopyFileW((test::SuiteFolder() + L"rudvick.dll").c_str(), library.c_str(), FALSE));
        m_module.reset(::LoadLibraryW(library.c_str()));
        ASSERT_TRUE(m_module);
        const auto getClassObject =
            ProcAs<suite::DllGetClassObjectFn>(::GetProcAddress(m_module.get(), suite::kDownloadInstallExport));
        ASSERT_NE(getClassObject, nullptr);
        void* object = nullptr;
        EXPECT_EQ(getClassObject(IID_IUnknown, IID_IUnknown, &object), E_NOINTERFACE);
        ASSERT_EQ(getClassObject(IID_IUnknown, suite::kIidDownloadInstall, &object), S_OK);
        m_library = static_cast<suite::IDownloadInstall*>(object);
        EXPECT_NE(m_library->Initialize(), 0);
    }
    void TearDown() override {
        if (m_library) m_library->Release();
    }
    // A package of `count` files.
    void AddPackage(const std::wstring& index, int count) const {
        const std::wstring package = m_folder / (L"rudvick_packages\\" + index + L"\\bin\\");
        ASSERT_TRUE(CreateDirectoryTree(package));
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(test::WriteFileBytes(package + std::to_wstring(i) + L".dat", std::string(4096, 'x')));
        }
    }
    int Start(const wchar_t* index, Notices& notices) const {
        return m_library->Start(L"task", index, L"", 0, nullptr, L"", 0, &notices);
    }

    test::ScratchFolder m_folder;
    UniqueModule m_module;
    suite::IDownloadInstall* m_library = nullptr;
};

}  // namespace

TEST_F(DownloadInstallTest, InstallsThePackageOnItsOwnThread) {
    AddPackage(L"tool", 3);
    Notices notices;
    EXPECT_EQ(Start(L"missing", notices), suite::kNoTask);
    EXPECT_EQ(Start(L"..\\tool", notices), suite::kNoTask);
    EXPECT_EQ(m_library->Start(L"task", L"tool", L"", 0, nullptr, L"", 0, nullptr), suite::kNoTask);

    ASSERT_NE(Start(L"tool", notices), suite::kNoTask);
    ASSERT_EQ(::WaitForSingleObject(notices.done.get(), 30000), WAIT_OBJECT_0);
    EXPECT_EQ(notices.success, 1);
    EXPECT_EQ(notices.progress, 3);
    EXPECT_NE(notices.thread, ::GetCurrentThreadId());
    EXPECT_TRUE(FileExists(m_folder / L"bin\\2.dat"));

    // A file that cannot be written fails the installation.
    ::ResetEvent(notices.done.get());
    ASSERT_TRUE(::DeleteFileW((m_folder / L"bin\\1.dat").c_str()));
    ASSERT_TRUE(::CreateDirectoryW((m_folder / L"bin\\1.dat").c_str(), nullptr));
    ASSERT_NE(Start(L"tool", notices), suite::kNoTask);
    ASSERT_EQ(::WaitForSingleObject(notices.done.get(), 30000), WAIT_OBJECT_0);
    EXPECT_EQ(notices.success, 0);
    EXPECT_EQ(notices.finished, 2);
}

TEST_F(DownloadInstallTest, NoCallbackFollowsACancel) {
    AddPackage(L"big", 200);
    Notices notices;
    const int task = Start(L"big", notices);
    ASSERT_NE(task, suite::kNoTask);
    m_library->Cancel(task);
    const int afterCancel = notices.finished;
    m_library->Cancel(task);
    // Release ends every thread of the library, so a late callback would have come by now.
    m_library->Release();
    m_library = nullptr;
    EXPECT_EQ(notices.finished, afterCancel);
    EXPECT_LE(afterCancel, 1);
}
