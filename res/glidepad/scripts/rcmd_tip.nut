// What a recommendation card does with its window, after ui_kit.nut:
//   <script href="res:///ui_kit.nut"/>
//   <script href="res:///rcmd_tip.nut"/>
// The page fills a transparent frame with one card whose pointer the window aims at the ball
// (Sq_SetTailDirectAndPos), and keeps it hidden until the window has placed it (Sq_SetTipVisible).
// Its buttons end the tip through the window (OnBtnClose), which writes the records.

::rcmd_tip <- {
    width = 0,
    height = 0,
    x = 0,
    y = 0,
    w = 0,
    h = 0,
    tailUp = 0,
    tailX = 0,
    overButton = 0,
    shown = false,
};

const RCMD_POINTER = 9;
const RCMD_RADIUS = 10;

// The card and its pointer as one outline, so that the shadow follows both.
function RcmdTipOutline() {
    local t = ::rcmd_tip;
    local r = RCMD_RADIUS;
    local p = RCMD_POINTER;
    local px = t.tailX;
    if (px < t.x + r + p) px = t.x + r + p;
    if (px > t.x + t.w - r - p) px = t.x + t.w - r - p;
    local top = t.tailUp
        ? format("H%d L%d %d L%d %d", px - p, px, t.y - p, px + p, t.y)
        : "";
    local bottom = t.tailUp
        ? ""
        : format("H%d L%d %d L%d %d", px + p, px, t.y + t.h + p, px - p, t.y + t.h);
    return format("M%d %d %s H%d A%d %d 0 0 1 %d %d V%d A%d %d 0 0 1 %d %d %s H%d A%d %d 0 0 1 %d %d V%d A%d %d 0 0 1 %d %d Z",
        t.x + r, t.y, top, t.x + t.w - r, r, r, t.x + t.w, t.y + r, t.y + t.h - r, r, r, t.x + t.w - r, t.y + t.h,
        bottom, t.x + r, r, r, t.x, t.y + t.h - r, t.y + r, r, r, t.x + r, t.y);
}

// The frame of `width` x `height` below `parent` with the card at (x, y), w x h; the page builds
// its content below the group "rcmd.content".
function RcmdTipInit(parent, width, height, x, y, w, h) {
    local t = ::rcmd_tip;
    t.width = width;
    t.height = height;
    t.x = x;
    t.y = y;
    t.w = w;
    t.h = h;
    t.tailX = x + w / 2;
    local outline = RcmdTipOutline();
    xr.insert(parent, format(
        "<g id=\"rcmd\" opacity=\"0\">" +
        "<g blur=\"8\" opacity=\"0.4\"><path id=\"rcmd.shadow\" d=\"%s\" transform=\"translate(0,2)\" fill=\"#1B2B40\"/></g>" +
        "<path id=\"rcmd.card\" d=\"%s\" fill=\"#FFFFFF\"/>" +
        "<g id=\"rcmd.content\"/></g>", outline, outline));
}

function Sq_GetTipWidth() { return ::rcmd_tip.width; }
function Sq_GetTipHeight() { return ::rcmd_tip.height; }
// A press on a button or the cross is a click, not the start of a drag.
function Sq_getIsMouseInCloseBtn() { return ::rcmd_tip.overButton > 0 ? 1 : 0; }

function Sq_SetTailDirectAndPos(up, x) {
    ::rcmd_tip.tailUp = up ? 1 : 0;
    ::rcmd_tip.tailX = x;
    local outline = RcmdTipOutline();
    xr.attr("rcmd.shadow", "d", outline);
    xr.attr("rcmd.card", "d", outline);
}

function Sq_SetTipVisible() {
    if (::rcmd_tip.shown) return;
    ::rcmd_tip.shown = true;
    xr.tween(180, function(t) { xr.attr("rcmd", "opacity", t); }, null, "out");
}

function RcmdTipOverButton(over) { ::rcmd_tip.overButton += over ? 1 : -1; }

// Something that takes presses, below `parent`, grouped so that the window knows about it.
function RcmdTipPressArea(parent, id) {
    xr.insert(parent, format("<g id=\"%s\" onmouseover=\"RcmdTipOverButton(true)\" " +
        "onmouseout=\"RcmdTipOverButton(false)\"/>", id));
    return id;
}

function RcmdTipEnd() { if ("OnBtnClose" in getroottable()) OnBtnClose(); }

function RcmdTipCloseButton(parent, x, y) {
    UiClose(RcmdTipPressArea(parent, "rcmd.close.area"), "rcmd.close", x, y, RcmdTipEnd);
}

// The accent button: `action` runs, then the tip ends.
function RcmdTipButton(parent, id, x, y, w, h, text, action) {
    UiButton(RcmdTipPressArea(parent, id + ".area"), id, x, y, w, h, text, function() { action(); RcmdTipEnd(); });
}

// A plain text link: `action` runs, then the tip ends.
function RcmdTipLink(parent, id, x, y, text, action) {
    ::ui_actions[id] <- function(v) { action(); RcmdTipEnd(); };
    xr.insert(RcmdTipPressArea(parent, id + ".area"), format(
        "<g id=\"%s\" onmouseover=\"xr.attr(&quot;%s.text&quot;,&quot;fill&quot;,UI_ACCENT)\" " +
        "onmouseout=\"xr.attr(&quot;%s.text&quot;,&quot;fill&quot;,UI_MUTED)\" onclick=\"UiAct(&quot;%s&quot;, null)\">" +
        "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"20\" fill=\"#FFFFFF\" fill-opacity=\"0.01\"/>" +
        "<text id=\"%s.text\" x=\"%d\" y=\"%d\" font-size=\"12\" font-family=\"%s\" fill=\"%s\">%s</text></g>",
        id, id, id, id, x - 4, y - 14, xr.measure(text, 12).width + 8, id, x, y, UI_FONT, UI_MUTED, UiEscape(text)));
}

// The title and the words beside the picture.
function RcmdTipTexts(parent, x, y, width, title, body) {
    xr.insert(parent, format(
        "<text x=\"%d\" y=\"%d\" font-size=\"15\" font-weight=\"bold\" font-family=\"%s\" fill=\"%s\">%s</text>" +
        "<text x=\"%d\" y=\"%d\" width=\"%d\" line-height=\"18\" font-size=\"12\" font-family=\"%s\" fill=\"%s\">%s</text>",
        x, y, UI_FONT, UI_TEXT, UiEscape(title), x, y + 22, width, UI_FONT, UI_MUTED, UiEscape(body)));
}
