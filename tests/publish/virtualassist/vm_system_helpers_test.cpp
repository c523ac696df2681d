#include "publish/virtualassist/vm_system_helpers.h"

#include "common/module_path.h"
#include "support/registry_scratch.h"

#include <gtest/gtest.h>

namespace rz {

namespace {
std::wstring Folder(UINT(WINAPI* query)(LPWSTR, UINT)) {
    wchar_t buffer[MAX_PATH] = {};
    query(buffer, MAX_PATH);
    return buffer;
}
}  // namespace

TEST(VmSystemHelpers, ExpandsPathMacros) {
    const std::wstring windows = Folder(&::GetWindowsDirectoryW);
    const std::wstring system = Folder(&::GetSystemDirectoryW);
    std::wstring host = GetModuleDir(nullptr);
    host.pop_back();
    const struct {
        const wchar_t* path;
        std::wstring expanded;
    } cases[] = {
        {L"%WINDOWS%/system32//x.sys", windows + L"\\system32\\x.sys"},
        {L"%SYSTEM%\\a\\\\\\b", system + L"\\a\\b"},
        {L"%Systemroot%\\system32\\drivers\\DeepFrz.sys", windows + L"\\system32\\drivers\\DeepFrz.sys"},
        {L"%CUR_DIR%\\x.dll", host + L"\\x.dll"},
        // Only the first macro of the list that is found is replaced, at every place.
        {L"%WINDOWS%|%SYSTEM%|%SYSTEM%", L"%WINDOWS%|" + system + L"|" + system},
        // Macros are case-sensitive.
        {L"%windows%\\x", L"%windows%\\x"},
        {L"c:/plain//path", L"c:\\plain\\path"},
    };
    for (const auto& c : cases) {
        std::wstring path = c.path;
        EXPECT_TRUE(ExpandPathMacros(path)) << c.path;
        EXPECT_EQ(path, c.expanded) << c.path;
    }
}

TEST(VmSystemHelpers, RefusesAnExpansionThatDoesNotFit) {
    wchar_t buffer[8] = {};
    EXPECT_TRUE(ExpandEnvVarsInto(L"1234567", buffer, 8));
    EXPECT_FALSE(ExpandEnvVarsInto(L"12345678", buffer, 8));
}

TEST(VmSystemHelpers, FindsTextInAShortRegistryValue) {
    test::RegistryScratch scratch;
    const std::wstring key = L"Software\\KgpVmHelpersTest";
    ASSERT_TRUE(scratch.SetString(HKEY_CURRENT_USER, key, L"short", L"Standard PC KVM"));
    // 41 characters with the null: more than the 80 bytes that are read.
    ASSERT_TRUE(scratch.SetString(HKEY_CURRENT_USER, key, L"long", std::wstring(36, L'x') + L"KVM!"));
    ASSERT_TRUE(scratch.SetDword(HKEY_CURRENT_USER, key, L"number", 7));
    const struct {
        const wchar_t* value;
        const wchar_t* text;
        bool contains;
    } cases[] = {
        {L"short", L"KVM", true}, {L"short", L"kvm", false},   {L"long", L"KVM", false},
        {L"number", L"7", false}, {L"missing", L"KVM", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RegValueContains(HKEY_CURRENT_USER, key.c_str(), c.value, c.text), c.contains) << c.value;
    EXPECT_FALSE(RegValueContains(HKEY_CURRENT_USER, L"Software\\KgpNoSuchKey", L"short", L"KVM"));
}

TEST(VmSystemHelpers, TellsAFileByItsProductName) {
    const std::wstring fixture = L"%CUR_DIR%\\fixture_library.dll";
    EXPECT_TRUE(IsFileOfProduct(fixture.c_str(), L"fixture product"));
    EXPECT_FALSE(IsFileOfProduct(fixture.c_str(), L"Deep Freeze"));
    EXPECT_FALSE(IsFileOfProduct(L"%CUR_DIR%\\no_such_file.sys", L"Fixture Product"));
    EXPECT_FALSE(IsFileOfProduct(L"", L"Fixture Product"));
    EXPECT_FALSE(IsFileOfProduct(fixture.c_str(), L""));
}

}  // namespace rz
