/*
 * Turns coordinates into short fixed-form number text and maps ball style names to numbers.
 * FastWaveFormat runs each coordinate through FormatTenths, which gets a whole number of tenths
 * from TenthsOf and its digits from IntToDecimalText, then places the decimal point in the text.
 * BallStyleNameToId swaps the default name for a concrete one where the option gives one, then
 * searches the style table. No state is kept between calls.
 */
#include "glidepad/ball_functions.h"

#include "common/glidepad_settings.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace rz {

namespace {

constexpr wchar_t kDefaultSkinName[] = L"default";

constexpr int kUnknownBallStyle = 15;

struct BallStyle {
    const wchar_t* name;
    int id;
};
constexpr BallStyle kBallStyles[] = {
    {L"netball", 5}, {L"singleball", 6}, {L"weatherball", 7}, {L"jijian", 8},          {L"tianshizhiyi", 9},
    {L"zubrik", 10}, {L"denglong", 11},  {L"newyear", 12},    {L"kongqizhiliang", 13}, {L"olympic", 14},
};

// Truncates toward zero. The product is stored as a float first: the i686 build could otherwise
// keep it in extended precision, where 2.3 times 10 lies just below 23.
int TenthsOf(float value) {
    volatile float product = value * 10.0f;
    const float tenths = product;
    if (std::isnan(tenths)) return 0;
    // 2147483520 is the largest float below 2^31. With NaN and both ends dealt with first, the
    // cast below only sees values that fit an int; converting any other would be undefined.
    if (tenths >= 2147483520.0f) return INT_MAX;
    if (tenths <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(tenths);
}

}  // namespace

std::wstring IntToDecimalText(int value) {
    // Room for the ten digits of the largest 32-bit magnitude. They are gathered lowest first and
    // copied out in reverse; the sign goes straight into the text.
    wchar_t digits[12];
    int count = 0;
    // Through 64 bits, so that the most negative value has a magnitude too.
    uint64_t magnitude = value < 0 ? uint64_t(-int64_t(value)) : uint64_t(value);
    do {
        digits[count++] = wchar_t(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    std::wstring text;
    text.reserve(count + 1);
    if (value < 0) text.push_back(L'-');
    while (count > 0) text.push_back(digits[--count]);
    return text;
}

std::wstring FormatTenths(float value) {
    const int tenths = TenthsOf(value);
    std::wstring text = IntToDecimalText(tenths);
    if (tenths == 0) return text + L' ';
    // Only positive single digits get the extra zero: 5 becomes "0.5 ". A tenths value of -5 goes
    // on to the insert, which puts the point before the last digit.
    if (tenths > 0 && tenths < 10) return L"0." + text + L' ';
    text.insert(text.size() - 1, 1, L'.');
    return text + L' ';
}

std::wstring FastWaveFormat(float x1, float y1, float x2, float y2) {
    std::wstring text = L"S";
    text.reserve(48);
    for (const float value : {x1, y1, x2, y2}) text += FormatTenths(value);
    return text;
}

int BallStyleNameToId(const std::wstring& styleName, int ballShowOption) {
    std::wstring name = styleName;
    // With an option other than these three the name stays "default", which the table lacks, so
    // the result is kUnknownBallStyle.
    if (name == kDefaultSkinName) {
        if (ballShowOption == kBallShowNet)
            name = L"netball";
        else if (ballShowOption == kBallShowWeather)
            name = L"weatherball";
        else if (ballShowOption == kBallShowSingle)
            name = L"singleball";
    }
    for (const BallStyle& style : kBallStyles) {
        if (name == style.name) return style.id;
    }
    return kUnknownBallStyle;
}

int BallStyleNameToId(const std::wstring& styleName) { return BallStyleNameToId(styleName, GetBallShowOption()); }

bool IsDefaultSkinName(const std::wstring& skinName) { return skinName == kDefaultSkinName; }

std::wstring MakeDefaultNameA() { return kDefaultSkinName; }

}  // namespace rz
