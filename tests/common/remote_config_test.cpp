#include "common/module_path.h"
#include "common/product_attributes.h"
#include "common/quadrix/quadrix_warpper.h"
#include "common/settings_store.h"
#include "common/starnolt/starnolt.h"
#include "support/registry_scratch.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

using namespace rz;
using rz::test::RegistryScratch;
using rz::test::ScratchFolder;
using rz::test::SuiteFolder;
using rz::test::WriteFileBytes;

namespace {

// A suite installation in a scratch folder, named by "ProgramPath", with the libraries it holds
// copied from the built suite.
class ScratchSuite {
public:
    explicit ScratchSuite(std::initializer_list<const wchar_t*> libraries = {}) {
        for (const wchar_t* name : libraries) {
            EXPECT_TRUE(::CopyFileW((SuiteFolder() + name).c_str(), (folder / name).c_str(), FALSE)) << name;
        }
        EXPECT_TRUE(registry.SetString(HKEY_LOCAL_MACHINE, kSuiteRegistryKey, L"ProgramPath", folder.path()));
    }
    ScratchFolder folder;
    RegistryScratch registry;
};

}  // namespace

TEST(ProductAttributes, IdsAreKeptOnlyAtTheirFullLength) {
    const struct {
        std::wstring stored;
        std::wstring uid;
        std::wstring idex;
    } cases[] = {
        {std::wstring(32, L'a'), std::wstring(32, L'a'), std::wstring(32, L'A')},
        {std::wstring(31, L'a'), L"", L""},
        {std::wstring(33, L'a'), L"", L""},
    };
    for (const auto& c : cases) {
        RegistryScratch registry;
        ASSERT_TRUE(registry.SetString(HKEY_CLASSES_ROOT, kUserUidKey, L"uid", c.stored));
        ASSERT_TRUE(registry.SetString(HKEY_CLASSES_ROOT, kUserIdexKey, L"idex", c.stored));
        EXPECT_EQ(ReadUserUid(), c.uid) << c.stored.size();
        EXPECT_EQ(ReadUserIdex(), c.idex) << c.stored.size();
    }
}

TEST(ProductAttributes, FileAttributesAreEmptyWithoutTheirFile) {
    ScratchSuite suite;
    EXPECT_EQ(ReadTrovilTryNo(), L"");
    EXPECT_EQ(ReadWeatherCacheCity(), L"");
    ASSERT_TRUE(CreateDirectoryTree(suite.folder / L"ressrc\\chs"));
    ASSERT_TRUE(WriteFileBytes(suite.folder / L"ressrc\\chs\\trovil.svr", "[Common]\r\nTryNo=1611\r\n"));
    ASSERT_TRUE(WriteFileBytes(suite.folder / L"ressrc\\chs\\weathercache.ini", "[other]\r\n"));
    EXPECT_EQ(ReadTrovilTryNo(), L"1611");
    EXPECT_EQ(ReadWeatherCacheCity(), L"-1");
}

TEST(RemoteConfig, WithoutTheLibraryEveryQueryAnswersItsDefault) {
    ScratchSuite suite;
    quadrix::KVelmQuadrix config;
    EXPECT_FALSE(config.Init());
    EXPECT_TRUE(config.Init()) << "a failed start counts as started";
    EXPECT_TRUE(config.IsSwitchOn(L"any", true));
    EXPECT_FALSE(config.IsSwitchOn(L"any", false));
    EXPECT_EQ(config.GetABTest(L"any", 7), 7);
    std::wstring text = L"before";
    EXPECT_FALSE(config.GetRawText(L"any", text));
    EXPECT_FALSE(config.GetABTestText(L"any", L"fallback", text));
    EXPECT_EQ(text, L"fallback");
    EXPECT_FALSE(config.IsUpdated());
    EXPECT_FALSE(config.QueryByName(L"config", L"SetRelativeRegPath"));
    EXPECT_TRUE(config.Uninit());
}

