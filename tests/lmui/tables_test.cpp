// The process-wide tables: resources, styles, strings and skins.
#include "lm_fixture.h"

#include "lmui/lm_res_manager.h"
#include "lmui/lm_skin_table.h"
#include "lmui/lm_static.h"
#include "lmui/lm_string.h"
#include "lmui/lm_style_pool.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {
using namespace lmtest;

// A stream that states `stated` bytes and delivers only `bytes`.
class ShortStream : public IStream {
public:
    // The stated size is independent of the bytes, so Stat can promise more than Read will ever
    // deliver.
    ShortStream(std::string bytes, ULONGLONG stated) : m_bytes(std::move(bytes)), m_stated(stated) {}
    // The comma clears the out pointer before the refusal is returned. No interface is handed out,
    // not even IUnknown.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override { return *out = nullptr, E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    // The count starts at 1 for whoever called new, so the matching last Release deletes the
    // stream.
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --m_refs;
        if (!left) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE Read(void* into, ULONG count, ULONG* read) override {
        // The position never passes the end, so the subtraction cannot wrap. At the end n is 0.
        const ULONG n = ULONG(std::min<size_t>(count, m_bytes.size() - m_at));
        std::memcpy(into, m_bytes.data() + m_at, n);
        m_at += n;
        // The caller may pass null when it does not want the count.
        if (read) *read = n;
        // A short read still succeeds; S_FALSE comes only when nothing was copied. A reader has to
        // compare the count with the stated size to notice the shortfall.
        return n ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD) override {
        *stat = STATSTG{};
        // The rest of the structure is zero, so there is no name for the caller to free.
        stat->cbSize.QuadPart = m_stated;
        return S_OK;
    }
    // Only Read and Stat work from here on. With Seek refused, a reader gets one forward pass.
    HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }

private:
    // Private, so the stream can be neither a local nor deleted from outside; Release is the way
    // to end it.
    virtual ~ShortStream() = default;
    std::string m_bytes;
    ULONGLONG m_stated;
    size_t m_at = 0;
    // The reference that belongs to the creator.
    ULONG m_refs = 1;
};

// A package that serves resource 7001, stating `extra` bytes more than it delivers.
class TestPackage : public ILmResPackage {
public:
    TestPackage(std::string bytes, ULONGLONG extra) : m_bytes(std::move(bytes)), m_extra(extra) {}
    int calls = 0;
    BOOL OpenStream(const wchar_t*, int id, IStream** stream) override {
        // Counted before the id is checked, so a refused request shows up as well.
        ++calls;
        if (id != 7001) return FALSE;
        *stream = new ShortStream(m_bytes, m_bytes.size() + m_extra);
        return TRUE;
    }
    // These two routes are refused, so anything the package yields came through OpenStream and was
    // counted there.
    BOOL OpenKindStream(int, int, IStream**) override { return FALSE; }
    BOOL OpenFallbackStream(const wchar_t*, int, IStream**) override { return FALSE; }

private:
    std::string m_bytes;
    // 0 makes an honest stream; more than 0 makes one that ends early.
    ULONGLONG m_extra;
};

// Starts every test with the scratch folder as the resource source and puts the process-wide
// loader back afterwards, since its package and search order would carry over into the next test.
class Tables : public ::testing::Test {
protected:
    void SetUp() override { UseOnly(folder); }
    void TearDown() override {
        // The packages are locals of a test body and are gone by now, so the loader has to drop
        // its pointer to them.
        LmResManager::Instance().SetPackage(nullptr);
        LmResManager::Instance().SetFoldersFirst(false);
        ResetTables();
    }
    ScratchFolder folder;
};

TEST_F(Tables, LoaderAsksItsSourcesInOrder) {
    LmResManager& loader = LmResManager::Instance();
    ScratchFolder primary;
    folder.Put(L"7000.xml", "<a>folder</a>");
    // The file exists but is empty, which the loader has to treat like no file at all.
    folder.Put(L"7002.xml", "");
    primary.Put(L"7000.xml", "<a>primary</a>");
    loader.SetPrimaryFolder(primary.path());

    LmResBuffer buffer;
    EXPECT_TRUE(loader.LoadResource(7000, buffer, L"xml", FALSE));
    EXPECT_EQ(buffer, "<a>folder</a>");
    EXPECT_FALSE(loader.LoadResource(7002, buffer, L"xml", FALSE)) << "a resource of size 0 counts as absent";
    EXPECT_FALSE(loader.LoadResource(7003, buffer, L"xml", FALSE));

    std::vector<LmResBuffer> copies;
    // The primary folder holds a 7000.xml too, yet only one copy is expected until folders-first
    // is switched on.
    EXPECT_TRUE(loader.LoadXmlAll(7000, copies));
    EXPECT_EQ(copies, (std::vector<LmResBuffer>{"<a>folder</a>"})) << "the primary folder only counts folders-first";
    loader.SetFoldersFirst(true);
    // Emptied so that the comparison below sees the second call's copies alone.
    copies.clear();
    EXPECT_TRUE(loader.LoadXmlAll(7000, copies));
    EXPECT_EQ(copies, (std::vector<LmResBuffer>{"<a>folder</a>", "<a>primary</a>"}));
    // The local primary folder ends with this test, so the loader gives up its path first.
    loader.SetPrimaryFolder(L"");
}

