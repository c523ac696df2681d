#include "lmui/lm_messages.h"

UINT LmItemHoverMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"LmItemHover");
    return message;
}
UINT LmItemLeaveMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"LmItemLeave");
    return message;
}
UINT LmItemClickMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"LmItemClick");
    return message;
}
