// What every tail tip page does with its window, after ui_kit.nut:
//   <script href="res:///ui_kit.nut"/>
//   <script href="res:///tail_tip.nut"/>
// The page draws its card in a transparent 400 x 120 frame, at the top left unless the window
// moves it with SvgSetTipPos, and tells the window the card's size. Its close button calls
// OnBtnClose. Every way of closing (the close button, a button of the page, the window's
// time-out) ends in TailTipEnd, which tells the window once with CppOnBoforeClose; until then the
// tip stays up and holds back weaker tips.

::tail_tip <- {
    card = "",
    width = 0,
    height = 0,
    overClose = false,
    closing = false,
    ended = false,
};

// The card's group and size; the page builds its content below `card`.
function TailTipInit(card, width, height) {
    ::tail_tip.card = card;
    ::tail_tip.width = width;
    ::tail_tip.height = height;
}

function Sq_GetTipWidth() { return ::tail_tip.width; }
function Sq_GetTipHeight() { return ::tail_tip.height; }
// While the cursor is on the close button, a press there is not the start of a drag.
function Sq_getIsMouseInCloseBtn() { return ::tail_tip.overClose ? 1 : 0; }

function SvgSetTipPos(x, y) {
    if (::tail_tip.card != "") xr.attr(::tail_tip.card, "transform", format("translate(%d,%d)", x, y));
}

function TailTipOverClose(over) { ::tail_tip.overClose = over; }

// The close button at (x, y) of `parent`: the window closes the tip and writes its records. A
// page whose window closes through a native of its own gives it as `action`; the window then ends
// the tip through the page's closing animation.
function TailTipCloseButton(parent, id, x, y, action = null) {
    xr.insert(parent, format("<g id=\"%s.area\" onmouseover=\"TailTipOverClose(true)\" " +
        "onmouseout=\"TailTipOverClose(false)\"/>", id));
    UiClose(id + ".area", id, x, y, action != null ? action : function() { TailTipClose(false); });
}

// The one end of the tip: once, whatever asked for it.
function TailTipEnd() {
    if (::tail_tip.ended) return;
    ::tail_tip.ended = true;
    CppOnBoforeClose();
}

// Closes the tip, fading the card out first when `animate` is set. The close button goes through
// the window (OnBtnClose), which writes the user's click.
function TailTipClose(animate) {
    if (::tail_tip.closing) return;
    ::tail_tip.closing = true;
    if (!animate) {
        OnBtnClose();
        TailTipEnd();
        return;
    }
    local card = ::tail_tip.card;
    xr.tween(250, function(t) { if (card != "") xr.attr(card, "opacity", 1.0 - t); }, TailTipEnd, "out");
}

// The window's time-out: the card fades out, then the tip ends.
function TailTipOnTimeout() { TailTipClose(true); }

// ---- Showing by itself, and the window's closing of a tip that is not up yet ----
// A page whose card waits for the ball's word (SvgStartShow) starts hidden and calls
// TailTipShowLater: the ball sends its word to one tip only, so the card shows itself after a
// moment when the word does not come. TailTipCloseOther fades the card out and ends the tip, at
// once when the card never showed.

const TAIL_TIP_SHOW_LATER_MS = 1200;

::tail_show <- { shown = false, timer = null };

function TailTipShowLater() {
    if (::tail_tip.card != "") xr.attr(::tail_tip.card, "opacity", 0);
    ::tail_show.timer = xr.timer(TAIL_TIP_SHOW_LATER_MS, TailTipStartShow);
}

function TailTipCancelShowLater() {
    if (::tail_show.timer == null) return;
    xr.cancel(::tail_show.timer);
    ::tail_show.timer = null;
}

function TailTipStartShow() {
    TailTipCancelShowLater();
    if (::tail_show.shown || ::tail_tip.closing) return;
    ::tail_show.shown = true;
    local card = ::tail_tip.card;
    xr.tween(260, function(t) { if (card != "") xr.attr(card, "opacity", t); }, null, "out");
}

function TailTipCloseOther() {
    TailTipCancelShowLater();
    if (!::tail_show.shown) {
        ::tail_tip.closing = true;
        TailTipEnd();
        return;
    }
    TailTipClose(true);
}

