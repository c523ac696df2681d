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

// The close button at (x, y) of `parent`: the window closes the tip and writes its records.
function TailTipCloseButton(parent, id, x, y) {
    xr.insert(parent, format("<g id=\"%s.area\" onmouseover=\"TailTipOverClose(true)\" " +
        "onmouseout=\"TailTipOverClose(false)\"/>", id));
    UiClose(id + ".area", id, x, y, function() { TailTipClose(false); });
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
