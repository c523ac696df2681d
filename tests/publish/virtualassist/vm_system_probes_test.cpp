#include "publish/virtualassist/vm_system_probes.h"

#include "common/module_path.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

namespace rz {

// A hook library in the current folder is found by mapping it as data, and is let go again.
TEST(VmSystemProbes, FindsTheVirtualBoxHookAsDataAndLetsItGo) {
    test::ScratchFolder folder;
    const std::wstring hook = folder / L"VBoxHook.dll";
    ASSERT_TRUE(::CopyFileW((GetModuleDir(nullptr) + L"fixture_library.dll").c_str(), hook.c_str(), FALSE));
    wchar_t previous[MAX_PATH] = {};
    ASSERT_TRUE(::GetCurrentDirectoryW(MAX_PATH, previous));
    ASSERT_TRUE(::SetCurrentDirectoryW(folder.path().c_str()));
    SystemVmProbes probes;
    const bool found = probes.VBoxHookPresent();
    ::SetCurrentDirectoryW(previous);
    EXPECT_TRUE(found);
    EXPECT_EQ(::GetModuleHandleW(L"VBoxHook.dll"), nullptr);
    EXPECT_TRUE(::DeleteFileW(hook.c_str()));
}

}  // namespace rz