// Closed at once: the card goes without its animation.
function TailTipHideNow() {
    TailTipCancelShowLater();
    if (::tail_tip.card != "") xr.attr(::tail_tip.card, "opacity", 0);
}

// ---- The round card of the system tips ----
// A round picture of the ball's size in the ball's place, and a card beside it with the text and
// the buttons: right of the ball, or left of it once the window calls SvgUpdateUI(true). The
// window places the frame from SvgGetOffsetX and SvgGetOffsetY, keeps SvgGetTipTotalWidth inside
// the work area and starts the show with SvgStartShow; a page that does not hear it within a
// moment shows itself. OnCloseOther fades the card out and ends the tip, at once when it was
// never shown.
//   TailRoundInit(function(card, x, y, w, h) { ... }, function(ball, cx, cy) { ... });
// The first builds the content below `card` in the card's rectangle (the part beside the
// picture), the second the picture below `ball` around its centre.

const TAIL_ROUND_FRAME_W = 400;
const TAIL_ROUND_BALL = 60;
const TAIL_ROUND_BALL_Y = 30;
const TAIL_ROUND_CARD_W = 320;
const TAIL_ROUND_CARD_H = 88;

::tail_round <- {
    left = false,
    buildCard = null,
    buildBall = null,
    settingsOpen = false,
    onSettings = null,
};

function TailRoundBallX() { return ::tail_round.left ? TAIL_ROUND_FRAME_W - 10 - TAIL_ROUND_BALL : 10; }

function TailRoundLayout() {
    if (xr.get("tail_round.body", "id") != null) xr.remove("tail_round.body");
    xr.insert("tail_round", "<g id=\"tail_round.body\"/>");
    local ballX = TailRoundBallX();
    local cardY = TAIL_ROUND_BALL_Y + TAIL_ROUND_BALL / 2 - TAIL_ROUND_CARD_H / 2;
    local cardX = ::tail_round.left ? ballX + TAIL_ROUND_BALL / 2 + 6 - TAIL_ROUND_CARD_W : ballX + TAIL_ROUND_BALL / 2 - 6;
    UiCard("tail_round.body", "tail_round.card", cardX, cardY, TAIL_ROUND_CARD_W, TAIL_ROUND_CARD_H, 12, 8);
    // The content keeps clear of the picture that overlaps the card's end.
    local inset = TAIL_ROUND_BALL / 2 + 14;
    local contentX = ::tail_round.left ? cardX + 14 : cardX + inset;
    local contentW = TAIL_ROUND_CARD_W - inset - 14;
    xr.insert("tail_round.body", "<g id=\"tail_round.content\"/>");
    ::tail_round.buildCard("tail_round.content", contentX, cardY, contentW, TAIL_ROUND_CARD_H);
    local cx = ballX + TAIL_ROUND_BALL / 2;
    local cy = TAIL_ROUND_BALL_Y + TAIL_ROUND_BALL / 2;
    xr.insert("tail_round.body", format(
        "<g id=\"tail_round.ball\"><g blur=\"6\" opacity=\"0.35\"><circle cx=\"%d\" cy=\"%d\" r=\"%d\" fill=\"#1B2B40\"/></g>" +
        "<circle cx=\"%d\" cy=\"%d\" r=\"%d\" fill=\"#FFFFFF\"/>" +
        "<circle cx=\"%d\" cy=\"%d\" r=\"%d\" fill=\"none\" stroke=\"%s\" stroke-width=\"2\"/></g>",
        cx, cy + 2, TAIL_ROUND_BALL / 2 - 1, cx, cy, TAIL_ROUND_BALL / 2 - 1, cx, cy, TAIL_ROUND_BALL / 2 - 3, UI_ACCENT));
    ::tail_round.buildBall("tail_round.ball", cx, cy);
    ::tail_round.settingsOpen = false;
}

function TailRoundInit(buildCard, buildBall) {
    ::tail_round.buildCard = buildCard;
    ::tail_round.buildBall = buildBall;
    xr.insert("root", "<g id=\"tail_round\"/>");
    TailTipInit("tail_round", TAIL_ROUND_FRAME_W, 120);
    TailRoundLayout();
    TailTipShowLater();
}

// The tail points left: the text goes on the ball's left.
function SvgUpdateUI(left) {
    left = left ? true : false;
    if (left == ::tail_round.left) return;
    ::tail_round.left = left;
    TailRoundLayout();
}

