// The part-image addresses of the memory tip's page: "partr1es:///NAME__LEFT_TOP_WIDTH_HEIGHT.EXT"
// serves the part of the module's picture NAME that starts at (LEFT, TOP), so that a page can cut
// the frames of one picture strip. A width or height of -1 reaches the picture's edge.
#pragma once

#include "common/win.h"

#include <optional>
#include <string>

inline constexpr wchar_t kPartImageScheme[] = L"partr1es:///";

struct PartImageRequest {
    std::wstring name;
    int left = 0, top = 0, width = 0, height = 0;
};

// The request of an address holding the scheme; nothing when the address holds no scheme, no
// "__", not four numbers separated by "_", or no extension after them.
[[nodiscard]] std::optional<PartImageRequest> ParsePartImageUrl(const std::wstring& url);
// The part of an `imageWidth` x `imageHeight` picture: left and top held within the picture,
// right and bottom at least -1, -1 giving the picture's width or height; nothing when the part
// would be empty.
[[nodiscard]] std::optional<RECT> PartImageRect(const PartImageRequest& request, int imageWidth, int imageHeight);
// The strip whose first frame stands for "no picture": it is served almost fully transparent.
[[nodiscard]] bool IsBlankPartImage(const PartImageRequest& request);
