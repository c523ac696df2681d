#include "common/lm_json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rz::LmJson;

namespace {

std::wstring Repeat(const wchar_t* text, int count) {
    std::wstring out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

}  // namespace

TEST(LmJsonParse, ReadsRootsAndRecordsTheFirstError) {
    const struct {
        std::wstring text;
        bool ok;
        ValueType root;  // when parsed
        int code;        // when refused
    } cases[] = {
        {L"true", true, ValueType::Bool, 0},
        {L"false", true, ValueType::Bool, 0},
        {L" true", false, {}, kErrorObjectStart},
        {L"123abc", true, ValueType::LongLong, 0},
        {L"-5", true, ValueType::LongLong, 0},
        {L" \"text\"", true, ValueType::String, 0},
        {L"\r\n\t [ ]", true, ValueType::Array, 0},
        {L"{ }", true, ValueType::Object, 0},
        {L"{\"a\":1} trailing {", true, ValueType::Object, 0},
        {L"", false, {}, kErrorObjectStart},
        {L"null", false, {}, kErrorObjectStart},
        {L"-", false, {}, kErrorObjectStart},
        {L"-x", false, {}, kErrorObjectStart},
        {L"[1,]", false, {}, kErrorObjectStart},
        {L"{\"a\":[1,]}", false, {}, kErrorBadValue},
        {L"{\"a\":[1 2]}", false, {}, kErrorMissingSeparator},
        {L"{\"a\":[1", false, {}, kErrorMissingSeparator},
        {L"{\"a\" 1}", false, {}, kErrorMissingColon},
        {L"{\"a\":-", false, {}, kErrorLoneMinus},
        {L"{\"a\":-}", false, {}, kErrorBadValue},
        {L"{\"a\":[-x]}", false, {}, kErrorBadValue},
        {L"{\"a\":tru}", false, {}, kErrorBadValue},
        {L"{\"a\":nul}", false, {}, kErrorBadValue},
        {L"{\"a\":}", false, {}, kErrorBadValue},
        {L"{\"a\":", false, {}, kErrorBadValue},
        {L"{\"a\":+1}", false, {}, kErrorBadValue},
        {L"{\"a\":1,}", false, {}, kErrorStringStart},
        {L"{a:1}", false, {}, kErrorStringStart},
        {L"{\"a\":\"open", false, {}, kErrorStringEnd},
        {L"{\"a\":\"ends in \\", false, {}, kErrorStringEnd},
        {L"{\"a\":\"\\q\"}", false, {}, kErrorBadEscape},
        {L"{\"a\":\"\\u12\"}", false, {}, kErrorBadEscape},
        {L"{\"a\":\"\\u12", false, {}, kErrorBadEscape},
        {L"{\"a\":\"\\u0000\"}", false, {}, kErrorBadEscape},
        {std::wstring(L"{\"a\":\"x\0y\"}", 11), false, {}, kErrorStringEnd},
        {L"{\"a\":1 \"b\":2}", false, {}, kErrorMissingSeparator},
        // Nesting: 256 levels are read, one more is refused, and a flood of brackets ends at once.
        {Repeat(L"[", 256) + Repeat(L"]", 256), true, ValueType::Array, 0},
        {L"{\"a\":" + Repeat(L"[", 255) + Repeat(L"]", 255) + L"}", true, ValueType::Object, 0},
        {L"{\"a\":" + Repeat(L"[", 256) + Repeat(L"]", 256) + L"}", false, {}, kErrorBadValue},
        {L"{\"a\":" + Repeat(L"{\"a\":", 300), false, {}, kErrorBadValue},
        {Repeat(L"[", 1000000), false, {}, kErrorObjectStart},
    };
    for (const auto& c : cases) {
        const std::wstring what(c.text.substr(0, 40));
        Document doc;
        ASSERT_EQ(doc.Parse(c.text), c.ok) << what;
        if (c.ok) {
            EXPECT_EQ(doc.GetType(), c.root) << what;
            EXPECT_EQ(doc.GetError().code, 0) << what;
            EXPECT_EQ(doc.GetError().line, -1) << what;
            EXPECT_EQ(doc.GetError().column, -1) << what;
        } else {
            EXPECT_EQ(doc.GetError().code, c.code) << what;
            EXPECT_EQ(doc.GetType(), ValueType::None) << what;
            EXPECT_EQ(doc.ToString(), L"") << what;
        }
    }
}

TEST(LmJsonParse, PlacesErrorsByLineAndColumn) {
    Document doc;
    EXPECT_FALSE(doc.Parse(L"{\n  \"a\" 1}"));
    EXPECT_EQ(doc.GetError().code, kErrorMissingColon);
    EXPECT_EQ(doc.GetError().line, 2);
    EXPECT_EQ(doc.GetError().column, 7);
    EXPECT_FALSE(doc.Parse(L" true"));
    EXPECT_EQ(doc.GetError().line, 1);
    EXPECT_EQ(doc.GetError().column, 2);
    // A later success forgets the error, and a failure forgets the old tree.
    ASSERT_TRUE(doc.Parse(L"[1]"));
    EXPECT_EQ(doc.GetError().code, 0);
    EXPECT_EQ(doc.GetError().line, -1);
    EXPECT_FALSE(doc.Parse(nullptr));
    EXPECT_EQ(doc.GetItemCount(), 0);
}

TEST(LmJsonParse, ReadsValuesAsTheyAreWritten) {
    Document doc;
    ASSERT_TRUE(
        doc.Parse(LR"( { "s" : "a\"b\\c\/d\b\f\n\r\t\u00E9\u4e2dx" , "n": -42, "big": 4294967296,
        "wrap": 18446744073709551617, "t": true, "f": false, "z": null, "list": [1, "two", [], {}],
        "dup": 1, "dup": 2, "tab\tkey": "control	char" } )"));
    EXPECT_STREQ(doc.GetMember(L"s").AsString(), L"a\"b\\c/d\b\f\n\r\t\u00E9\u4E2Dx");
    EXPECT_EQ(doc.GetMember(L"n").AsInt64(), -42);
    EXPECT_EQ(doc.GetMember(L"n").GetType(), ValueType::LongLong);
    EXPECT_EQ(doc.GetMember(L"big").AsInt64(), int64_t(1) << 32);
    EXPECT_EQ(doc.GetMember(L"wrap").AsInt64(), 1);
    EXPECT_TRUE(doc.GetMember(L"t").AsBool());
    EXPECT_FALSE(doc.GetMember(L"f").AsBool());
    EXPECT_FALSE(doc.GetMember(L"n").AsBool());
    EXPECT_EQ(doc.GetMember(L"z").GetType(), ValueType::Null);
    EXPECT_EQ(doc.GetMember(L"dup").AsInt64(), 2);
    EXPECT_STREQ(doc.GetMember(L"tab\tkey").AsString(), L"control\tchar");
    Handle list = doc.GetMember(L"list");
    ASSERT_EQ(list.GetItemCount(), 4);
    EXPECT_STREQ(list.GetItem(1).AsString(), L"two");
    EXPECT_EQ(list.GetItem(1).AsInt64(), 0);
    EXPECT_EQ(list.GetItem(0).AsString(), nullptr);
    EXPECT_EQ(list.GetItem(2).GetType(), ValueType::Array);
    EXPECT_EQ(list.GetItem(3).GetType(), ValueType::Object);
    EXPECT_TRUE(doc.HasMember(L"z"));
    EXPECT_FALSE(doc.HasMember(L"missing"));
    EXPECT_FALSE(list.HasMember(L"s"));

    std::vector<std::wstring> names;
    doc.ForEachMember([&](const std::wstring& name, Handle) { names.push_back(name); });
    EXPECT_EQ(names,
              (std::vector<std::wstring>{L"big", L"dup", L"f", L"list", L"n", L"s", L"t", L"tab\tkey", L"wrap", L"z"}));
}

TEST(LmJsonWrite, WritesCompactTextInKeyOrder) {
    const struct {
        const wchar_t* text;
        const wchar_t* written;
    } cases[] = {
        {L"{\"b\": 1, \"a\": \"x\"}", L"{\"a\":\"x\",\"b\":1}"},
        {L"{\"B\":1,\"a\":2}", L"{\"B\":1,\"a\":2}"},
        {L"\"\\u00e9\\u4E2D\"", L"\"\\u00e9\u4E2D\""},
        {L"\"q\\\"b\\\\s/\\b\\f\\n\\r\\t\\u0001\\u007F\\u0100\"",
         L"\"q\\\"b\\\\s\\/\\b\\f\\n\\r\\t\\u0001\\u007f\u0100\""},
        {L"[ 1 , -2 , [ ] , { } , null , true , false ]", L"[1,-2,[],{},null,true,false]"},
        {L"-9223372036854775808", L"-9223372036854775808"},
        {L"12.5", L"12"},
    };
    for (const auto& c : cases) {
        Document doc;
        ASSERT_TRUE(doc.Parse(c.text)) << c.text;
        EXPECT_EQ(doc.ToString(), c.written) << c.text;
    }
}

TEST(LmJsonWrite, LaysOutOnLines) {
    Document doc;
    ASSERT_TRUE(doc.Parse(L"{\"a\":[1,2],\"b\":{},\"c\":[3],\"d\":[[]],\"e\":{\"f\":1}}"));
    EXPECT_EQ(doc.ToString(true),
              L"{\r\n"
              L"    \"a\" : [\r\n"
              L"        1, \r\n"
              L"        2\r\n"
              L"    ],\r\n"
              L"    \"b\" : {\r\n"
              L"    },\r\n"
              L"    \"c\" : [3],\r\n"
              L"    \"d\" : [\r\n"
              L"        []\r\n"
              L"    ],\r\n"
              L"    \"e\" : {\r\n"
              L"        \"f\" : 1\r\n"
              L"    }\r\n"
              L"}");
}

TEST(LmJsonHandle, BuildsAndReshapesTheTree) {
    Document doc;
    doc.GetMember(L"name").SetString(L"ball");
    Handle number = doc.GetMember(L"count");
    number.SetLong(-5);
    EXPECT_EQ(number.GetType(), ValueType::Long);
    EXPECT_EQ(number.AsInt64(), -5);
    Handle list = doc.GetMember(L"list");
    EXPECT_EQ(list.GetItem(-1).GetType(), ValueType::None);
    list.GetItem(3).SetString(L"four");
    EXPECT_EQ(list.GetItemCount(), 4);
    EXPECT_EQ(list.GetItem(0).GetType(), ValueType::Null);
    EXPECT_EQ(doc.ToString(), L"{\"count\":-5,\"list\":[null,null,null,\"four\"],\"name\":\"ball\"}");

    // A number member asked for a member becomes an empty object; the handle follows it.
    number.GetMember(L"inner").SetLong(1);
    EXPECT_EQ(number.GetType(), ValueType::Object);
    EXPECT_EQ(doc.GetMember(L"count").GetMember(L"inner").AsInt64(), 1);
    list.GetItem(3).GetItem(0).SetLong(9);
    EXPECT_EQ(doc.ToString(), L"{\"count\":{\"inner\":1},\"list\":[null,null,null,[9]],\"name\":\"ball\"}");

    // Roots of another type have no parent to be replaced in.
    Document numberRoot;
    ASSERT_TRUE(numberRoot.Parse(L"5"));
    EXPECT_EQ(numberRoot.GetMember(L"a").GetType(), ValueType::None);
    EXPECT_EQ(numberRoot.GetItem(0).GetType(), ValueType::None);
    numberRoot.SetString(L"x");
    EXPECT_EQ(numberRoot.ToString(), L"5");
    Document arrayRoot;
    EXPECT_EQ(arrayRoot.GetItem(1).GetType(), ValueType::Null);
    EXPECT_EQ(arrayRoot.ToString(), L"[null,null]");
    EXPECT_EQ(arrayRoot.GetMember(L"a").GetType(), ValueType::None);

    Handle none;
    EXPECT_EQ(none.GetMember(L"a").GetType(), ValueType::None);
    EXPECT_EQ(none.GetItem(0).GetType(), ValueType::None);
    none.SetString(L"x");
    none.SetLong(1);
    EXPECT_EQ(none.AsString(), nullptr);
    EXPECT_EQ(none.GetItemCount(), 0);
}

TEST(LmJsonHandle, ReplacesOnlyValuesItHolds) {
    ValueObject object;
    Value* member = object.Set(L"m", MakeValue(ValueType::Long));
    EXPECT_EQ(object.ReplaceMember(member, ValueType::Long), member);
    Value* replaced = object.ReplaceMember(member, ValueType::String);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->Type(), ValueType::String);
    EXPECT_EQ(object.Find(L"m"), replaced);

    ValueArray array;
    Value* item = array.Append(MakeValue(ValueType::Null));
    ValueObject stranger;
    EXPECT_EQ(stranger.ReplaceMember(item, ValueType::Object), nullptr);
    EXPECT_EQ(object.ReplaceMember(nullptr, ValueType::Object), nullptr);
    EXPECT_EQ(array.ReplaceItem(replaced, ValueType::Object), nullptr);
    Value* arrayItem = array.ReplaceItem(item, ValueType::Array);
    ASSERT_NE(arrayItem, nullptr);
    EXPECT_EQ(array.At(0), arrayItem);
    EXPECT_EQ(arrayItem->Parent(), &array);
}
