// The module carries the menu's layout and the UI library's tables as its own resources, where the
// library's loader finds them in the installed product.
#include "common/handle.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <string>

TEST(MenuResources, TheModuleCarriesTheLayoutSkinsStylesAndStrings) {
    rz::UniqueModule module(::LoadLibraryExW((rz::test::SuiteFolder() + L"kglidepad.dll").c_str(), nullptr,
                                             LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    ASSERT_TRUE(module) << "the module is built into the suite folder";
    const struct {
        int id;
        const char* root;
    } tables[] = {{107, "<layer"}, {60000, "<skins"}, {60001, "<style"}, {60002, "<string"}};
    for (const auto& t : tables) {
        HRSRC found = ::FindResourceW(module.get(), MAKEINTRESOURCEW(t.id), L"xml");
        ASSERT_NE(found, nullptr) << t.id;
        const auto* bytes = static_cast<const char*>(::LockResource(::LoadResource(module.get(), found)));
        ASSERT_NE(bytes, nullptr) << t.id;
        const std::string text(bytes, ::SizeofResource(module.get(), found));
        EXPECT_NE(text.find(t.root), std::string::npos) << t.id;
    }
}
