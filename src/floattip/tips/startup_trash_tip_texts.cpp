/*
 * Loads the tip's text variants, settles which one applies and falls back to the built-in texts
 * when that one cannot be shown. A test type is an index into the vector from
 * ReadStartupTrashTexts, so that vector's size is the variant count ChooseStartupTrashTest needs,
 * and ShownStartupTrashText checks the index again before using it. FormatCleanCommand is
 * independent of the rest.
 */
#include "floattip/tips/startup_trash_tip_texts.h"

#include "common/ini/ini_wrap_ex.h"
#include "common/text.h"

namespace {

constexpr wchar_t kVacuumCleaner[] = L"startup_trash_vacuum_cleaner.png";
constexpr wchar_t kRedWarning[] = L"startup_trash_red_warning.png";

}  // namespace

StartupTrashTipText BuiltInStartupTrashText() { return {kVacuumCleaner, L"加速电脑，可清垃圾", L"", L"", L"立即清理"}; }

std::vector<StartupTrashTipText> ReadStartupTrashTexts(const KIniWrapEx& ini) {
    std::vector<StartupTrashTipText> texts;
    // Stopping at the first gap keeps each index equal to its section number: data0, data1 and
    // data3 give two variants.
    for (unsigned index = 0;; ++index) {
        const std::wstring section = rz::Format(L"data%u", index);
        rz::ini::KeyMap keys;
        if (!ini.GetSection(section, keys)) break;
        const auto value = [&](const wchar_t* key) { return std::wstring(ini.GetString(section, key, L"")); };
        texts.push_back({value(L"animimgfn"), value(L"predescrip"), L"", value(L"sufixdescrip"), value(L"btntext")});
    }
    return texts;
}

StartupTrashTestChoice ChooseStartupTrashTest(int fixedTest, int storedGroup, size_t variants, unsigned random) {
    // A fixed test is returned without a range check; ShownStartupTrashText deals with one that
    // names no variant.
    if (fixedTest != kStartupTrashNoTest) return {fixedTest, false};
    if (storedGroup != kStartupTrashNoTest || variants == 0) return {storedGroup, false};
    // The variant count is not 0 here, so the modulo is defined. A random value of 7 with 3
    // variants draws group 1.
    return {static_cast<int>(random % variants), true};
}

StartupTrashTipText ShownStartupTrashText(const std::vector<StartupTrashTipText>& variants, int& testType) {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (testType >= 0 && static_cast<size_t>(testType) < variants.size()) {
        const StartupTrashTipText& chosen = variants[static_cast<size_t>(testType)];
        const bool knownPicture = chosen.animImage == kVacuumCleaner || chosen.animImage == kRedWarning;
        if (knownPicture && !chosen.buttonText.empty()) return chosen;
    }
    // Written back so that the caller's test type matches the texts actually returned.
    testType = kStartupTrashBuiltInTest;
    return BuiltInStartupTrashText();
}

std::wstring FormatCleanCommand(std::wstring_view format, int number) {
    std::wstring command;
    bool numberPlaced = false;
    for (size_t i = 0; i < format.size(); ++i) {
        const wchar_t next = i + 1 < format.size() ? format[i + 1] : L'\0';
        if (format[i] == L'%' && next == L'%') {
            command += L'%';
            // Skips the second "%" so that it cannot start a placeholder: with number 5, "%%d %d"
            // becomes "%d 5". A later "%d" or a lone "%" at the end is copied as it stands.
            ++i;
        } else if (format[i] == L'%' && next == L'd' && !numberPlaced) {
            command += std::to_wstring(number);
            numberPlaced = true;
            ++i;
        } else {
            command += format[i];
        }
    }
    return command;
}
