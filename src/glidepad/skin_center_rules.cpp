#include "glidepad/skin_center_rules.h"

#include "common/text.h"

namespace skin_center {

namespace {

// Room kept between the window and the ball or a side of the work area.
constexpr int kGap = 3;

FloatSkinInfo Fixed(const wchar_t* id, const wchar_t* tip) {
    FloatSkinInfo tile;
    tile.id = id;
    tile.tiptext = tip;
    return tile;
}

}  // namespace

POINT PlaceNearBall(const RECT& ball, const RECT& work) {
    const int centre = (ball.left + ball.right) / 2;
    int x = centre - kWidth / 2;
    if (centre + kWidth / 2 > work.right) x = work.right - kWidth - kGap;
    if (x < work.left) x = work.left + kGap;
    int y = ball.top - kHeight - kGap;
    if (y < work.top) y = ball.bottom + kGap;
    return {x, y};
}

std::vector<FloatSkinInfo> SkinTiles(const std::vector<FloatSkinInfo>& managerList) {
    std::vector<FloatSkinInfo> tiles;
    tiles.push_back(Fixed(L"defaultball", L"默认"));
    for (const auto& skin : managerList) {
        if (rz::EqualsNoCase(skin.id, L"dear")) {
            tiles.push_back(skin);
            break;
        }
    }
    tiles.push_back(Fixed(L"snet", L"极简"));
    tiles.push_back(Fixed(L"weatherball", L"天气"));
    tiles.push_back(Fixed(L"singleball", L"水球"));
    for (const auto& skin : managerList)
        if (!rz::EqualsNoCase(skin.id, L"dear")) tiles.push_back(skin);
    return tiles;
}

std::wstring ShrinkLookOfItem(std::wstring_view itemId) {
    const size_t at = itemId.find(L"Shrink");
    return std::wstring(at == std::wstring_view::npos ? itemId : itemId.substr(0, at));
}

bool IsPlainSkinId(std::wstring_view id) { return id.find_first_of(L"\\/:") == std::wstring_view::npos; }

std::wstring SkinPictureUrl(std::wstring_view id, const std::wstring& iconPath, bool iconExists, bool withNet) {
    if (!IsPlainSkinId(id)) return {};
    std::wstring url;
    if (id == L"defaultball")
        url = L"res:///skincenter_defaultball.png";
    else if (id == L"singleball")
        url = L"res:///skincenter_singleball.png";
    else if (id == L"weatherball")
        url = L"res:///skincenter_weatherball.png";
    else if (id == L"snet" && withNet)
        url = L"res:///skincenter_snet_0.png";
    if (iconExists) url = L"file:///" + iconPath;
    return url;
}

std::pair<std::wstring, std::wstring> SplitAnimName(std::wstring_view name) {
    constexpr std::wstring_view kPrefix = L"wtpic:///";
    const size_t at = name.find(kPrefix);
    std::wstring_view rest = at == std::wstring_view::npos ? name : name.substr(at + kPrefix.size());
    const size_t split = rest.find(L'_');
    if (split == std::wstring_view::npos) return {std::wstring(rest), {}};
    std::wstring_view stream = rest.substr(split + 1);
    stream = stream.substr(0, stream.find(L'_'));
    return {std::wstring(rest.substr(0, split)), std::wstring(stream)};
}

std::wstring CurrentTileId(const std::wstring& historyFirst, int ballShowOption) {
    if (historyFirst != L"default") return historyFirst;
    switch (ballShowOption) {
        case 3:
            return L"defaultball";
        case 16:
            return L"weatherball";
        case 17:
            return L"singleball";
        default:
            return historyFirst;
    }
}

int ShowOptionOfLook(std::wstring_view look) {
    if (look == L"Net") return 3;
    if (look == L"Weather") return 16;
    if (look == L"SingleBall") return 17;
    return 0;
}

int SideSkinCode(const std::wstring& shrinkLook, bool shrinkPageUsed) {
    if (!shrinkPageUsed) return 0;
    if (shrinkLook == L"default") return 1;
    if (shrinkLook == L"wenduji") return 2;
    return 0;
}

bool IsBuiltInLook(std::wstring_view id) {
    return id == L"defaultball" || id == L"singleball" || id == L"weatherball" || id == L"snet";
}

}  // namespace skin_center
