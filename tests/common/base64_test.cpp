#include "common/base64.h"

#include <gtest/gtest.h>

TEST(Base64, EncodesWithPadding) {
    const struct {
        std::string bytes;
        const char* text;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xFF\xFE\x00\x3E\x3F", 5), "//4APj8="},
    };
    for (const auto& c : cases) EXPECT_EQ(rz::Base64Encode(c.bytes.data(), c.bytes.size()), c.text) << c.text;
    EXPECT_EQ(rz::Base64Encode(nullptr, 4), "");
}
