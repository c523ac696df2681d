#include "common/reg_key.h"
#include "common/lazy_library.h"
#include "common/tev_register_key.h"
#include "support/registry_scratch.h"

#include <gtest/gtest.h>

using namespace rz;
using rz::test::RegistryScratch;

namespace {

const std::wstring kKey = L"SOFTWARE\\KgpTest\\RegKey";

bool KeyExists(HKEY root, const std::wstring& path) {
    UniqueKey key;
    return ::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, key.put()) == ERROR_SUCCESS;
}

}  // namespace

TEST(RegistryScratch, TakesAwayWhatItWrote) {
    {
        RegistryScratch scratch;
        ASSERT_TRUE(scratch.SetDword(HKEY_CURRENT_USER, L"Software\\KgpScratch\\Deep", L"v", 1));
        EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, L"Software\\KgpScratch\\Deep"));
    }
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, L"Software\\KgpScratch"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, L"Software"));
}

TEST(KRegKey, ReadsOnlyTheTypesItAsksFor) {
    RegistryScratch scratch;
    ASSERT_TRUE(scratch.SetString(HKEY_LOCAL_MACHINE, kKey, L"text", L"hello"));
    ASSERT_TRUE(scratch.SetString(HKEY_LOCAL_MACHINE, kKey, L"expand", L"%WINDIR%\\x", REG_EXPAND_SZ));
    ASSERT_TRUE(scratch.SetString(HKEY_LOCAL_MACHINE, kKey, L"empty", L""));
    ASSERT_TRUE(scratch.SetDword(HKEY_LOCAL_MACHINE, kKey, L"number", 0x12345678));
    const wchar_t unterminated[] = {L'a', L'b', L'c'};
    ASSERT_TRUE(scratch.SetBinary(HKEY_LOCAL_MACHINE, kKey, L"raw", unterminated, sizeof(unterminated)));

    KRegKey key;
    std::wstring text = L"untouched";
    DWORD number = 7;
    EXPECT_FALSE(key.QueryString(L"text", text)) << "no key held";
    ASSERT_TRUE(key.OpenLocalMachine(kKey.c_str(), true));

    EXPECT_TRUE(key.QueryString(L"text", text));
    EXPECT_EQ(text, L"hello");
    EXPECT_TRUE(key.QueryString(L"expand", text));
    EXPECT_EQ(text, L"%WINDIR%\\x");
    EXPECT_TRUE(key.QueryString(L"empty", text));
    EXPECT_EQ(text, L"");
    text = L"untouched";
    EXPECT_FALSE(key.QueryString(L"number", text));
    EXPECT_FALSE(key.QueryString(L"raw", text));
    EXPECT_FALSE(key.QueryString(L"missing", text));
    EXPECT_EQ(text, L"untouched");

    EXPECT_TRUE(key.QueryDWORD(L"number", number));
    EXPECT_EQ(number, 0x12345678u);
    number = 7;
    EXPECT_FALSE(key.QueryDWORD(L"text", number));
    EXPECT_FALSE(key.QueryDWORD(L"missing", number));
    EXPECT_EQ(number, 7u);

    key.Close();
    EXPECT_FALSE(key.IsOpen());
    EXPECT_FALSE(key.QueryDWORD(L"number", number));
    EXPECT_FALSE(key.SetDWORD(L"number", 1));
}

