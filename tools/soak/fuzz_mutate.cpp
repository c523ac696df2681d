/*
 * Turns valid samples into damaged inputs, one per call. MakeInput seeds a generator of its own,
 * copies a sample and lets randomly chosen helpers change that copy in place. The helpers draw
 * from the same generator and keep no state besides it and the string, so one draw added, removed
 * or moved changes what the later damages do for the same seed and index.
 */
#include "fuzz_mutate.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <random>

namespace soak {
namespace {

using Rng = std::mt19937_64;

// The SplitMix64 step. It is reversible, so two different values never mix to the same result,
// while neighbouring ones end up far apart.
uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// 64-bit FNV-1a, written out because std::hash may differ between libraries. The unsigned char
// keeps bytes above 0x7F from being sign-extended.
uint64_t NameHash(std::string_view name) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : name) h = (h ^ c) * 0x100000001B3ull;
    return h;
}

// A number from 0 to n - 1. For n = 0 it gives 0 without drawing, so callers that index must rule
// out an empty string first.
size_t Below(Rng& rng, size_t n) { return n ? size_t(rng() % n) : 0; }

void FlipBits(Rng& rng, std::string& s) {
    if (s.empty()) return;
    const size_t flips = 1 + Below(rng, 8);
    // The same bit can be hit twice and flip back, so the string may come out unchanged.
    for (size_t i = 0; i < flips; ++i) s[Below(rng, s.size())] ^= char(1u << Below(rng, 8));
}

// Values that sit at the edges of sizes and counts.
void SetEdgeValue(Rng& rng, std::string& s) {
    static constexpr std::array<uint32_t, 12> kEdges = {0,      1,      0x7F,       0x80,       0xFF,       0x7FFF,
                                                        0x8000, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
    if (s.empty()) return;
    uint32_t value = kEdges[Below(rng, kEdges.size())];
    // One time in four the value lies next to the input's own length: for 100 bytes it is 99, 100
    // or 101.
    if (Below(rng, 4) == 0) value = uint32_t(s.size() + Below(rng, 3)) - 1;
    const size_t width = std::array<size_t, 3>{1, 2, 4}[Below(rng, 3)];
    const size_t at = Below(rng, s.size());
    // Overwrites low byte first and stops at the end, so the length stays: 0x7FFF at width 2
    // writes FF 7F, at width 1 just FF.
    for (size_t i = 0; i < width && at + i < s.size(); ++i) s[at + i] = char(value >> (8 * i));
}

void Truncate(Rng& rng, std::string& s) { s.resize(Below(rng, s.size() + 1)); }

void Splice(Rng& rng, std::string& s, const std::vector<std::string>& samples) {
    const std::string& other = samples[Below(rng, samples.size())];
    s = s.substr(0, Below(rng, s.size() + 1)) + other.substr(Below(rng, other.size() + 1));
}

void RepeatBlock(Rng& rng, std::string& s) {
    if (s.empty()) return;
    const size_t at = Below(rng, s.size());
    const size_t length = 1 + Below(rng, std::min<size_t>(64, s.size() - at));
    // 2 to 65 copies, or one time in four up to 20001. They go in front of the original block,
    // which stays.
    const size_t times = 2 + Below(rng, Below(rng, 4) == 0 ? 20000 : 64);
    const std::string block = s.substr(at, length);
    std::string repeated;
    repeated.reserve(block.size() * times);
    for (size_t i = 0; i < times; ++i) repeated += block;
    s.insert(at, repeated);
}

void HugeNumber(Rng& rng, std::string& s) {
    static constexpr std::array<const char*, 10> kNumbers = {"99999999999999999999999999",
                                                             "-9223372036854775809",
                                                             "9223372036854775808",
                                                             "4294967296",
                                                             "2147483648",
                                                             "-2147483649",
                                                             "-0",
                                                             "1e999999",
                                                             "0x7FFFFFFFFFFFFFFF",
                                                             "00000000000000000000000000000000000001"};
    const std::string number = kNumbers[Below(rng, kNumbers.size())];
    // Prefer to replace a run of digits, where the reader expects a number.
    std::vector<size_t> digits;
    // Notes just the first digit of each run: "a12b345" gives positions 1 and 4.
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] >= '0' && s[i] <= '9' && (i == 0 || s[i - 1] < '0' || s[i - 1] > '9')) digits.push_back(i);
    if (digits.empty()) {
        s.insert(Below(rng, s.size() + 1), number);
        return;
    }
    const size_t at = digits[Below(rng, digits.size())];
    size_t end = at;
    while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
    s.replace(at, end - at, number);
}

void DeepNesting(Rng& rng, std::string& s, const FormatHints& hints) {
    if (hints.openers.empty()) {
        RepeatBlock(rng, s);
        return;
    }
    const std::string& opener = hints.openers[Below(rng, hints.openers.size())];
    // 200 to 5199 openers, with no closers added.
    const size_t times = 200 + Below(rng, 5000);
    std::string nest;
    nest.reserve(opener.size() * times);
    for (size_t i = 0; i < times; ++i) nest += opener;
    s.insert(Below(rng, s.size() + 1), nest);
}

void EraseRange(Rng& rng, std::string& s) {
    if (s.empty()) return;
    const size_t at = Below(rng, s.size());
    s.erase(at, 1 + Below(rng, std::min<size_t>(256, s.size() - at)));
}

void InsertBytes(Rng& rng, std::string& s) {
    std::string bytes(1 + Below(rng, 16), '\0');
    for (char& c : bytes) c = char(rng());
    s.insert(Below(rng, s.size() + 1), bytes);
}

}  // namespace

std::string MakeInput(uint64_t seed, std::string_view reader, uint64_t index, const std::vector<std::string>& samples,
                      const FormatHints& hints) {
    if (samples.empty()) return {};
    // Seed and index are mixed apart, since a plain xor would make seed 1, index 2 the same as
    // seed 2, index 1.
    Rng rng(Mix(Mix(seed) ^ NameHash(reader)) ^ Mix(index));
    std::string s = samples[Below(rng, samples.size())];
    if (Below(rng, 32) == 0) return s;
    // Five times in eight there is one damage; two, three and four come up once in eight each.
    const size_t damages = 1 + (Below(rng, 2) ? 0 : Below(rng, 4));
    for (size_t i = 0; i < damages; ++i) {
        switch (Below(rng, 10)) {
            case 0:
            case 1:
                FlipBits(rng, s);
                break;
            case 2:
            case 3:
                SetEdgeValue(rng, s);
                break;
            case 4:
                Truncate(rng, s);
                break;
            case 5:
                Splice(rng, s, samples);
                break;
            case 6:
                RepeatBlock(rng, s);
                break;
            case 7:
                HugeNumber(rng, s);
                break;
            case 8:
                DeepNesting(rng, s, hints);
                break;
            default:
                if (Below(rng, 2))
                    EraseRange(rng, s);
                else
                    InsertBytes(rng, s);
                break;
        }
        // Cut after each damage, so that the next one starts from a bounded string.
        if (s.size() > kMaxInputBytes) s.resize(kMaxInputBytes);
    }
    return s;
}

}  // namespace soak
