#include "scripthost/gdiplus_scope.h"
#include "scripthost/kxr_win.h"
#include "scripthost/script_error.h"
#include "scripthost/xr_engine_api.h"
#include "scripthost/xr_resources.h"

#include <gtest/gtest.h>

using namespace rz;

TEST(XrResources, NamesAndPathsOfPageAddresses) {
    const struct {
        const wchar_t* url;
        const wchar_t* name;
    } names[] = {{L"res:///smallfloatwndmain2_60.svg", L"smallfloatwndmain2_60"},
                 {L"res:///a.b.png", L"a.b"},
                 {L"res:///noextension", L""},
                 {L"res:///", L""}};
    for (const auto& c : names) EXPECT_EQ(XrResourceName(c.url), c.name) << c.url;

    const struct {
        const wchar_t* folder;
        const wchar_t* url;
        const wchar_t* path;  // null: refused
    } files[] = {{L"c:\\suite\\", L"vl:///data\\a.svg", L"c:\\suite\\data\\a.svg"},
                 {L"c:\\suite", L"vl:///data/a.svg", L"c:\\suite\\data\\a.svg"},
                 {L"c:\\suite\\", L"vl:///..\\windows\\win.ini", nullptr},
                 {L"c:\\suite\\", L"vl:///data\\..\\..\\x", nullptr},
                 {L"c:\\suite\\", L"vl:///c:\\x", nullptr},
                 {L"", L"vl:///data\\a.svg", nullptr},
                 {L"c:\\suite\\", L"res:///a.svg", nullptr}};
    for (const auto& c : files) {
        const auto path = XrFilePathFromUrl(c.folder, c.url);
        if (c.path) {
            EXPECT_EQ(path.value_or(L"-"), c.path) << c.url;
        } else {
            EXPECT_FALSE(path) << c.url;
        }
    }
}

TEST(XrResources, ServesTheModulesPagesInAnyCase) {
    struct Sink : IXrResSink {
        std::string bytes;
        void Write(const void* d, size_t n) override { bytes.assign(static_cast<const char*>(d), n); }
    } sink;
    EXPECT_EQ(OnLoadResFromModule(ThisModuleHandle(), L"res:///UI_Gallery.svg", &sink), 0);
    EXPECT_NE(sink.bytes.find("<svg"), std::string::npos);
    EXPECT_EQ(OnLoadResFromModule(ThisModuleHandle(), L"res:///no_such_page.svg", &sink), -1);
    EXPECT_EQ(OnLoadResFromModule(ThisModuleHandle(), L"res:///ui_gallery", &sink), -1);
    EXPECT_EQ(OnLoadResFromModule(ThisModuleHandle(), L"other:///ui_gallery.svg", &sink), -1);
}