TEST(RemoteConfig, AnswersFromTheLibraryAndTellsItTheIdentity) {
    ScratchSuite suite({L"quadrix.dll"});
    ASSERT_TRUE(WriteFileBytes(suite.folder / L"quadrix.ini",
                               "[switch]\r\non=1\r\noff=0\r\n[abtest]\r\nvalue=42\r\nword=blue\r\n"
                               "[raw]\r\nrule={\"a\":1}\r\n[update]\r\nupdated=1\r\n"));
    ASSERT_TRUE(suite.registry.SetString(HKEY_LOCAL_MACHINE, kSetupKey, L"tid1", L"T-1"));
    ASSERT_TRUE(CreateDirectoryTree(suite.folder / L"ressrc\\chs"));
    ASSERT_TRUE(WriteFileBytes(suite.folder / L"ressrc\\chs\\trovil.svr", "[common]\r\nTryNo=1335\r\n"));

    quadrix::KVelmQuadrix config;
    ASSERT_TRUE(config.Init());
    EXPECT_TRUE(config.IsSwitchOn(L"on", false));
    EXPECT_FALSE(config.IsSwitchOn(L"off", true));
    EXPECT_TRUE(config.IsSwitchOn(L"unlisted", true));
    EXPECT_EQ(config.GetABTest(L"value", 0), 42);
    EXPECT_EQ(config.GetABTest(L"unlisted", -3), -3);
    std::wstring text;
    EXPECT_TRUE(config.GetABTestText(L"word", L"red", text));
    EXPECT_EQ(text, L"blue");
    EXPECT_FALSE(config.GetABTestText(L"unlisted", L"red", text));
    EXPECT_EQ(text, L"red");
    EXPECT_TRUE(config.GetRawText(L"rule", text));
    EXPECT_EQ(text, L"{\"a\":1}");
    EXPECT_FALSE(config.GetRawText(L"unlisted", text));
    EXPECT_TRUE(config.IsUpdated());
    EXPECT_TRUE(config.QueryByName(L"config", L"SetRelativeRegPath"));
    EXPECT_FALSE(config.QueryByName(L"switch", L"SetRelativeRegPath"));
    EXPECT_FALSE(config.QueryByName(L"nothing", L"SetRelativeRegPath"));

    const struct {
        const wchar_t* attribute;
        const wchar_t* value;
    } identity[] = {
        {L"identity.usertype", L"0"},
        {L"identity.client", L"1"},
        {L"identity.appname", L"kglidepad"},
        {L"identity.tryno", L"1335"},
        {L"identity.tid1", L"T-1"},
        {L"identity.tid2", L""},
        {L"identity.city", L""},
        {L"identity.userid", L""},
        {L"identity.regpath", L"software\\Halvora\\Antivirus\\quadrix"},
    };
    for (const auto& i : identity) {
        EXPECT_TRUE(config.GetRawText(i.attribute, text)) << i.attribute;
        EXPECT_EQ(text, i.value) << i.attribute;
    }

    EXPECT_TRUE(config.Uninit());
    EXPECT_TRUE(config.IsSwitchOn(L"off", true)) << "stopped: the default again";
}

TEST(ConditionEngine, WithoutTheLibraryNothingIsOffered) {
    ScratchFolder folder;
    Starnolt engine;
    EXPECT_EQ(engine.Init(folder / L"starnolt.dll", 0), 0);
    EXPECT_FALSE(engine.GetInterface(starnolt::kLoad));
    EXPECT_FALSE(engine.LoadFile(folder / L"rules.dat"));
    EXPECT_FALSE(engine.Load());
    EXPECT_FALSE(engine.IsRecommended(starnolt::kIsRecommanded));
    EXPECT_FALSE(engine.IsRuleRecommended());
}

TEST(ConditionEngine, TheRuleObjectAnswersTheLoadedFile) {
    ScratchFolder folder;
    ASSERT_TRUE(WriteFileBytes(folder / L"yes.dat", " Yes\r\n"));
    ASSERT_TRUE(WriteFileBytes(folder / L"no.dat", "no"));
    ASSERT_TRUE(WriteFileBytes(folder / L"bad.dat", "maybe"));
    Starnolt engine;
    ASSERT_NE(engine.Init(SuiteFolder() + L"starnolt.dll", 5), 0);
    for (const wchar_t* name :
         {starnolt::kInitialize, starnolt::kUnInitialize, starnolt::kLoad, starnolt::kIsRecommanded})
        EXPECT_TRUE(engine.GetInterface(name)) << name;
    EXPECT_FALSE(engine.GetInterface(L"Other"));

    EXPECT_FALSE(engine.Load()) << "no file loaded yet";
    EXPECT_FALSE(engine.LoadFile(folder / L"bad.dat"));
    EXPECT_FALSE(engine.LoadFile(folder / L"absent.dat"));
    ASSERT_TRUE(engine.LoadFile(folder / L"yes.dat"));
    ASSERT_TRUE(engine.Load());
    EXPECT_TRUE(engine.IsRecommended(starnolt::kIsRecommanded));
    EXPECT_TRUE(engine.IsRuleRecommended());
    ASSERT_TRUE(engine.LoadFile(folder / L"no.dat"));
    ASSERT_TRUE(engine.Load());
    EXPECT_FALSE(engine.IsRuleRecommended());

    engine.Uninit();
    EXPECT_FALSE(engine.GetInterface(starnolt::kLoad));
    EXPECT_FALSE(engine.IsRuleRecommended());
}
