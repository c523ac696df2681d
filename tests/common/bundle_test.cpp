#include "common/bundle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace rz;

namespace {

using Bytes = std::vector<uint8_t>;

void Append16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Append32(Bytes& out, uint32_t v) {
    Append16(out, v & 0xFFFF);
    Append16(out, v >> 16);
}

uint16_t SignedByteSum(const uint8_t* data, size_t size) {
    uint16_t sum = 0;
    for (size_t i = 0; i < size; ++i) sum = uint16_t(sum + int8_t(data[i]));
    return sum;
}

// A bundle form around `payload` with a correct header.
Bytes Form(const Bytes& payload) {
    Bytes out;
    Append16(out, 1);
    Append16(out, SignedByteSum(payload.data(), payload.size()));
    Append32(out, uint32_t(payload.size() + 8));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// One item; the lengths may be forged to claim more than is there.
Bytes Item(uint16_t type, const std::wstring& key, const Bytes& value, std::optional<uint32_t> keyLength = {},
           std::optional<uint32_t> valueLength = {}) {
    Bytes out;
    Append16(out, type);
    Append16(out, keyLength.value_or(uint32_t(key.size())));
    Append32(out, valueLength.value_or(uint32_t(value.size())));
    for (wchar_t c : key) Append16(out, c);
    out.insert(out.end(), value.begin(), value.end());
    return out;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes Int32Value(int32_t v) {
    Bytes out;
    Append32(out, uint32_t(v));
    return out;
}

// A bundle nested `levels` deep, each level holding one item of `type` (bundle or list) under the
// empty key, built directly so that it can go deeper than any bundle in memory.
Bytes NestedForm(uint16_t type, int levels) {
    const size_t size = 16 * size_t(levels) + 8;
    Bytes form(size, 0);
    for (int i = 0; i <= levels; ++i) {
        const size_t at = 16 * size_t(i);
        const uint32_t total = uint32_t(size - at);
        form[at] = 1;
        std::memcpy(&form[at + 4], &total, 4);
        if (i < levels) {
            form[at + 8] = uint8_t(type);
            const uint32_t value = total - 16;
            std::memcpy(&form[at + 12], &value, 4);
        }
    }
    uint16_t rest = 0;  // the sum of the bytes from the next level on
    for (int i = levels; i >= 0; --i) {
        const size_t at = 16 * size_t(i);
        const uint16_t sum = i < levels ? uint16_t(rest + SignedByteSum(&form[at + 8], 8)) : 0;
        std::memcpy(&form[at + 2], &sum, 2);
        rest = uint16_t(sum + SignedByteSum(&form[at], 8));
    }
    return form;
}

Bytes Serialized(KBundle& bundle) {
    uint32_t size = 0;
    const uint8_t* data = bundle.Serialize(&size);
    return Bytes(data, data + size);
}

bool Read(KBundle& bundle, const Bytes& form, bool clearFirst = true) {
    return bundle.Deserialize(form.data(), uint32_t(form.size()), clearFirst);
}

}  // namespace

TEST(BundleForm, WritesTheSameBytesOnBothTargets) {
    KBundle single;
    single.PutInt(L"a", 5);
    EXPECT_EQ(Serialized(single), (Bytes{0x01, 0x00, 0x6C, 0x00, 0x16, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01,
                                         0x00, 0x04, 0x00, 0x00, 0x00, 0x61, 0x00, 0x05, 0x00, 0x00, 0x00}));
    KBundle empty;
    EXPECT_EQ(Serialized(empty), (Bytes{0x01, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00}));

    // Every type but the pointer, put out of key order; "B" sorts before "a".
    KBundle bundle, element;
    const uint8_t binary[] = {0xFF, 0x80};
    bundle.PutBinary(L"y", binary, 2);
    bundle.PutBundle(L"s", nullptr);
    bundle.PutBundle(L"n", &empty);
    element.PutInt(L"x", 1);
    bundle.AddListItem(L"l", &element);
    bundle.AddListItem(L"l", &empty);
    bundle.PutInt64(L"i", 0x0102030405060708);
    bundle.PutDouble(L"d", 1.5);
    bundle.PutInt(L"a", -2);
    bundle.PutString(L"B", L"hi");
    const Bytes expected = {
        0x01, 0x00, 0x72, 0x05, 0x98, 0x00, 0x00, 0x00, 0x05, 0x00, 0x01, 0x00, 0x04, 0x00, 0x00, 0x00, 0x42,
        0x00, 0x68, 0x00, 0x69, 0x00, 0x01, 0x00, 0x01, 0x00, 0x04, 0x00, 0x00, 0x00, 0x61, 0x00, 0xFE, 0xFF,
        0xFF, 0xFF, 0x03, 0x00, 0x01, 0x00, 0x08, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0xF8, 0x3F, 0x02, 0x00, 0x01, 0x00, 0x08, 0x00, 0x00, 0x00, 0x69, 0x00, 0x08, 0x07, 0x06, 0x05,
        0x04, 0x03, 0x02, 0x01, 0x08, 0x00, 0x01, 0x00, 0x1E, 0x00, 0x00, 0x00, 0x6C, 0x00, 0x01, 0x00, 0x7F,
        0x00, 0x16, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x04, 0x00, 0x00, 0x00, 0x78, 0x00, 0x01, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x07, 0x00, 0x01, 0x00, 0x08, 0x00, 0x00,
        0x00, 0x6E, 0x00, 0x01, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x07, 0x00, 0x01, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x73, 0x00, 0x06, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x79, 0x00, 0xFF, 0x80,
    };
    EXPECT_EQ(Serialized(bundle), expected);

    // A pointer is the one value whose width is the target's.
    KBundle pointer;
    int target = 0;
    pointer.PutPtr(L"p", &target);
    const Bytes form = Serialized(pointer);
    ASSERT_EQ(form.size(), 18 + sizeof(void*));
    EXPECT_EQ(form[12], sizeof(void*));
    void* stored = nullptr;
    std::memcpy(&stored, &form[18], sizeof(void*));
    EXPECT_EQ(stored, &target);
}

TEST(BundleForm, ReadsBackEveryTypeAndCopies) {
    KBundle source, nested, element;
    int target = 0;
    const uint8_t binary[] = {0, 1, 2, 0xFF};
    source.PutInt(L"int", -7);
    source.PutInt64(L"int64", -(int64_t(1) << 40));
    source.PutDouble(L"double", -0.25);
    source.PutPtr(L"ptr", &target);
    source.PutString(L"text", L"北京 weather");
    source.PutString(L"none", nullptr);
    source.PutBinary(L"bytes", binary, sizeof binary);
    source.PutBinary(L"nobytes", nullptr, 0);
    nested.PutString(L"inner", L"x");
    source.PutBundle(L"bundle", &nested);
    source.PutBundle(L"slot", nullptr);
    element.PutInt(L"n", 1);
    source.AddListItem(L"list", &element);
    element.PutInt(L"n", 2);
    source.AddListItem(L"list", &element);
    source.PutList(L"emptylist", nullptr, 0);

    KBundle read, copied;
    ASSERT_TRUE(Read(read, Serialized(source)));
    source.CopyTo(&copied);
    for (KBundle* b : {&read, &copied}) {
        EXPECT_EQ(b->GetInt(L"int", 0), -7);
        EXPECT_EQ(b->GetInt64(L"int64", 0), -(int64_t(1) << 40));
        EXPECT_EQ(b->GetDouble(L"double", 0), -0.25);
        EXPECT_EQ(b->GetPtr(L"ptr"), &target);
        EXPECT_STREQ(b->GetString(L"text", nullptr), L"北京 weather");
        EXPECT_STREQ(b->GetString(L"none", nullptr), L"");
        uint32_t size = 99;
        const uint8_t* bytes = b->GetBinary(L"bytes", &size);
        ASSERT_EQ(size, sizeof binary);
        EXPECT_EQ(Bytes(bytes, bytes + size), Bytes(binary, binary + sizeof binary));
        EXPECT_NE(b->GetBinary(L"nobytes", &size), nullptr);
        EXPECT_EQ(size, 0u);
        ASSERT_NE(b->GetBundle(L"bundle"), nullptr);
        EXPECT_STREQ(b->GetBundle(L"bundle")->GetString(L"inner", nullptr), L"x");
        // A slot without a bundle survives the copy, and so do the keys after it.
        EXPECT_TRUE(b->HasKey(L"slot"));
        EXPECT_EQ(b->GetBundle(L"slot"), nullptr);
        uint32_t count = 99;
        IBundle** list = b->GetList(L"list", &count);
        ASSERT_EQ(count, 2u);
        EXPECT_EQ(list[0]->GetInt(L"n", 0), 1);
        EXPECT_EQ(list[1]->GetInt(L"n", 0), 2);
        EXPECT_EQ(b->GetList(L"emptylist", &count), nullptr);
        EXPECT_EQ(count, 0u);
        EXPECT_TRUE(b->HasKey(L"emptylist"));
        EXPECT_EQ(Serialized(*b), Serialized(source));
    }
}

TEST(Bundle, GettersFallBackForMissingKeysAndOtherTypes) {
    KBundle bundle;
    bundle.PutInt(L"k", 3);
    bundle.PutString(L"k", L"text");
    EXPECT_EQ(bundle.GetInt(L"k", -1), -1);
    EXPECT_STREQ(bundle.GetString(L"k", nullptr), L"text");
    const wchar_t* fallback = L"default";
    EXPECT_EQ(bundle.GetString(L"missing", fallback), fallback);
    EXPECT_EQ(bundle.GetInt64(L"k", 9), 9);
    EXPECT_EQ(bundle.GetDouble(L"k", 2.5), 2.5);
    EXPECT_EQ(bundle.GetPtr(L"k"), nullptr);
    EXPECT_EQ(bundle.GetBundle(L"k"), nullptr);
    EXPECT_EQ(bundle.GetListItem(L"k", 0), nullptr);
    uint32_t count = 77;
    EXPECT_EQ(bundle.GetBinary(L"k", &count), nullptr);
    EXPECT_EQ(bundle.GetList(L"k", &count), nullptr);
    EXPECT_EQ(count, 77u);
    EXPECT_FALSE(bundle.RemoveListItemAt(L"k", 0));

    bundle.Remove(L"k");
    bundle.Remove(L"k");
    EXPECT_FALSE(bundle.HasKey(L"k"));
    bundle.PutInt(L"a", 1);
    bundle.Clear();
    EXPECT_FALSE(bundle.HasKey(L"a"));
    EXPECT_FALSE(bundle.PutInt(std::wstring(0x10000, L'k').c_str(), 1));
    EXPECT_TRUE(bundle.PutInt(std::wstring(0xFFFF, L'k').c_str(), 1));
}

TEST(Bundle, PutsAValueReadFromTheKeyItReplaces) {
    KBundle bundle;
    const std::wstring text(300, L'w');
    bundle.PutString(L"k", text.c_str());
    bundle.PutString(L"k", bundle.GetString(L"k", nullptr));
    EXPECT_EQ(bundle.GetString(L"k", nullptr), text);

    const uint8_t bytes[64] = {1, 2, 3};
    uint32_t size = 0;
    bundle.PutBinary(L"b", bytes, sizeof bytes);
    const uint8_t* held = bundle.GetBinary(L"b", &size);
    bundle.PutBinary(L"b", held, size);
    held = bundle.GetBinary(L"b", &size);
    EXPECT_EQ(Bytes(held, held + size), Bytes(bytes, bytes + sizeof bytes));

    // A bundle read from one of its own values, clearing first.
    KBundle inner;
    inner.PutString(L"name", text.c_str());
    uint32_t formSize = 0;
    const uint8_t* form = inner.Serialize(&formSize);
    bundle.PutBinary(L"form", form, formSize);
    held = bundle.GetBinary(L"form", &size);
    ASSERT_TRUE(bundle.Deserialize(held, size, true));
    EXPECT_EQ(bundle.GetString(L"name", nullptr), text);
    EXPECT_FALSE(bundle.HasKey(L"form"));
}

TEST(Bundle, PutBundleKeepsItsOwnNestedBundle) {
    KBundle bundle, nested;
    nested.PutInt(L"v", 1);
    EXPECT_FALSE(bundle.PutBundle(L"self", &bundle));
    EXPECT_FALSE(bundle.HasKey(L"self"));
    ASSERT_TRUE(bundle.PutBundle(L"n", &nested));
    IBundle* held = bundle.GetBundle(L"n");
    ASSERT_NE(held, &nested);
    held->PutInt(L"w", 2);
    EXPECT_TRUE(bundle.PutBundle(L"n", held));
    EXPECT_EQ(bundle.GetBundle(L"n"), held);
    EXPECT_EQ(held->GetInt(L"w", 0), 2);
    // A bundle nested in the item it replaces is copied before the item goes.
    held->PutBundle(L"deeper", &nested);
    ASSERT_TRUE(bundle.PutBundle(L"n", held->GetBundle(L"deeper")));
    EXPECT_EQ(bundle.GetBundle(L"n")->GetInt(L"v", 0), 1);
    EXPECT_FALSE(bundle.GetBundle(L"n")->HasKey(L"w"));
}

TEST(Bundle, ListsKeepTheirElementsByIdentity) {
    KBundle bundle, item;
    for (int i = 0; i < 4; ++i) {
        item.PutInt(L"i", i);
        ASSERT_TRUE(bundle.AddListItem(L"list", &item));
    }
    uint32_t count = 0;
    IBundle** list = bundle.GetList(L"list", &count);
    ASSERT_EQ(count, 4u);
    IBundle* e[] = {list[0], list[1], list[2], list[3]};

    // Reordered and shortened from its own array: the same objects, e[1] destroyed. e[2] named
    // twice is kept once and copied once; `item` is copied.
    IBundle* order[] = {e[3], e[2], e[0], e[2], &item};
    ASSERT_TRUE(bundle.PutList(L"list", order, 5));
    list = bundle.GetList(L"list", &count);
    ASSERT_EQ(count, 5u);
    EXPECT_EQ(list[0], e[3]);
    EXPECT_EQ(list[1], e[2]);
    EXPECT_EQ(list[2], e[0]);
    EXPECT_NE(list[3], e[2]);
    EXPECT_EQ(list[3]->GetInt(L"i", -1), 2);
    EXPECT_NE(list[4], &item);
    EXPECT_EQ(list[4]->GetInt(L"i", -1), 3);

    EXPECT_TRUE(bundle.RemoveListItem(L"list", e[2]));
    EXPECT_FALSE(bundle.RemoveListItem(L"list", e[2]));
    EXPECT_FALSE(bundle.RemoveListItem(L"list", &item));
    EXPECT_TRUE(bundle.RemoveListItemAt(L"list", 0));
    EXPECT_FALSE(bundle.RemoveListItemAt(L"list", 3));
    EXPECT_EQ(bundle.GetListItem(L"list", 0), e[0]);
    EXPECT_EQ(bundle.GetListItem(L"list", 2)->GetInt(L"i", -1), 3);
    EXPECT_EQ(bundle.GetListItem(L"list", 3), nullptr);

    // A list replaces a value of another type, and a new list holds copies.
    bundle.PutInt(L"other", 1);
    IBundle* fresh[] = {&item, nullptr};
    ASSERT_TRUE(bundle.PutList(L"other", fresh, 2));
    EXPECT_EQ(bundle.GetInt(L"other", -1), -1);
    ASSERT_NE(bundle.GetListItem(L"other", 1), nullptr);
    EXPECT_EQ(bundle.GetListItem(L"other", 0)->GetInt(L"i", -1), 3);
    bundle.PutString(L"text", L"x");
    ASSERT_TRUE(bundle.AddListItem(L"text", &item));
    EXPECT_EQ(bundle.GetList(L"text", &count)[0]->GetInt(L"i", -1), 3);
    EXPECT_EQ(count, 1u);
}

TEST(BundleForm, ReadingIntoAFilledBundleStopsAtAKeyItHolds) {
    KBundle source, target;
    source.PutInt(L"a", 1);
    source.PutInt(L"b", 2);
    source.PutInt(L"c", 3);
    target.PutString(L"b", L"mine");
    EXPECT_FALSE(Read(target, Serialized(source), false));
    EXPECT_EQ(target.GetInt(L"a", 0), 1);
    EXPECT_STREQ(target.GetString(L"b", nullptr), L"mine");
    EXPECT_FALSE(target.HasKey(L"c"));

    source.CopyTo(nullptr);
    source.CopyTo(&source);
    EXPECT_EQ(source.GetInt(L"c", 0), 3);
}

TEST(BundleForm, RefusesDamagedData) {
    const Bytes intA = Item(1, L"a", Int32Value(5));
    Bytes badVersion = Form(intA);
    badVersion[0] = 2;
    Bytes badChecksum = Form(intA);
    badChecksum[2] ^= 1;
    Bytes totalBelowHeader = Form({});
    totalBelowHeader[4] = 7;
    Bytes totalBeyondData = Form(intA);
    totalBeyondData[4] += 1;
    Bytes innerBadChecksum = Form(intA);
    innerBadChecksum[2] ^= 1;
    Bytes truncated = Form(intA);
    truncated.pop_back();
    const Bytes pointerSized(sizeof(void*) + 1, 0);

    const struct {
        const char* what;
        Bytes data;
    } cases[] = {
        {"no bytes", {}},
        {"shorter than a header", Bytes{1, 0, 0, 0, 8, 0, 0}},
        {"truncated", truncated},
        {"version 2", badVersion},
        {"wrong checksum", badChecksum},
        {"total size below 8", totalBelowHeader},
        {"total size beyond the data", totalBeyondData},
        {"truncated item header", Form(Bytes{1, 0, 1, 0})},
        {"key beyond the end", Form(Item(1, L"a", {}, 200, 0))},
        {"value beyond the end", Form(Item(1, L"a", Int32Value(5), 1, 5))},
        {"huge value length", Form(Item(6, L"a", {1, 2}, 1, 0xFFFFFFFF))},
        {"huge key length", Form(Item(6, L"a", {}, 0xFFFF, 0))},
        {"type 0", Form(Item(0, L"a", {}))},
        {"type 9", Form(Item(9, L"a", {}))},
        {"int of 3 bytes", Form(Item(1, L"a", {1, 2, 3}))},
        {"int64 of 4 bytes", Form(Item(2, L"a", Int32Value(1)))},
        {"double of 9 bytes", Form(Item(3, L"a", Bytes(9, 0)))},
        {"pointer of the wrong width", Form(Item(4, L"a", pointerSized))},
        {"repeated key", Form(intA + intA)},
        {"nested bundle shorter than a header", Form(Item(7, L"n", {1, 0, 0, 0}))},
        {"nested bundle with a wrong checksum", Form(Item(7, L"n", innerBadChecksum))},
        {"list with bytes after its last bundle", Form(Item(8, L"l", Form(intA) + Bytes{1, 0, 0}))},
        {"list with a damaged bundle", Form(Item(8, L"l", Form(intA) + innerBadChecksum))},
    };
    for (const auto& c : cases) {
        KBundle bundle;
        bundle.PutInt(L"old", 1);
        EXPECT_FALSE(Read(bundle, c.data)) << c.what;
        EXPECT_FALSE(bundle.HasKey(L"old")) << c.what;
    }
    KBundle bundle;
    EXPECT_FALSE(bundle.Deserialize(nullptr, 100, true));
    // A damaged list is left empty; what came before it stays.
    EXPECT_FALSE(Read(bundle, Form(intA + Item(8, L"l", Form(intA) + innerBadChecksum))));
    EXPECT_EQ(bundle.GetInt(L"a", 0), 5);
    EXPECT_FALSE(bundle.HasKey(L"l"));
}

TEST(BundleForm, AcceptsWhatTheFormAllows) {
    KBundle bundle;
    // Bytes beyond the total size are not looked at.
    ASSERT_TRUE(Read(bundle, Form(Item(1, L"a", Int32Value(5))) + Bytes{0xEE, 0xEE}));
    EXPECT_EQ(bundle.GetInt(L"a", 0), 5);
    // An odd last byte of a string is dropped.
    ASSERT_TRUE(Read(bundle, Form(Item(5, L"s", {'h', 0, 'i', 0, 'x'}))));
    EXPECT_STREQ(bundle.GetString(L"s", nullptr), L"hi");
    // A list of two empty bundles, an empty list and a slot without a bundle.
    ASSERT_TRUE(Read(bundle, Form(Item(8, L"l", Form({}) + Form({})) + Item(8, L"m", {}) + Item(7, L"n", {}))));
    uint32_t count = 0;
    EXPECT_NE(bundle.GetList(L"l", &count), nullptr);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(bundle.GetList(L"m", &count), nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(bundle.HasKey(L"n"));
}

TEST(BundleForm, RefusesNestingDeeperThanItsLimit) {
    const struct {
        uint16_t type;
        int levels;
        bool accepted;
    } cases[] = {
        {KBundle::kTypeBundle, KBundle::kMaxNesting, true},
        {KBundle::kTypeBundle, KBundle::kMaxNesting + 1, false},
        {KBundle::kTypeList, KBundle::kMaxNesting, true},
        {KBundle::kTypeList, KBundle::kMaxNesting + 1, false},
        {KBundle::kTypeBundle, 100000, false},
        {KBundle::kTypeList, 100000, false},
    };
    for (const auto& c : cases) {
        KBundle bundle;
        const Bytes form = NestedForm(c.type, c.levels);
        EXPECT_EQ(Read(bundle, form), c.accepted) << c.type << " " << c.levels;
        if (c.accepted) {
            EXPECT_EQ(Serialized(bundle), form);
        }
    }
}
