// The library's wire formats fed with hostile input: frames, Base64 and pipe names.
#include "common/base64.h"
#include "common/text.h"
#include "pellix/base64.h"
#include "pellix/frame.h"
#include "pellix/names.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace pellix;

namespace {

// Encodes messages into frames, damages them in chosen places and checks that the decoders refuse
// the result, then does the same kind of checks for Base64 text and pipe names. Frame and Decode
// are the two directions the frame tests share. A failed encoding is recorded here and yields an
// empty frame, which lets the test go on to its own checks.
std::vector<uint8_t> Frame(const Message& message) {
    auto bytes = EncodeMessage(message);
    EXPECT_TRUE(bytes);
    return bytes.value_or(std::vector<uint8_t>{});
}

// Works in two steps, header first. The payload size it states must match the bytes that follow
// exactly, so a frame cut by one byte is refused before its payload is read.
std::optional<Message> Decode(const std::vector<uint8_t>& frame) {
    const auto header = DecodeHeader(frame.data(), frame.size());
    if (!header || header->payloadSize != frame.size() - kHeaderSize) return std::nullopt;
    return DecodePayload(header->kind, frame.data() + kHeaderSize, header->payloadSize);
}

}  // namespace

TEST(Frame, CarriesEveryKindThroughUnchanged) {
    const Message messages[] = {
        {Kind::CallRequest, L"KSmallGlidePad", L"Navigate", 0, {1, 2, 3}},
        {Kind::CallReply, L"", L"", -101, {}},
        {Kind::Event, L"ShrinkHide_{78BE3932-8242-4fb3-9DE6-FBCF91DCC3B6}", L"", 1, {9}},
        {Kind::EventAck, L"", L"", 0, {}},
    };
    for (const Message& sent : messages) {
        const auto received = Decode(Frame(sent));
        ASSERT_TRUE(received) << int(sent.kind);
        EXPECT_EQ(received->target, sent.target);
        EXPECT_EQ(received->member, sent.member);
        EXPECT_EQ(received->value, sent.value);
        EXPECT_EQ(received->bag, sent.bag);
    }
}

TEST(Frame, RefusesMalformedAndOversizedInput) {
    const std::vector<uint8_t> good = Frame({Kind::CallRequest, L"Obj", L"Run", 0, {7, 7}});
    // Overwrites bytes in a copy, so good stays intact for the next case. The replacement must fit
    // inside the frame. The frame ends with a 4-byte bag size and the 2 bytes of the bag, which
    // puts that size at good.size() - 6.
    auto with = [&](size_t offset, std::vector<uint8_t> bytes) {
        auto frame = good;
        std::memcpy(frame.data() + offset, bytes.data(), bytes.size());
        return frame;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> frame;
    } cases[] = {
        {"wrong magic", with(0, {'X'})},
        {"unknown kind", with(4, {9, 0})},
        {"payload size above the limit", with(8, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"object name longer than the payload", with(12, {0xFF, 0xFF, 0, 0})},
        {"empty object name", with(12, {0, 0, 0, 0})},
        {"bag size past the end", with(good.size() - 6, {0xFF, 0, 0, 0})},
        {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + kHeaderSize)},
    };
    for (const auto& c : cases) EXPECT_FALSE(Decode(c.frame)) << c.what;

    auto leftover = good;
    leftover.push_back(0);
    // Goes straight to DecodePayload, because Decode would already refuse the extra byte for its
    // size.
    EXPECT_FALSE(DecodePayload(Kind::CallRequest, leftover.data() + kHeaderSize, leftover.size() - kHeaderSize));
    EXPECT_FALSE(DecodeHeader(good.data(), kHeaderSize - 1));
    // One character above the name limit, and below one byte above the payload limit: the encoder
    // refuses too, not just the decoder.
    EXPECT_FALSE(EncodeMessage({Kind::CallRequest, std::wstring(kMaxName + 1, L'a'), L"m", 0, {}}));
    EXPECT_FALSE(EncodeMessage({Kind::CallReply, L"", L"", 0, std::vector<uint8_t>(kMaxPayload + 1)}));
}

TEST(Base64, ReadsBackWhatTheEncoderWroteAndRefusesTheRest) {
    const std::vector<uint8_t> samples[] = {{}, {0}, {0, 1}, {0xFF, 0xFE, 0xFD}, {1, 0, 0, 0, 8, 0, 0, 0}};
    for (const auto& bytes : samples) {
        const std::wstring text = rz::Utf8ToWide(rz::Base64Encode(bytes.data(), bytes.size()));
        // Integer division rounds up to whole groups: 8 bytes give (8 + 2) / 3 * 4 = 12
        // characters.
        EXPECT_EQ(text.size(), (bytes.size() + 2) / 3 * 4);
        // No sample equals {42}, so a refused text cannot pass as a match, not even for the empty
        // sample.
        EXPECT_EQ(Base64Decode(text).value_or(std::vector<uint8_t>{42}), bytes) << text;
    }
    for (const wchar_t* bad : {L"TWF", L"TW=u", L"T=Fu", L"TWFu====", L"TW u", L"TWF\u00e9", L"=AAA"})
        EXPECT_FALSE(Base64Decode(bad)) << bad;
}

TEST(PipeNames, KeepEveryNameApartAndWithinLimits) {
    EXPECT_EQ(NameComponent(L"KSmallGlidePad"), L"KSmallGlidePad");
    EXPECT_NE(NameComponent(L"a\\b"), NameComponent(L"a/b"));
    EXPECT_EQ(NameComponent(L"a\\b").find(L'\\'), std::wstring::npos);
    const std::wstring longName(400, L'x');
    EXPECT_LE(NameComponent(longName).size(), 120u);
    // The names differ only in their 401st character, so simply cutting them to the limit would
    // make them collide.
    EXPECT_NE(NameComponent(longName), NameComponent(longName + L"y"));
    // The user's SID is part of the name, so two users can serve the same object without sharing a
    // pipe.
    EXPECT_NE(ObjectPipeName(L"S-1-5-21-1", L"Obj"), ObjectPipeName(L"S-1-5-21-2", L"Obj"));
}
