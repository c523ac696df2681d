#include "glidepad/skin/skin_rules.h"

#include "common/text.h"

#include <array>

bool IsSafeSkinName(std::wstring_view name) { return name.find_first_of(L"\\/:") == std::wstring_view::npos; }

std::wstring GetSkinFilePath(std::wstring_view moduleDir, std::wstring_view name) {
    if (name.empty() || !IsSafeSkinName(name)) return {};
    return rz::Format(L"%sdata\\floatskin\\%s.skin", std::wstring(moduleDir).c_str(), std::wstring(name).c_str());
}

bool IsKnownLogicId(std::wstring_view logicId) {
    constexpr std::array<std::wstring_view, 4> known = {L"defalut_logic", L"pendant_logic", L"snet_logic",
                                                        L"pendant_layer_logic"};
    for (const auto id : known)
        if (logicId == id) return true;
    return false;
}

bool IsNeverDownloaded(std::wstring_view name) {
    constexpr std::array<std::wstring_view, 6> names = {L"",           L"default",    L"snet", L"defaultball",
                                                        L"singleball", L"weatherball"};
    for (const auto n : names)
        if (name == n) return true;
    return false;
}

SkinWindow ClassifySkinWindow(int64_t now, int64_t begt, int64_t endt) {
    SkinWindow window;
    if (now == 0 || now < begt || now > endt) {
        window.outOfWindow = 1;
        if (now == 0 || now < begt) window.beforeBegin = 1;
    }
    return window;
}

bool IsListedForAutoSkin(std::wstring_view name, std::wstring_view keepskin, const AutoSkinView& chooser) {
    // An empty chooser name is no chooser skin: listed names are never empty.
    const bool isChooserSkin = !chooser.skinName.empty() && name == chooser.skinName;
    if (keepskin == L"0") return isChooserSkin && chooser.outOfWindow == 0 && chooser.beforeBegin == 0;
    return !(isChooserSkin && chooser.beforeBegin != 0);
}
