/*
 * Strips the package prefix from addresses the page requests and translates opacity modes; an
 * empty optional tells the caller that the input was not of that kind.
 */
#include "glidepad/ball_skin_rules.h"

#include "common/text.h"

#include <algorithm>
#include <iterator>

namespace rz {

std::optional<std::wstring> SkinResourcePath(std::wstring_view requested, const std::wstring& skin) {
    std::wstring path(requested);
    std::replace(path.begin(), path.end(), L'\\', L'/');
    const std::wstring prefix = Format(L"res:///%s/", skin.c_str());
    bool removed = false;
    for (size_t at = path.find(prefix); at != std::wstring::npos; at = path.find(prefix, at)) {
        path.erase(at, prefix.size());
        removed = true;
    }
    if (!removed) return std::nullopt;
    return path;
}

std::optional<std::wstring> ShrinkResourcePath(std::wstring_view requested, const std::wstring& look) {
    const std::wstring prefix = L"res:///" + look + L"/";
    // substr shortens itself to the text available, so a request shorter than the prefix simply
    // compares unequal.
    if (requested.substr(0, prefix.size()) != prefix) return std::nullopt;
    return std::wstring(requested.substr(prefix.size()));
}

std::optional<float> OpacityOfMode(int mode) {
    constexpr float kOpacities[] = {1.0f, 0.75f, 0.55f, 0.35f, 0.15f};
    if (mode < 1 || mode > int(std::size(kOpacities))) return std::nullopt;
    return kOpacities[mode - 1];
}

}  // namespace rz
