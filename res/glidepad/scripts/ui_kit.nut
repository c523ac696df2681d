// The shared parts of every page, in the product's one look: flat, rounded, a soft shadow and one
// accent colour. Each part is built from SVG elements inserted below a parent group, and reports
// the user's actions to the function given to it.
//   <script href="res:///ui_kit.nut"/>

const UI_ACCENT = "#3BA0F2";
const UI_ACCENT_HOVER = "#5DB3F5";
const UI_ACCENT_DOWN = "#2C8AD6";
const UI_TEXT = "#1F2A36";
const UI_MUTED = "#7A8794";
const UI_LINE = "#DDE3EA";
const UI_FONT = "Microsoft YaHei";
const UI_GOOD = "#2DBE6C";
const UI_WARN = "#F5A623";
const UI_BAD = "#E5484D";

// id -> function, called by the handlers in the markup.
::ui_actions <- {};
::ui_state <- {};

function UiEscape(text) {
    local out = "";
    foreach (ch in text) {
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += ch.tochar();
        }
    }
    return out;
}

function UiAct(id, value) {
    if (id in ::ui_actions) ::ui_actions[id](value);
}

// A white rounded card on a soft shadow; a window with little room around the card gives a
// smaller `blur`, so that the shadow fades out inside it.
function UiCard(parent, id, x, y, w, h, radius = 10, blur = 10) {
    xr.insert(parent, format(
        "<g id=\"%s\">" +
        "<g blur=\"%d\" opacity=\"0.45\"><rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" rx=\"%d\" fill=\"#1B2B40\"/></g>" +
        "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" rx=\"%d\" fill=\"#FFFFFF\"/>" +
        "</g>", id, blur, x, y + blur * 3 / 10, w, h, radius, x, y, w, h, radius));
}

// The accent button; `action` is called with no value on a click.
function UiButton(parent, id, x, y, w, h, text, action) {
    ::ui_actions[id] <- function(v) { action(); };
    xr.insert(parent, format(
        "<g id=\"%s\" onmouseover=\"xr.attr(&quot;%s.bg&quot;,&quot;fill&quot;,UI_ACCENT_HOVER)\" " +
        "onmouseout=\"xr.attr(&quot;%s.bg&quot;,&quot;fill&quot;,UI_ACCENT)\" " +
        "onmousedown=\"xr.attr(&quot;%s.bg&quot;,&quot;fill&quot;,UI_ACCENT_DOWN)\" " +
        "onclick=\"xr.attr(&quot;%s.bg&quot;,&quot;fill&quot;,UI_ACCENT_HOVER); UiAct(&quot;%s&quot;, null)\">" +
        "<rect id=\"%s.bg\" x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" rx=\"%d\" fill=\"%s\"/>" +
        "<text x=\"%d\" y=\"%d\" font-size=\"14\" font-family=\"%s\" fill=\"#FFFFFF\" text-anchor=\"middle\">%s</text>" +
        "</g>", id, id, id, id, id, id, id, x, y, w, h, h / 2, UI_ACCENT, x + w / 2, y + h / 2 + 5, UI_FONT,
        UiEscape(text)));
}

// The close cross, 16 x 16 at (x, y), with a round light on hover.
function UiClose(parent, id, x, y, action) {
    ::ui_actions[id] <- function(v) { action(); };
    xr.insert(parent, format(
        "<g id=\"%s\" onmouseover=\"xr.attr(&quot;%s.hl&quot;,&quot;opacity&quot;,1)\" " +
        "onmouseout=\"xr.attr(&quot;%s.hl&quot;,&quot;opacity&quot;,0)\" onclick=\"UiAct(&quot;%s&quot;, null)\">" +
        "<circle id=\"%s.hl\" cx=\"%d\" cy=\"%d\" r=\"11\" fill=\"#EEF2F6\" opacity=\"0\"/>" +
        "<circle cx=\"%d\" cy=\"%d\" r=\"11\" fill=\"#FFFFFF\" fill-opacity=\"0.01\"/>" +
        "<path d=\"M%d %dL%d %dM%d %dL%d %d\" stroke=\"%s\" stroke-width=\"1.6\" stroke-linecap=\"round\"/>" +
        "</g>", id, id, id, id, id, x + 8, y + 8, x + 8, y + 8, x + 3, y + 3, x + 13, y + 13, x + 13, y + 3, x + 3,
        y + 13, UI_MUTED));
}

