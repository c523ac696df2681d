// What the start-up trash warning tip shows: one of the variants of its text file, chosen by an
// A/B group, or its built-in texts; and the cleaner's command line from the requester's format.
// Nothing here touches a window or a file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KIniWrapEx;

struct StartupTrashTipText {
    std::wstring animImage;
    std::wstring preDescription;
    std::wstring sizeText;
    std::wstring sufixDescription;
    std::wstring buttonText;
};

// The test type of the built-in texts.
inline constexpr int kStartupTrashBuiltInTest = 404;
// Neither fixed nor drawn yet.
inline constexpr int kStartupTrashNoTest = -1;

[[nodiscard]] StartupTrashTipText BuiltInStartupTrashText();
// Sections "data0", "data1", ... of the text file, in order, up to the first number missing.
[[nodiscard]] std::vector<StartupTrashTipText> ReadStartupTrashTexts(const KIniWrapEx& ini);

struct StartupTrashTestChoice {
    int testType = kStartupTrashNoTest;
    // A group was drawn now and is to be kept, so that every later show is the same.
    bool store = false;
};
// The text file's fixed test unless it is -1; else the stored A/B group; else, when there are
// variants, `random` modulo their number.
[[nodiscard]] StartupTrashTestChoice ChooseStartupTrashTest(int fixedTest, int storedGroup, size_t variants,
                                                            unsigned random);
// The texts of that test when it names a variant with a known picture and a button; otherwise
// the built-in texts, and `testType` becomes kStartupTrashBuiltInTest.
[[nodiscard]] StartupTrashTipText ShownStartupTrashText(const std::vector<StartupTrashTipText>& variants,
                                                        int& testType);

// The cleaner's command line: the requester's format with its first "%d" replaced by `number` and
// "%%" by "%". Nothing else in it is interpreted: the format comes from another process.
[[nodiscard]] std::wstring FormatCleanCommand(std::wstring_view format, int number);