TEST_F(Tables, PackageStreamsCountOnlyWhenReadWhole) {
    LmResManager& loader = LmResManager::Instance();
    // The second package delivers the 18 bytes of its text but states 28.
    TestPackage whole("<xml>whole</xml>", 0), partial("<xml>partial</xml>", 10);
    LmResBuffer buffer = "untouched";
    loader.SetPackage(&partial);
    EXPECT_FALSE(loader.ReadFromPackage(7001, buffer, L"xml"));
    EXPECT_EQ(buffer, "untouched") << "a stream read only in part leaves the buffer alone";
    loader.SetPackage(&whole);
    EXPECT_TRUE(loader.ReadFromPackage(7001, buffer, L"xml"));
    EXPECT_EQ(buffer, "<xml>whole</xml>");
    // Reset so that the check below counts only the requests made by LoadResource.
    whole.calls = 0;
    // This holds whether or not a png is found elsewhere. It fails only if the load succeeds after
    // asking the package, and the next check rules out the asking on its own.
    EXPECT_FALSE(loader.LoadResource(7001, buffer, L"png", FALSE) && whole.calls);
    EXPECT_EQ(whole.calls, 0) << "without the package flag the package is never asked";
    // The last argument is the package flag. With it set, the same id is found.
    EXPECT_TRUE(loader.LoadResource(7001, buffer, L"xml", TRUE));
}

