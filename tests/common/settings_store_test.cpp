#include "common/settings_store.h"
#include "support/registry_scratch.h"

#include <gtest/gtest.h>

using namespace rz;
using rz::test::RegistryScratch;

namespace {

void SetSetting(RegistryScratch& scratch, const std::wstring& name, const std::wstring& text, DWORD type = REG_SZ) {
    ASSERT_TRUE(scratch.SetString(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"operation_" + name, text, type));
}

}  // namespace

TEST(SettingsStore, ReadsNumbersAsDecimalText) {
    RegistryScratch scratch;
    const struct {
        const wchar_t* stored;
        int value;
    } cases[] = {
        {L"42", 42}, {L"12abc", 12}, {L"  7", 7}, {L"-3", -3}, {L"abc", 0}, {L"", 0},
    };
    for (const auto& c : cases) {
        SetSetting(scratch, L"kgp_number", c.stored);
        int value = 99;
        EXPECT_TRUE(RegReadInt(L"kgp_number", value)) << c.stored;
        EXPECT_EQ(value, c.value) << c.stored;
    }
}

TEST(SettingsStore, AbsentSettingsKeepTheCallersDefault) {
    RegistryScratch scratch;
    int value = 99;
    std::wstring text = L"default";
    // With the suite's key missing altogether, then with the value missing or of another type.
    EXPECT_FALSE(RegReadInt(L"kgp_absent", value));
    SetSetting(scratch, L"kgp_other", L"1");
    EXPECT_FALSE(RegReadInt(L"kgp_absent", value));
    ASSERT_TRUE(scratch.SetDword(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"operation_kgp_dword", 5));
    EXPECT_FALSE(RegReadInt(L"kgp_dword", value));
    EXPECT_FALSE(ReadOperationValue(L"kgp_dword", text));
    SetSetting(scratch, L"kgp_expand", L"1", REG_EXPAND_SZ);
    EXPECT_FALSE(ReadOperationValue(L"kgp_expand", text));
    EXPECT_FALSE(ReadOperationValue(nullptr, text));
    EXPECT_EQ(value, 99);
    EXPECT_EQ(text, L"default");
    // The name is the setting's name behind the prefix, nothing else.
    ASSERT_TRUE(scratch.SetString(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"kgp_bare", L"1"));
    EXPECT_FALSE(ReadOperationValue(L"kgp_bare", text));
}

TEST(SettingsStore, ReadsTextsUpTo255Characters) {
    RegistryScratch scratch;
    SetSetting(scratch, L"kgp_text", L"晴/多云");
    std::wstring text;
    ASSERT_TRUE(ReadOperationValue(L"kgp_text", text));
    EXPECT_EQ(text, L"晴/多云");
    SetSetting(scratch, L"kgp_long", std::wstring(300, L'a'));
    ASSERT_TRUE(ReadOperationValue(L"kgp_long", text));
    EXPECT_EQ(text, std::wstring(255, L'a'));
}

TEST(SettingsStore, WritesThePushMessageResultIntoAnOpenKey) {
    RegistryScratch scratch;
    ASSERT_TRUE(scratch.CreateKey(HKEY_LOCAL_MACHINE, kSuiteRegistryKey));
    scratch.AdoptValue(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"velm_pushMessage_result");
    CTEVRegisterKey key;
    EXPECT_FALSE(SetPushMessageResult(key, L"shown"));
    ASSERT_TRUE(key.Open(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, true));
    EXPECT_TRUE(SetPushMessageResult(key, L"shown"));
    wchar_t buffer[16] = {};
    ASSERT_TRUE(key.QueryString(L"velm_pushMessage_result", buffer, std::size(buffer)));
    EXPECT_STREQ(buffer, L"shown");
}

TEST(SettingsStore, InstallFolderEndsInOneSeparator) {
    RegistryScratch scratch;
    EXPECT_EQ(GetSuiteInstallDir(), L"") << "not installed";
    const struct {
        const wchar_t* stored;
        DWORD type;
        const wchar_t* folder;
    } cases[] = {
        {L"C:\\Program Files\\Suite", REG_SZ, L"C:\\Program Files\\Suite\\"},
        {L"C:\\Program Files\\Suite\\", REG_SZ, L"C:\\Program Files\\Suite\\"},
        {L"c:/suite/", REG_SZ, L"c:/suite/"},
        {L"%ProgramFiles%\\Suite", REG_EXPAND_SZ, L"%ProgramFiles%\\Suite\\"},
        {L"", REG_SZ, L""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(scratch.SetString(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"ProgramPath", c.stored, c.type));
        EXPECT_EQ(GetSuiteInstallDir(), c.folder) << c.stored;
    }
    ASSERT_TRUE(scratch.SetDword(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"ProgramPath", 1));
    EXPECT_EQ(GetSuiteInstallDir(), L"");
}