TEST(XrEngine, ChoosesItsLibrary) {
    const struct {
        bool loaded, optLoaded;
        int tryNo, enable;
        const wchar_t* host;
        const wchar_t* name;
    } cases[] = {
        {true, true, 1337, 1, L"c:\\s\\ombrel.exe", L"sorvane.dll"},
        {false, true, 0, 1, L"c:\\s\\other.exe", L"sorvaneopt.dll"},
        {false, false, 1337, 1, L"c:\\s\\Ombrel.exe", L"sorvaneopt.dll"},
        {false, false, 1509, 1, L"c:\\s\\ombrel.exe", L"sorvaneopt.dll"},
        {false, false, 1337, 0, L"c:\\s\\ombrel.exe", L"sorvane.dll"},
        {false, false, 1337, 1, L"c:\\s\\other.exe", L"sorvane.dll"},
        {false, false, 7, 1, L"c:\\s\\ombrel.exe", L"sorvane.dll"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseXrEngineName(c.loaded, c.optLoaded, c.tryNo, c.enable, c.host), c.name) << c.tryNo;
}

TEST(XrEngine, BindsEveryEntryByName) {
    ASSERT_TRUE(LoadXrEngine());
    KXrEngineApi probe;
    const int found = probe.Resolve(KXrEngineApi::Instance().holder.get());
    // The engine exports the whole Squirrel API and what the module calls, not the rest.
    EXPECT_GE(found, 129 + 19);
    EXPECT_LT(found, KXrEngineApi::kEntryCount);
    EXPECT_NE(probe.sq_call, nullptr);
    EXPECT_NE(probe.SbuGetPagePtr, nullptr);
    EXPECT_EQ(probe.XrSendMouseEvent, nullptr);
}

TEST(ScriptError, FormatsOneLinePerKind) {
    const ScriptFrame f1{"OnClick", 12, "res:///a_very_loy_long_page_name.svg"};
    const ScriptFrame f2{"", 3, ""};
    const wchar_t* name = L"res:///glidepad_main.svg";
    const wchar_t* message = L"expression expected";
    auto w = [](const wchar_t* s) { return reinterpret_cast<intptr_t>(s); };
    EXPECT_EQ(FormatScriptError(L"*compiler error*", w(name), 7, 2, w(message), {}, {}),
              "7 epad_main.svg expression expected");
    EXPECT_EQ(FormatScriptError(L"*compiler error*", w(L"short.nut"), 1, 0, w(L"x"), {}, {}), "1 short.nut x");
    EXPECT_EQ(FormatScriptError(L"x *script error* y", 2, 0, 0, 0, f1, f2),
              "2 OnClick 12 unknown 3 y_long_page_name.svg");
    EXPECT_EQ(FormatScriptError(L"*script error*", 2, 0, 0, 0, f1, {}), "2 OnClick 12  0 y_long_page_name.svg");
    EXPECT_EQ(FormatScriptError(L"*script error*", 2, 0, 0, 0, {}, {}), "");
    EXPECT_EQ(FormatScriptError(L"*load script error*", 0, w(L"res:///shared_buttons.nut"), 0, 0, {}, {}),
              "0 //shared_buttons.nut");
    EXPECT_EQ(FormatScriptError(L"*load res error*", w(L"res:///Main.SVG"), w(L"res:///skin/background_pic.svg"), 0, 0,
                                {}, {}),
              "res:///main /background_pic");
    EXPECT_EQ(FormatScriptError(L"*other*", 0, 0, 0, 0, {}, {}), "");
    EXPECT_EQ(StrRightA("abc", -1), "");
    EXPECT_EQ(StrRightA("abc", 5), "abc");
    EXPECT_FALSE(StrFromBufferA(nullptr, 3));
}

TEST(KXrWinRules, CursorsAndToolTipPlace) {
    EXPECT_EQ(CursorIdFromName(L"IDC_HAND"), 32649);
    EXPECT_EQ(CursorIdFromName(L"IDC_IBEAM"), 32513);
    EXPECT_EQ(CursorIdFromName(L"idc_hand"), 0);
    EXPECT_EQ(CursorIdFromName(L"IDC_WAIT"), 0);
    const POINT p = ToolTipPosition(100, 50);
    EXPECT_EQ(p.x, 110);
    EXPECT_EQ(p.y, 40);
}

TEST(GdiplusScope, CachesResourcePicturesAndEncodesBmp) {
    KGdiplusScope scope;
    Gdiplus::Image* first = scope.Cache().GetOrLoad(L"UI_BADGE_DONE");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(scope.Cache().GetOrLoad(L"UI_BADGE_DONE"), first) << "loaded once";
    EXPECT_EQ(scope.Cache().GetOrLoad(L"NO_SUCH_PICTURE"), nullptr);
    EXPECT_EQ(scope.Cache().GetOrLoad(nullptr), nullptr);
    EXPECT_EQ(scope.Cache().Size(), 1u);
    struct Sink : IImageSink {
        std::string bytes;
        void OnImageBytes(const void* d, size_t n) override { bytes.assign(static_cast<const char*>(d), n); }
    } sink;
    ASSERT_NE(scope.BmpEncoder(), nullptr);
    EXPECT_EQ(SaveImageToHGlobalStream(first, scope.BmpEncoder(), &sink), 1);
    EXPECT_EQ(sink.bytes.substr(0, 2), "BM");
    EXPECT_EQ(SaveImageToHGlobalStream(first, scope.BmpEncoder(), nullptr), 0);
    const CLSID none{};
    EXPECT_EQ(SaveImageToHGlobalStream(first, &none, &sink), 0) << "nothing handed on: not a success";
    EXPECT_EQ(scope.Cache().GetOrLoad(L"UI_BADGE_DONE"), nullptr) << "the failed save shows once";
    EXPECT_EQ(scope.Cache().GetOrLoad(L"UI_BADGE_DONE"), first);
}