// The frame's top left from the ball's: the picture covers the ball.
function SvgGetOffsetX() { return -TailRoundBallX(); }
function SvgGetOffsetY() { return -TAIL_ROUND_BALL_Y; }
function SvgGetTipTotalWidth() {
    return ::tail_round.left ? TAIL_ROUND_FRAME_W - 10 : 10 + TAIL_ROUND_BALL / 2 + TAIL_ROUND_CARD_W + 4;
}

// The memory tips' windows keep their left at most the work area's right - 309 - this.
function SvgGetBallOffset() { return SvgGetTipTotalWidth() - 309; }

function SvgStartShow() { TailTipStartShow(); }
function OnCloseOther() { TailTipCloseOther(); }

// The settings button at (x, y) of `parent`: it opens a small menu below it with the one entry
// `text`, which calls `action`.
function TailRoundSettings(parent, id, x, y, text, action) {
    ::ui_actions[id] <- function(v) { TailRoundToggleSettings(); };
    ::ui_actions[id + ".item"] <- function(v) { SvgHideSettingTip(); action(); };
    local cx = x + 8;
    local cy = y + 8;
    xr.insert(parent, format(
        "<g id=\"%s\" onmouseover=\"xr.attr(&quot;%s.hl&quot;,&quot;opacity&quot;,1)\" " +
        "onmouseout=\"xr.attr(&quot;%s.hl&quot;,&quot;opacity&quot;,0)\" onclick=\"UiAct(&quot;%s&quot;, null)\">" +
        "<circle id=\"%s.hl\" cx=\"%d\" cy=\"%d\" r=\"11\" fill=\"#EEF2F6\" opacity=\"0\"/>" +
        "<circle cx=\"%d\" cy=\"%d\" r=\"11\" fill=\"#FFFFFF\" fill-opacity=\"0.01\"/>" +
        "<circle cx=\"%d\" cy=\"%d\" r=\"4.5\" fill=\"none\" stroke=\"%s\" stroke-width=\"1.6\"/>" +
        "<circle cx=\"%d\" cy=\"%d\" r=\"7\" fill=\"none\" stroke=\"%s\" stroke-width=\"2.2\" stroke-dasharray=\"2.2 2.2\"/>" +
        "</g>", id, id, id, id, id, cx, cy, cx, cy, cx, cy, UI_MUTED, cx, cy, UI_MUTED));
    local w = xr.measure(text, 12).width + 24;
    local mx = x + 16 - w;
    xr.insert("tail_round.body", format(
        "<g id=\"%s.menu\" visibility=\"hidden\" onclick=\"UiAct(&quot;%s.item&quot;, null)\">" +
        "<g blur=\"5\" opacity=\"0.35\"><rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"28\" rx=\"6\" fill=\"#1B2B40\"/></g>" +
        "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"28\" rx=\"6\" fill=\"#FFFFFF\" stroke=\"%s\"/>" +
        "<text x=\"%d\" y=\"%d\" font-size=\"12\" font-family=\"%s\" fill=\"%s\">%s</text></g>",
        id, id, mx, y + 22, w, mx, y + 20, w, UI_LINE, mx + 12, y + 38, UI_FONT, UI_TEXT, UiEscape(text)));
    ::tail_round.onSettings = id + ".menu";
}

function TailRoundToggleSettings() {
    if (::tail_round.onSettings == null) return;
    ::tail_round.settingsOpen = !::tail_round.settingsOpen;
    xr.show(::tail_round.onSettings, ::tail_round.settingsOpen);
}

function SvgHideSettingTip() {
    if (::tail_round.onSettings == null || !::tail_round.settingsOpen) return;
    ::tail_round.settingsOpen = false;
    xr.show(::tail_round.onSettings, false);
}

function OnClickSettingTip() {
    SvgHideSettingTip();
    TailTipHideNow();
}
function OnCloseBySetting() { OnClickSettingTip(); }

// `text` cut with an ellipsis to fit `width` at `size`.
function TailRoundFit(text, size, width, bold = false) {
    if (xr.measure(text, size, 0, bold).width <= width) return text;
    local cut = text;
    while (cut.len() > 0 && xr.measure(cut + "…", size, 0, bold).width > width) cut = cut.slice(0, cut.len() - 1);
    return cut + "…";
}