TEST(KRegKey, OpensOnlyExistingKeysWhenAskedAndCreatesOtherwise) {
    RegistryScratch scratch;
    ASSERT_TRUE(scratch.CreateKey(HKEY_LOCAL_MACHINE, kKey));
    const std::wstring created = kKey + L"\\Created";
    KRegKey key;
    EXPECT_FALSE(key.OpenLocalMachine(created.c_str(), true));
    EXPECT_FALSE(key.IsOpen());
    ASSERT_TRUE(key.Open(HKEY_LOCAL_MACHINE, created.c_str(), false));
    scratch.AdoptKey(HKEY_LOCAL_MACHINE, created);
    scratch.AdoptValue(HKEY_LOCAL_MACHINE, created, L"n");
    EXPECT_TRUE(key.SetDWORD(L"n", 5));
    key.Close();

    ASSERT_TRUE(key.OpenLocalMachine(created.c_str(), true));
    DWORD n = 0;
    EXPECT_TRUE(key.QueryDWORD(L"n", n));
    EXPECT_EQ(n, 5u);
    key.Close();
}

TEST(CTEVRegisterKey, WritesAndReadsUnderLocalMachineOnly) {
    RegistryScratch scratch;
    ASSERT_TRUE(scratch.CreateKey(HKEY_LOCAL_MACHINE, kKey));
    ASSERT_FALSE(KeyExists(HKEY_CURRENT_USER, kKey));
    scratch.AdoptValue(HKEY_LOCAL_MACHINE, kKey, L"s");
    scratch.AdoptValue(HKEY_LOCAL_MACHINE, kKey, L"d");
    {
        CTEVRegisterKey key;
        EXPECT_FALSE(key.SetString(L"s", L"x")) << "no key held";
        // The root passed is ignored: the key is the machine's.
        ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, kKey.c_str(), false));
        EXPECT_TRUE(key.SetString(L"s", L"text"));
        EXPECT_FALSE(key.SetString(L"s", nullptr));
        EXPECT_FALSE(key.SetString(nullptr, L"x"));
        EXPECT_TRUE(key.SetDWORD(L"d", 42));
    }
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kKey));

    CTEVRegisterKey key;
    ASSERT_TRUE(key.OpenRead(kKey.c_str()));
    wchar_t buffer[8] = {};
    ASSERT_TRUE(key.QueryString(L"s", buffer, std::size(buffer)));
    EXPECT_STREQ(buffer, L"text");
    DWORD d = 0;
    EXPECT_TRUE(key.QueryDWORD(L"d", d));
    EXPECT_EQ(d, 42u);
    // The stored length counts the terminating zero.
    DWORD type = 0;
    DWORD size = 0;
    UniqueKey raw;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, raw.put()),
              ERROR_SUCCESS);
    ASSERT_EQ(::RegQueryValueExW(raw.get(), L"s", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(size, 5 * sizeof(wchar_t));
}

TEST(CTEVRegisterKey, QueryStringCutsLongTextsAndRefusesOtherTypes) {
    RegistryScratch scratch;
    ASSERT_TRUE(scratch.SetString(HKEY_LOCAL_MACHINE, kKey, L"long", std::wstring(300, L'x') + L"end"));
    ASSERT_TRUE(scratch.SetString(HKEY_LOCAL_MACHINE, kKey, L"expand", L"%TEMP%", REG_EXPAND_SZ));
    ASSERT_TRUE(scratch.SetDword(HKEY_LOCAL_MACHINE, kKey, L"number", 9));
    const wchar_t unterminated[] = {L'a', L'b'};
    ASSERT_TRUE(scratch.SetBinary(HKEY_LOCAL_MACHINE, kKey, L"raw", unterminated, sizeof(unterminated)));

    CTEVRegisterKey key;
    ASSERT_TRUE(key.Open(HKEY_LOCAL_MACHINE, kKey.c_str(), true));
    wchar_t buffer[256];
    std::fill(std::begin(buffer), std::end(buffer), L'?');
    ASSERT_TRUE(key.QueryString(L"long", buffer, std::size(buffer)));
    EXPECT_EQ(std::wstring(buffer), std::wstring(255, L'x'));

    for (const wchar_t* name : {L"expand", L"number", L"raw", L"missing"}) {
        std::fill(std::begin(buffer), std::end(buffer), L'?');
        EXPECT_FALSE(key.QueryString(name, buffer, std::size(buffer))) << name;
        EXPECT_EQ(buffer[0], L'?') << name << ": the buffer is written only on success";
    }
    EXPECT_FALSE(key.QueryString(L"long", buffer, 0));

    // Four bytes are read whatever the type; a longer value does not fit.
    DWORD value = 0;
    EXPECT_TRUE(key.QueryDWORD(L"raw", value));
    EXPECT_EQ(value, 0x00620061u);
    EXPECT_TRUE(key.QueryDWORD(L"number", value));
    EXPECT_EQ(value, 9u);
    EXPECT_FALSE(key.QueryDWORD(L"long", value));
}

TEST(KLazyLibrary, LoadsOnDemandAndFindsExports) {
    KLazyLibrary empty(L"");
    EXPECT_FALSE(empty.Load());

    KLazyLibrary missing(L"kgp_no_such_library.dll");
    EXPECT_FALSE(missing.Load());
    EXPECT_EQ(missing.GetProc("Anything"), nullptr);

    KLazyLibrary version(L"version.dll");
    EXPECT_EQ(version.GetProc("GetFileVersionInfoSizeW"), nullptr) << "not loaded yet";
    ASSERT_TRUE(version.Load());
    EXPECT_TRUE(version.Load());
    using SizeFn = DWORD(WINAPI*)(const wchar_t*, DWORD*);
    const auto getSize = version.GetProcAs<SizeFn>("GetFileVersionInfoSizeW");
    ASSERT_NE(getSize, nullptr);
    DWORD ignored = 0;
    EXPECT_EQ(getSize(L"kgp_no_such_file.dll", &ignored), 0u);
    EXPECT_EQ(version.GetProc("NoSuchExport"), nullptr);

    EXPECT_NE((LoadedModuleProc<SizeFn>(L"kernel32.dll", "GetTickCount")), nullptr);
    EXPECT_EQ((LoadedModuleProc<SizeFn>(L"kernel32.dll", "NoSuchExport")), nullptr);
    EXPECT_EQ((LoadedModuleProc<SizeFn>(L"kgp_not_loaded.dll", "GetTickCount")), nullptr);
}

TEST(KHeldRegKey, SeesEveryWriteAndFindsTheKeyAgainOnceMadeAnew) {
    const std::wstring path = L"SOFTWARE\\KgpTest\\Held";
    KHeldRegKey held(HKEY_CURRENT_USER, path);
    const auto read = [&](std::wstring& text) {
        return held.Read([&](HKEY key) { return QueryRegText(key, L"v", false, text); });
    };
    std::wstring text = L"untouched";
    EXPECT_FALSE(read(text)) << "no key yet";
    {
        RegistryScratch scratch;
        ASSERT_TRUE(scratch.SetString(HKEY_CURRENT_USER, path, L"v", L"one"));
        ASSERT_TRUE(read(text));
        EXPECT_EQ(text, L"one");
        // Written through another handle while this one is held.
        ASSERT_TRUE(scratch.SetString(HKEY_CURRENT_USER, path, L"v", L"two"));
        ASSERT_TRUE(read(text));
        EXPECT_EQ(text, L"two");
    }
    ASSERT_FALSE(KeyExists(HKEY_CURRENT_USER, path)) << "the scratch deleted the key under the held handle";
    text = L"untouched";
    EXPECT_FALSE(read(text));
    EXPECT_EQ(text, L"untouched");
    RegistryScratch scratch;
    ASSERT_TRUE(scratch.SetString(HKEY_CURRENT_USER, path, L"v", L"three"));
    ASSERT_TRUE(read(text)) << "the key made anew is opened again";
    EXPECT_EQ(text, L"three");
    ASSERT_TRUE(scratch.SetDword(HKEY_CURRENT_USER, path, L"v", 3));
    EXPECT_FALSE(read(text)) << "a number is no text";
    EXPECT_EQ(text, L"three");
}
