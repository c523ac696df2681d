// The decisions of the skin centre: where it opens, which tiles it lists, which picture a tile
// shows and which skin counts as chosen. Free functions of their inputs, so that a table tests them.
#pragma once

#include "common/win.h"
#include "glidepad/skin/float_skin_info.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace skin_center {

inline constexpr int kWidth = 600;
inline constexpr int kHeight = 290;

// The top-left corner of the window: centred above the ball, kept inside the work area's sides,
// and below the ball when there is no room above it.
[[nodiscard]] POINT PlaceNearBall(const RECT& ball, const RECT& work);

// The tiles of the skin page: the default look, "dear" when the manager lists it, the three
// built-in looks, then the manager's other skins in its order.
[[nodiscard]] std::vector<FloatSkinInfo> SkinTiles(const std::vector<FloatSkinInfo>& managerList);

// The shrunk look named by a tile: the text before the first "Shrink", or the whole id.
[[nodiscard]] std::wstring ShrinkLookOfItem(std::wstring_view itemId);

// A skin id becomes part of file names below the skin folder: one that holds a path separator
// or a drive colon names no file.
[[nodiscard]] bool IsPlainSkinId(std::wstring_view id);

// The picture of a tile: the built-in picture of the fixed looks ("snet" only with `withNet`),
// replaced by the skin's own picture `iconPath` when `iconExists`. "" when neither.
[[nodiscard]] std::wstring SkinPictureUrl(std::wstring_view id, const std::wstring& iconPath, bool iconExists,
                                          bool withNet = true);

// "wtpic:///" + id + "_" + stream: the skin id and the stream name (empty without a second part).
[[nodiscard]] std::pair<std::wstring, std::wstring> SplitAnimName(std::wstring_view name);

// The tile to mark: the first history name, and for "default" the tile of the ball's show option.
[[nodiscard]] std::wstring CurrentTileId(const std::wstring& historyFirst, int ballShowOption);

// The ball-show option a built-in look selects ("Net", "Weather", "SingleBall"); 0 for others.
[[nodiscard]] int ShowOptionOfLook(std::wstring_view look);

// The report's "sideskin": 1 for the default shrunk look, 2 for "wenduji", else 0, and 0 unless
// the shrunk-look page was used.
[[nodiscard]] int SideSkinCode(const std::wstring& shrinkLook, bool shrinkPageUsed);

// The fixed looks whose tiles animate without a package.
[[nodiscard]] bool IsBuiltInLook(std::wstring_view id);

}  // namespace skin_center
