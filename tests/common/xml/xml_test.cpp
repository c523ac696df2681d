#include "common/text.h"
#include "common/xml/utf16_to_utf8_ex.h"
#include "common/xml/utf8_to_utf16_ex.h"
#include "common/xml/xml_limits.h"
#include "common/xml/xml_wrapper.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

using rz::test::ScratchFolder;

namespace {

std::string Printed(const TiXmlNode& node) {
    TiXmlPrinter printer;
    printer.SetIndent("");
    printer.SetLineBreak("");
    node.Accept(&printer);
    return printer.Str();
}

std::string Repeat(std::string_view piece, size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// The news file of the boot-optimisation tip, with an attribute in Chinese.
constexpr char kNews[] =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<boot>\n"
    "  <!-- <item caption=\"commented out\"/> -->\n"
    "  <item caption=\"\xE5\xBC\x80\xE6\x9C\xBA\xE5\x8A\xA0\xE9\x80\x9F\" url=\"https://example.test/1\" n=\"12\"/>\n"
    "  <other/>\n"
    "  <item caption=\"second\" url=\"u2\" n=\"x\">text <b>bold</b></item>\n"
    "</boot>\n";

}  // namespace

TEST(XmlWrapper, WalksALoadedFile) {
    ScratchFolder folder;
    KXmlWrapper xml;
    ASSERT_TRUE(xml.LoadFile(folder.Put(L"c.xml", kNews).c_str()));
    ASSERT_TRUE(xml.SelectChildPath("boot\\item"));
    std::wstring text;
    EXPECT_TRUE(xml.GetAttribute("caption", text));
    EXPECT_EQ(text, L"开机加速");
    int number = 0;
    EXPECT_TRUE(xml.GetIntAttribute("n", number));
    EXPECT_EQ(number, 12);
    EXPECT_FALSE(xml.GetAttribute("missing", text));
    EXPECT_EQ(text, L"");

    ASSERT_TRUE(xml.ToNextSibling());  // <other/>
    EXPECT_FALSE(xml.GetAttribute("url", text));
    ASSERT_TRUE(xml.ToNextSibling("item"));
    EXPECT_FALSE(xml.GetIntAttribute("n", number));
    EXPECT_TRUE(xml.GetText(text));
    EXPECT_EQ(text, L"text");
    EXPECT_FALSE(xml.ToNextSibling());
    EXPECT_TRUE(xml.GetAttribute("url", text));
    EXPECT_EQ(text, L"u2");

    ASSERT_TRUE(xml.ToFirstChild("b"));
    EXPECT_FALSE(xml.ToFirstChild());
    ASSERT_TRUE(xml.ToParent());
    ASSERT_TRUE(xml.ToParent());
    // At the root there is no parent element, and the cursor stays.
    EXPECT_FALSE(xml.ToParent());
    EXPECT_TRUE(xml.ToFirstChild("other"));
}

TEST(XmlWrapper, SelectsByPath) {
    ScratchFolder folder;
    const std::wstring path = folder.Put(L"c.xml", kNews);
    const struct {
        const char* path;
        bool create;
        bool selected;
        const char* caption;  // of the selected element; "" for none
    } cases[] = {
        {nullptr, false, true, ""},
        {"", false, true, ""},
        {"boot", false, true, ""},
        {"boot/item", false, true, "\xE5\xBC\x80\xE6\x9C\xBA\xE5\x8A\xA0\xE9\x80\x9F"},
        {"boot\\item", false, true, "\xE5\xBC\x80\xE6\x9C\xBA\xE5\x8A\xA0\xE9\x80\x9F"},
        {"boot/item/", false, true, "\xE5\xBC\x80\xE6\x9C\xBA\xE5\x8A\xA0\xE9\x80\x9F"},
        {"boot//missing", false, true, ""},
        {"Boot/item", false, false, ""},
        {"news/item", true, false, ""},
        {"/boot", true, false, ""},
        {"boot/missing", false, false, ""},
    };
    for (const auto& c : cases) {
        KXmlWrapper xml;
        ASSERT_TRUE(xml.LoadFile(path.c_str()));
        EXPECT_EQ(xml.SelectPath(c.path, c.create), c.selected) << (c.path ? c.path : "null");
        std::wstring caption;
        xml.GetAttribute("caption", caption);
        EXPECT_EQ(caption, rz::Utf8ToWide(c.caption)) << (c.path ? c.path : "null");
        EXPECT_EQ(Printed(xml.Document()).find("news"), std::string::npos);
    }

    KXmlWrapper xml;
    ASSERT_TRUE(xml.LoadFile(path.c_str()));
    ASSERT_TRUE(xml.SelectPath("boot", false));
    EXPECT_TRUE(xml.SelectChildPath("item"));
    EXPECT_FALSE(xml.SelectChildPath(""));
    std::wstring url;
    EXPECT_TRUE(xml.GetAttribute("url", url));  // the cursor stayed
    EXPECT_FALSE(xml.SelectChildPath("item"));
    EXPECT_FALSE(xml.GetAttribute("url", url));
}

TEST(XmlWrapper, BuildsADocument) {
    KXmlWrapper xml;
    EXPECT_FALSE(xml.AddChild("orphan"));
    EXPECT_FALSE(xml.SelectPath("root/list/entry", false));
    ASSERT_TRUE(xml.SelectPath("root/list/entry", true));
    EXPECT_TRUE(xml.SetAttribute("title", "\xE5\xA4\xA9 & <\"x\">"));
    EXPECT_TRUE(xml.SetIntAttribute("n", -5));
    EXPECT_TRUE(xml.SetIntAttribute("n", 6));
    EXPECT_FALSE(xml.SetAttribute("title", nullptr));
    EXPECT_FALSE(xml.AddChild(""));
    ASSERT_TRUE(xml.AddChild("note"));
    EXPECT_TRUE(xml.SetText(L"一 < 二"));
    ASSERT_TRUE(xml.SelectPath("root/list/more", true));
    EXPECT_TRUE(xml.SetText(L"x"));
    EXPECT_FALSE(xml.SetText(nullptr));
    // Replacing the first child, an element, by the text.
    ASSERT_TRUE(xml.SelectPath("root/list", false));
    EXPECT_TRUE(xml.SetText(L"list text"));
    EXPECT_EQ(Printed(xml.Document()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"
              "<root><list>list text<more>x</more></list></root>");

    // A second root name selects nothing, even when asked to create.
    EXPECT_FALSE(xml.SelectPath("other/x", true));
    EXPECT_FALSE(xml.SetIntAttribute("n", 1));
    ASSERT_TRUE(xml.SelectPath("root/list/entry/deeper", true));
    EXPECT_TRUE(xml.SetAttribute("a", "1"));
    EXPECT_EQ(Printed(xml.Document()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"
              "<root><list>list text<more>x</more><entry><deeper a=\"1\" /></entry></list></root>");
}

TEST(XmlWrapper, WrittenDocumentReadsBack) {
    ScratchFolder folder;
    KXmlWrapper xml;
    ASSERT_TRUE(xml.SelectPath("root/entry", true));
    ASSERT_TRUE(xml.SetAttribute("title", "\xE5\xA4\xA9 & <\"x\">"));
    ASSERT_TRUE(xml.SetText(L"一 < 二"));
    const std::wstring path = folder / L"out.xml";
    ASSERT_TRUE(xml.Document().SaveFile(rz::WideToUtf8(path)));

    KXmlWrapper reread;
    ASSERT_TRUE(reread.LoadFile(path.c_str()));
    ASSERT_TRUE(reread.SelectPath("root/entry", false));
    std::wstring text;
    EXPECT_TRUE(reread.GetAttribute("title", text));
    EXPECT_EQ(text, L"天 & <\"x\">");
    EXPECT_TRUE(reread.GetText(text));
    EXPECT_EQ(text, L"一 < 二");
}

TEST(XmlWrapper, DamagedFilesAreRefusedWithoutHarm) {
    ScratchFolder folder;
    std::string random(4096, '\0');
    unsigned seed = 777;
    for (auto& byte : random) byte = char((seed = seed * 1103515245 + 12345) >> 16);
    const struct {
        const char* what;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"empty", "", false},
        {"not xml", "just some text", false},
        {"random bytes", random, false},
        {"truncated", std::string(kNews, sizeof kNews / 2), false},
        {"unclosed comment", "<a><!-- <b>", false},
        {"mismatched end", "<a><b></a></b>", false},
        {"zero byte inside", std::string("<a>\0</a>", 8), false},
        {"invalid utf-8", "<a t=\"\xC3\x28\xFF\">\xE2\x82</a>", true},
        {"deep nesting", Repeat("<a>", 300000), false},
        {"deep and closed", Repeat("<a>", 5000) + Repeat("</a>", 5000), false},
        {"deep behind quoted />", Repeat("<a t=\"/>\">", 200000), false},
        {"256 levels", Repeat("<a>", 256) + Repeat("</a>", 256), true},
        {"many siblings", "<a>" + Repeat("<b x='1'/>", 150000) + "</a>", true},
        {"many attributes", "<a" + Repeat(" x=''", 300000) + "/>", false},
        {"too large", "<a>" + std::string(0x200000, ' ') + "</a>", false},
    };
    for (const auto& c : cases) {
        KXmlWrapper xml;
        EXPECT_EQ(xml.LoadFile(folder.Put(L"damaged.xml", c.bytes).c_str()), c.loads) << c.what;
        EXPECT_EQ(xml.SelectPath("", false), c.loads) << c.what;
    }
    KXmlWrapper xml;
    EXPECT_FALSE(xml.LoadFile((folder / L"missing.xml").c_str()));
    EXPECT_FALSE(xml.LoadFile(nullptr));
}

TEST(XmlLimits, MeasuresNestingAsTheParserWould) {
    const struct {
        const char* text;
        bool within;  // of 2 levels and 2 attributes
    } cases[] = {
        {"<a><b/></a>", true},
        {"<a><b><c/></b></a>", false},
        {"<a><b></b><b></b></a>", true},
        {"<a><b></b><b><c>", false},
        {"<a b='1' c=\"2\"/>", true},
        {"<a b='1' c='2' d='3'/>", false},
        {"<a b='x=y' c='2'/>", true},
        {"<a t='/>'><b t=\">\"><c>", false},
        {"<a><!-- <b><c><d> --><b/></a>", true},
        {"<a><![CDATA[<b><c><d>]]></a>", true},
        {"<?xml version='1.0'?><!DOCTYPE x><a><b/></a>", true},
        {"<a>1 < 2 <3 <_c><d>", true},
        {"<a>1 < 2> <_c><d>", false},
        {"<?xml version='>' ?><a><b/></a>", true},
        {"<r><?xml foo=\">\" <a><b>", false},
        {"<a><\xE4\xB8\x80><c>", false},
        {"<a t='unclosed><b><c><d>", true},
        {"", true},
    };
    for (const auto& c : cases) EXPECT_EQ(XmlWithinLimits(c.text, {2, 2}), c.within) << c.text;
}

TEST(TextConversion, ShortResultsStayInTheObject) {
    const auto inObject = [](const auto& converted) {
        const auto* at = reinterpret_cast<const char*>(converted.c_str());
        const auto* object = reinterpret_cast<const char*>(&converted);
        return at >= object && at < object + sizeof converted;
    };
    const std::string ascii127(127, 'a');
    const KUTF8ToUTF16Ex<128> fits(ascii127.c_str());
    EXPECT_EQ(fits.Length(), 128);
    EXPECT_TRUE(inObject(fits));
    EXPECT_EQ(std::wstring(fits), std::wstring(127, L'a'));
    const std::string ascii128(128, 'b');
    const KUTF8ToUTF16Ex<128> spills(ascii128.c_str());
    EXPECT_EQ(spills.Length(), 129);
    EXPECT_FALSE(inObject(spills));
    EXPECT_EQ(std::wstring(spills), std::wstring(128, L'b'));
    const KUTF8ToUTF16Ex<128> none(nullptr);
    EXPECT_EQ(none.c_str(), nullptr);
    EXPECT_EQ(none.Length(), 0);
    const KUTF8ToUTF16Ex<128> cjk("\xE5\xA4\xA9\xE6\xB0\x94");
    EXPECT_STREQ(cjk, L"天气");

    // 42 characters of three bytes and the terminator fit in 128 bytes; 43 do not.
    const std::wstring wide42(42, L'天');
    const KUTF16ToUTF8Ex<128> narrowFits(wide42.c_str());
    EXPECT_EQ(narrowFits.Length(), 127);
    EXPECT_TRUE(inObject(narrowFits));
    const std::wstring wide43(43, L'天');
    const KUTF16ToUTF8Ex<128> narrowSpills(wide43.c_str());
    EXPECT_EQ(narrowSpills.Length(), 130);
    EXPECT_FALSE(inObject(narrowSpills));
    EXPECT_EQ(rz::Utf8ToWide(narrowSpills.c_str()), wide43);
    const KUTF16ToUTF8Ex<128> narrowNone(nullptr);
    EXPECT_EQ(narrowNone.c_str(), nullptr);
    EXPECT_STREQ(KUTF16ToUTF8Ex<128>(L"").c_str(), "");
}
