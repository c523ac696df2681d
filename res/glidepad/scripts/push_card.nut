// What a pushed card page does with its window, after ui_kit.nut:
//   <script href="res:///ui_kit.nut"/>
//   <script href="res:///push_card.nut"/>
// The card stands above the ball (or below it, when there is no room above) with a tail towards
// it; the window tells the page which, and where the ball is, with Sq_SetTailDirectAndPos. The
// page builds its content below the group `PushCardContent()` names, and shows nothing until the
// window has placed it (Sq_SetTipVisible). Such a tip never times out: every button of the card
// ends with OnBtnClose.

const PUSH_CARD_W = 360;
const PUSH_CARD_H = 96;
const PUSH_TAIL_H = 8;
const PUSH_TAIL_W = 16;
const PUSH_PAD = 6;

::push_card <- {
    dir = 0,
    tail = 40,
    visible = false,
    onVisible = null,
};

function Sq_GetTipWidth() { return PUSH_CARD_W + 2 * PUSH_PAD; }
function Sq_GetTipHeight() { return PUSH_CARD_H + PUSH_TAIL_H + 2 * PUSH_PAD; }

// The group below which the page puts its content, in card coordinates.
function PushCardContent() { return "push.content"; }

function PushCardPath() {
    local x = PUSH_PAD, w = PUSH_CARD_W, h = PUSH_CARD_H, r = 10;
    local y = PUSH_PAD + (::push_card.dir == 1 ? PUSH_TAIL_H : 0);
    // The tail's left edge, kept clear of the rounded corners.
    local t = ::push_card.tail;
    if (t < x + r + 2) t = x + r + 2;
    if (t > x + w - r - 2 - PUSH_TAIL_W) t = x + w - r - 2 - PUSH_TAIL_W;
    local m = t + PUSH_TAIL_W / 2;
    if (::push_card.dir == 1) {
        return format("M%d %dH%dL%d %dL%d %dH%dA%d %d 0 0 1 %d %dV%dA%d %d 0 0 1 %d %dH%dA%d %d 0 0 1 %d %dV%dA%d %d 0 0 1 %d %dZ",
            x + r, y, t, m, y - PUSH_TAIL_H, t + PUSH_TAIL_W, y, x + w - r, r, r, x + w, y + r, y + h - r, r, r,
            x + w - r, y + h, x + r, r, r, x, y + h - r, y + r, r, r, x + r, y);
    }
    return format("M%d %dH%dA%d %d 0 0 1 %d %dV%dA%d %d 0 0 1 %d %dH%dL%d %dL%d %dH%dA%d %d 0 0 1 %d %dV%dA%d %d 0 0 1 %d %dZ",
        x + r, y, x + w - r, r, r, x + w, y + r, y + h - r, r, r, x + w - r, y + h, t + PUSH_TAIL_W, m,
        y + h + PUSH_TAIL_H, t, y + h, x + r, r, r, x, y + h - r, y + r, r, r, x + r, y);
}

function PushCardDraw() {
    local path = PushCardPath();
    xr.attr("push.shadow", "d", path);
    xr.attr("push.bg", "d", path);
    local y = PUSH_PAD + (::push_card.dir == 1 ? PUSH_TAIL_H : 0);
    xr.attr("push.content", "transform", format("translate(%d,%d)", PUSH_PAD, y));
}

// Builds the card below `parent`; `onVisible` runs once, when the card first appears.
function PushCardInit(parent, onVisible) {
    ::push_card.onVisible = onVisible;
    xr.insert(parent, "<g id=\"push\" visibility=\"hidden\">" +
        "<g blur=\"6\" opacity=\"0.4\"><path id=\"push.shadow\" transform=\"translate(0,2)\" fill=\"#1B2B40\"/></g>" +
        "<path id=\"push.bg\" fill=\"#FFFFFF\"/>" +
        "<g id=\"push.content\"/></g>");
    PushCardDraw();
}

// The window: where the ball is, and on which side of the card.
function Sq_SetTailDirectAndPos(direction, position) {
    ::push_card.dir = direction == 1 ? 1 : 0;
    ::push_card.tail = position;
    PushCardDraw();
}

// The window has placed the card: it appears.
function Sq_SetTipVisible() {
    xr.show("push", true);
    if (::push_card.visible) return;
    ::push_card.visible = true;
    if (::push_card.onVisible) ::push_card.onVisible();
}

// The card's close cross at its top right.
function PushCardClose(action) {
    UiClose(PushCardContent(), "push.close", PUSH_CARD_W - 26, 8, action);
}