TEST_F(Tables, StylesReadTheirValuesAndTheFirstCopyWins) {
    LmStylePool& pool = LmStylePool::Instance();
    // Text mode and colour are read as hexadecimal: 10024 is 0x10024, which becomes 0x24 once
    // DT_MODIFYSTRING, 0x10000, is cleared. The z in crtext spoils the whole colour.
    ASSERT_TRUE(pool.LoadStylesFromText(R"(<style>
        <class name="menu_item_class" cursor="hand" textmode="10024" crtext="zz0000" margin="3"/>
        <class name="bad_cursor" cursor="wait"/>
        <class crtext="000000"/>
      </style>)"));
    // A repeated name is no error. The load succeeds and the later copy is ignored.
    ASSERT_TRUE(pool.LoadStylesFromText(R"(<style><class name="menu_item_class" cursor="arrow"/></style>)"));
    EXPECT_FALSE(pool.LoadStylesFromText("<style><class"));
    // The root element is "styles" and not "style", so "other" is not added and falls back below.
    pool.LoadStylesFromText(R"(<styles><class name="other" crtext="ffffff"/></styles>)");

    const LmStyle& item = pool.GetStyle("menu_item_class");
    // This is the system's IDC_HAND. The arrow of the second copy would give 32512, which is also
    // the default.
    EXPECT_EQ(item.cursor, 32649) << "the first copy's value";
    EXPECT_EQ(item.textMode, 0x24u) << "DT_MODIFYSTRING is always cleared";
    EXPECT_EQ(item.crText, 0u) << "a colour with a non-hex digit is 0";
    // The one margin attribute sets both directions.
    EXPECT_EQ(item.xMargin, 3);
    EXPECT_EQ(item.yMargin, 3);
    EXPECT_EQ(pool.GetStyle("bad_cursor").cursor, 32512) << "an unknown cursor leaves the default";
    for (const char* name : {"", "undefined", "other"}) {
        const LmStyle& fallback = pool.GetStyle(name);
        EXPECT_EQ(fallback.crDisabled, 0xCCCCCCu) << name;
        EXPECT_EQ(fallback.alphaText, 254) << name;
        EXPECT_EQ(fallback.lineSpacing, 20) << name;
        EXPECT_EQ(fallback.textMode, UINT(DT_SINGLELINE | DT_BOTTOM)) << name;
    }
    // Equal addresses show that the fallback is one shared object, not a copy made for each call.
    EXPECT_EQ(&pool.GetStyle("undefined"), &pool.GetStyle(""));
}

TEST_F(Tables, StringsFillWindowTexts) {
    LmString& strings = LmString::Instance();
    // The text is spelled as UTF-8 bytes, so it does not depend on how the compiler reads this
    // source file. The entry without an id is passed over without failing the load.
    ASSERT_TRUE(strings.LoadFromXml(
        "<string><s id=\"505\">\xE6\xB8\xB8\xE6\x88\x8F</s><s>no id</s><s id=\"7\">a</s></string>"));
    // Loads successfully, but the text that 505 already has stays.
    ASSERT_TRUE(strings.LoadFromXml("<string><s id=\"505\">second</s></string>"));
    EXPECT_FALSE(strings.LoadFromXml("<strings><s id=\"1\">x</s></strings>"));
    EXPECT_FALSE(strings.LoadFromXml("<string"));
    EXPECT_STREQ(strings.GetString(505), L"游戏");
    EXPECT_EQ(strings.GetString(506), nullptr);

    // A known %strN% is replaced by its string. An unknown id such as 999 becomes nothing, and the
    // text around it stays. Id 0 stops the replacing, so the valid %str7% after it is left as
    // typed too. Without the closing percent sign the text is unchanged.
    const struct {
        const char* text;
        const wchar_t* shown;
    } cases[] = {
        {"[%str505%]", L"[游戏]"},         {"%str7%%str505%", L"a游戏"}, {"%str0%|%str7%", L"%str0%|%str7%"},
        {"%str7 no end", L"%str7 no end"}, {"%str999%!", L"!"},          {"plain", L"plain"},
    };
    for (const auto& c : cases) {
        TiXmlDocument document;
        // The encoding is given because the text has no XML declaration to state it.
        document.Parse((std::string("<text>") + c.text + "</text>").c_str(), nullptr, TIXML_ENCODING_UTF8);
        CLmStatic text;
        text.Load(document.RootElement());
        EXPECT_EQ(text.GetText(), c.shown) << c.text;
    }
}

TEST_F(Tables, SkinsKeepTheFirstDefinitionAndSkipUnknownTags) {
    LmSkinTable& skins = LmSkinTable::Instance();
    // Two skins result, menu_arrow and menu_bg. The repeated name, the unknown tag and the png
    // without a name add nothing. None of the pictures exists in the folder, and the definitions
    // are still accepted.
    ASSERT_TRUE(skins.LoadSkinsFromText(R"(<skins>
        <png name="menu_arrow" src="7101" subwidth="5"/>
        <png name="menu_arrow" src="7102"/>
        <sparkle name="odd" src="1"/>
        <png src="7103"/>
        <png name="menu_bg" src="7199"/>
      </skins>)"));
    EXPECT_TRUE(skins.LoadSkinsFromText("<skinz><png name=\"x\" src=\"1\"/></skinz>")) << "parsed, adds nothing";
    EXPECT_FALSE(skins.LoadSkinsFromText("<skins><png"));
    EXPECT_EQ(skins.Count(), 2u);
    CLmSkinBase* arrow = skins.GetSkin("menu_arrow");
    ASSERT_NE(arrow, nullptr);
    // Only the first menu_arrow has a subwidth, so a single image here would mean that the second
    // had replaced it.
    EXPECT_FALSE(arrow->IsSingleImage()) << "the first definition, with its sub-image width";
    EXPECT_EQ(skins.GetSkin("odd"), nullptr);
    EXPECT_EQ(skins.GetSkin("x"), nullptr);

    // A skin whose picture is missing is there, and draws nothing.
    CLmSkinBase* missing = skins.GetSkin("menu_bg");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetSkinSize().cy, 0);
    CLmBitmap target;
    ASSERT_TRUE(target.Create(20, 20));
    // All pixels start at 0, so any drawing at all shows up in the final loop.
    target.Clear();
    rz::UniqueDc dc(::CreateCompatibleDC(nullptr));
    // Declared last and so destroyed first, while the device context and the bitmap still exist.
    rz::SelectedObject selected(dc.get(), target.Handle());
    const RECT all{0, 0, 20, 20};
    // Each way of drawing is called once, because each has to cope with the absent picture by
    // itself.
    missing->Draw(dc.get(), all, 0, 255);
    missing->DrawFrame(dc.get(), all, 0, FALSE, 255);
    missing->DrawTiled(dc.get(), all, 255);
    missing->DrawPartAlpha(dc.get(), all, all, 255);
    missing->DrawGray(dc.get(), all, all);
    // ASSERT ends the test at the first painted pixel instead of reporting up to 400 of them.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(target.GetPixel(x, y), 0u);
}

}  // namespace