function UiCheckDraw(id) {
    local on = ::ui_state[id];
    xr.attr(id + ".box", "fill", on ? UI_ACCENT : "#FFFFFF");
    xr.attr(id + ".box", "stroke", on ? UI_ACCENT : "#B8C2CC");
    xr.show(id + ".tick", on);
}

// A check box with its label; `action` gets the new state.
function UiCheck(parent, id, x, y, text, checked, action) {
    ::ui_state[id] <- checked;
    ::ui_actions[id] <- function(v) { ::ui_state[id] = !::ui_state[id]; UiCheckDraw(id); action(::ui_state[id]); };
    xr.insert(parent, format(
        "<g id=\"%s\" onclick=\"UiAct(&quot;%s&quot;, null)\">" +
        "<rect id=\"%s.box\" x=\"%.1f\" y=\"%.1f\" width=\"14\" height=\"14\" rx=\"3\" stroke-width=\"1.2\"/>" +
        "<path id=\"%s.tick\" d=\"M%.1f %.1fl3.5 3.5l6 -7\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"1.8\" " +
        "stroke-linecap=\"round\" stroke-linejoin=\"round\"/>" +
        "<text x=\"%d\" y=\"%d\" font-size=\"13\" font-family=\"%s\" fill=\"%s\">%s</text>" +
        "</g>", id, id, id, x + 0.5, y + 0.5, id, x + 3.5, y + 7.5, x + 22, y + 12, UI_FONT, UI_TEXT, UiEscape(text)));
    UiCheckDraw(id);
}

function UiSwitchDraw(id, progress) {
    local x = ::ui_state[id + "@x"];
    xr.attr(id + ".knob", "cx", x + 9 + 16 * progress);
    xr.attr(id + ".on", "opacity", progress);
}

// A sliding switch, 34 x 18; `action` gets the new state.
function UiSwitch(parent, id, x, y, on, action) {
    ::ui_state[id] <- on;
    ::ui_state[id + "@x"] <- x;
    ::ui_actions[id] <- function(v) {
        local to = !::ui_state[id];
        ::ui_state[id] = to;
        xr.tween(160, function(t) { UiSwitchDraw(id, to ? t : 1 - t); }, function() { action(to); }, "out");
    };
    xr.insert(parent, format(
        "<g id=\"%s\" onclick=\"UiAct(&quot;%s&quot;, null)\">" +
        "<rect x=\"%d\" y=\"%d\" width=\"34\" height=\"18\" rx=\"9\" fill=\"#C9D2DB\"/>" +
        "<g id=\"%s.on\" opacity=\"0\"><rect x=\"%d\" y=\"%d\" width=\"34\" height=\"18\" rx=\"9\" fill=\"%s\"/></g>" +
        "<circle id=\"%s.knob\" cx=\"%d\" cy=\"%d\" r=\"7\" fill=\"#FFFFFF\"/>" +
        "</g>", id, id, x, y, id, x, y, UI_ACCENT, id, x + 9, y + 9));
    UiSwitchDraw(id, on ? 1 : 0);
}

// A card with a tail that points at the ball: `dir` "left" puts the tail on the left edge.
function UiTail(parent, id, x, y, w, h, dir, tailY = 24) {
    local r = 10;
    local path;
    if (dir == "left") {
        path = format("M%d %dH%dA%d %d 0 0 1 %d %dV%dA%d %d 0 0 1 %d %dH%dA%d %d 0 0 1 %d %dV%dL%d %dL%d %dV%dA%d %d 0 0 1 %d %dZ",
            x + r, y, x + w - r, r, r, x + w, y + r, y + h - r, r, r, x + w - r, y + h, x + r, r, r, x, y + h - r,
            y + tailY + 8, x - 8, y + tailY, x, y + tailY - 8, y + r, r, r, x + r, y);
    } else {
        path = format("M%d %dH%dA%d %d 0 0 1 %d %dV%dL%d %dL%d %dV%dA%d %d 0 0 1 %d %dH%dA%d %d 0 0 1 %d %dV%dA%d %d 0 0 1 %d %dZ",
            x + r, y, x + w - r, r, r, x + w, y + r, y + tailY - 8, x + w + 8, y + tailY, x + w, y + tailY + 8,
            y + h - r, r, r, x + w - r, y + h, x + r, r, r, x, y + h - r, y + r, r, r, x + r, y);
    }
    xr.insert(parent, format(
        "<g id=\"%s\"><g blur=\"10\" opacity=\"0.45\"><path d=\"%s\" transform=\"translate(0,3)\" fill=\"#1B2B40\"/></g>" +
        "<path d=\"%s\" fill=\"#FFFFFF\"/></g>", id, path, path));
}
