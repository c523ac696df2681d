#include "floattip/part_image.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace {

// A whole number of the address, "-" allowed once in front; nothing for anything else.
std::optional<int> ReadNumber(const std::wstring& text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    size_t start = text[0] == L'-' ? 1 : 0;
    if (start == text.size()) return std::nullopt;
    for (size_t i = start; i < text.size(); ++i)
        if (!std::iswdigit(text[i])) return std::nullopt;
    return std::stoi(text);
}

}  // namespace

std::optional<PartImageRequest> ParsePartImageUrl(const std::wstring& url) {
    const size_t scheme = url.find(kPartImageScheme);
    if (scheme == std::wstring::npos) return std::nullopt;
    const std::wstring rest = url.substr(scheme + std::wcslen(kPartImageScheme));
    const size_t split = rest.find(L"__");
    if (split == std::wstring::npos || split == 0) return std::nullopt;
    const size_t dot = rest.find(L'.', split + 2);
    if (dot == std::wstring::npos || dot + 1 == rest.size()) return std::nullopt;
    PartImageRequest request;
    request.name = rest.substr(0, split);
    const std::wstring numbers = rest.substr(split + 2, dot - split - 2);
    int* fields[] = {&request.left, &request.top, &request.width, &request.height};
    size_t at = 0;
    for (size_t i = 0; i < 4; ++i) {
        const size_t end = i < 3 ? numbers.find(L'_', at) : numbers.size();
        if (end == std::wstring::npos) return std::nullopt;
        const std::optional<int> value = ReadNumber(numbers.substr(at, end - at));
        if (!value) return std::nullopt;
        *fields[i] = *value;
        at = end + 1;
    }
    return request;
}

std::optional<RECT> PartImageRect(const PartImageRequest& r, int imageWidth, int imageHeight) {
    const int left = std::clamp(r.left, 0, imageWidth);
    const int top = std::clamp(r.top, 0, imageHeight);
    int right = std::max(r.width == -1 ? -1 : left + r.width, -1);
    int bottom = std::max(r.height == -1 ? -1 : top + r.height, -1);
    if (right == -1) right = imageWidth;
    if (bottom == -1) bottom = imageHeight;
    right = std::min(right, imageWidth);
    bottom = std::min(bottom, imageHeight);
    if (right <= left || bottom <= top) return std::nullopt;
    return RECT{left, top, right, bottom};
}

bool IsBlankPartImage(const PartImageRequest& request) {
    return request.name == L"spd_btn_animate" && request.left == 0;
}
