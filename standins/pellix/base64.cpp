#include "pellix/base64.h"

namespace pellix {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Digit(wchar_t c) {
    if (c >= L'A' && c <= L'Z') return c - L'A';
    if (c >= L'a' && c <= L'z') return c - L'a' + 26;
    if (c >= L'0' && c <= L'9') return c - L'0' + 52;
    if (c == L'+') return 62;
    if (c == L'/') return 63;
    return -1;
}

}  // namespace

std::wstring Base64Encode(const uint8_t* data, size_t size) {
    std::wstring out;
    if (!data) return out;
    out.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        const uint32_t b0 = data[i], b1 = i + 1 < size ? data[i + 1] : 0, b2 = i + 2 < size ? data[i + 2] : 0;
        const uint32_t group = (b0 << 16) | (b1 << 8) | b2;
        out += wchar_t(kAlphabet[(group >> 18) & 63]);
        out += wchar_t(kAlphabet[(group >> 12) & 63]);
        out += i + 1 < size ? wchar_t(kAlphabet[(group >> 6) & 63]) : L'=';
        out += i + 2 < size ? wchar_t(kAlphabet[group & 63]) : L'=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::wstring_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int d[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const wchar_t c = text[i + k];
            if (c == L'=' && last && k >= 2) {
                d[k] = 0;
                ++padding;
                continue;
            }
            if (padding > 0) return std::nullopt;
            d[k] = Digit(c);
            if (d[k] < 0) return std::nullopt;
        }
        const uint32_t group = (uint32_t(d[0]) << 18) | (uint32_t(d[1]) << 12) | (uint32_t(d[2]) << 6) | uint32_t(d[3]);
        out.push_back(uint8_t(group >> 16));
        if (padding < 2) out.push_back(uint8_t(group >> 8));
        if (padding < 1) out.push_back(uint8_t(group));
    }
    return out;
}

}  // namespace pellix
