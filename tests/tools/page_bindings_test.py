#!/usr/bin/env python3
"""page_bindings_test.py ROOT: keeps the module's pages and its windows in step.

A page calls natives that its window registers, and a window calls script functions by name that
its page defines; neither side is checked when it is compiled, and a name missing on the other
side does nothing at run time. This reads the real pages (res/glidepad/pages/*.svg with the
scripts they include) and the real sources below src/ and checks both directions:

- every Cpp*/cpp* native that a page calls, directly or by its name as a string, is registered by
  the window that loads the page, or by one of its bases or mix-ins;
- every script function that the window's code calls by name on its own page (the CallScript*
  helpers and the forwarders below) is defined in that page.

A window's code is the header that declares its class and the sources named after it
(k_skin_center.h, k_skin_center.cpp, k_skin_center_natives.cpp), and the same for each base and
mix-in. A call made in a base's method that the window overrides is not the window's call."""

import re
import sys
import unittest
from pathlib import Path

ROOT = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
PAGES = ROOT / "res/glidepad/pages"
SCRIPTS = ROOT / "res/glidepad/scripts"

# Each page of the module and the window class that loads it. The gallery page belongs to the
# gallery program, which registers its own natives.
MODULE_PAGES = {
    "smallfloatwndmain2_60.svg": "KSmallGlidePad",
    "floatSubMenu2.svg": "KFloatSubMenuWin",
    "newmenusetting.svg": "KFloatSettingCenter",
    "skincenter.svg": "KSkinCenter",
    "skintip.svg": "KSkinTip",
    "feedback_popup.svg": "KContactPopupWin",
    "speed_up_result_tip60.svg": "KSpeedUpResultTip",
    "weather_guide.svg": "KWeatherLahuoGuide",
    "auto_speed_tip_main.svg": "KAutoSpeedTip",
    "autochangeskin_tip_main.svg": "KAutoChangeSkinTip",
    "high_cpu_process_main.svg": "KHighCpuProcessTip",
    "memory_warning_main.svg": "KSpeedUpReleaseMemTip",
    "network_speed_main.svg": "KNetworkSpeedTip",
    "newstyle_warn_tip.svg": "KNewStyleWarnTip",
    "olympic_mode_tip.svg": "KOlympicModeTip",
    "speed_up_mem_tip_main.svg": "KSpeedUpMemTip",
    "startup_trash_main.svg": "KStartupTrashWarningTip",
    "velm_girl_rcmd_tip_main.svg": "KVelmGirlRcmdTip",
    "virtual_assist_rcmd_tip_main.svg": "KVirtualAssistRcmdTip",
}
NOT_MODULE_PAGES = {"ui_gallery.svg"}
# The pushed tips show downloaded pages; the sample packages hold one for each.
SAMPLE_PAGES = {
    "data/samples/vesko/data/2/main.svg": "KPushTip",
    "data/samples/vesko/data/202/202.svg": "KPushRcmdTip",
    "data/samples/vesko/data/203/203.svg": "KGlidepadRcmdTip",
}
WINDOWS = {**{"res/glidepad/pages/" + page: window for page, window in MODULE_PAGES.items()}, **SAMPLE_PAGES}

# Script functions that a window may leave out, and why.
MAY_LACK = {
    ("KSkinTip", "SFShowTail"): "the drag's end asks every window it moves to show its tail; the skin tip has none",
}

# Classes that are no window but work on a window's page.
BOUND_TO = {"KEdgeShrinker": "KSmallGlidePad", "KBallPops": "KSmallGlidePad"}

# How a call names the page it goes to: the caller's own page, or another window's.
OWN_PAGE = {"GetVM()", "m_hVM", "vm", "m_vm", "v", "owner->GetVM()", "m_ball.GetVM()"}
OTHER_PAGE = {"ResultTip().GetVM()": "KSpeedUpResultTip"}

# Calls that pass the script function's name on to a CallScript* helper.
FORWARDERS = {
    re.compile(r'\bCallBallScriptInt\s*\(\s*L"(\w+)"'): "KSmallGlidePad",
    re.compile(r'\bPostDownload\s*\(\s*L"(\w+)"'): "KSkinCenter",
}
# The helper calls this one fixed function.
FIXED = {"NotifyScriptSkinChanged": "sksvg_OnSkinChanged"}

COMMENT = re.compile(r'("(?:\\.|[^"\\\n])*")|//[^\n]*|/\*.*?\*/', re.S)
CLASS = re.compile(r"^\s*(?:class|struct)\s+(\w+)\s*(?:final\s*)?(?::\s*([^{;]*))?\{", re.M)
NATIVE_NAME = re.compile(r'L"([Cc]pp\w+)"')
CALL = re.compile(r"\b(CallScript\w*|NotifyScriptSkinChanged)\s*\(\s*([^,;]*?)\s*,\s*(?:L\"(\w+)\"|(\w+))", re.S)
DEFINITION = re.compile(r"^[^\s#].*?\b(\w+)::(~?\w+)\s*\(", re.M)
SCRIPT_FUNCTION = re.compile(r"\bfunction\s+(\w+)\s*\(|\b(\w+)\s*<-\s*function\b")
SCRIPT_NATIVE_CALL = re.compile(r"(?<![\w.])([Cc]pp\w+)\s*\(")
SCRIPT_NATIVE_STRING = re.compile(r'"([Cc]pp\w+)"|&quot;([Cc]pp\w+)&quot;')


def source_code(path):
    return COMMENT.sub(lambda m: m[1] or "", path.read_text(errors="ignore"))


SOURCES = {p: source_code(p) for p in sorted((ROOT / "src").rglob("*")) if p.suffix in (".h", ".cpp")}
HEADERS = {}
BASES = {}
for path, text in SOURCES.items():
    if path.suffix != ".h":
        continue
    for m in CLASS.finditer(text):
        HEADERS.setdefault(m[1], path)
        BASES.setdefault(m[1], re.findall(r"(?:public|protected|private)\s+(?:\w+::)*(\w+)", m[2] or ""))


def class_files(name):
    header = HEADERS.get(name)
    if not header:
        return []
    return [p for p in SOURCES if p.parent == header.parent and (p.stem == header.stem or p.stem.startswith(header.stem + "_"))]


def lineage(name):
    """The class first, then its bases and mix-ins, nearest first."""
    order, queue = [], [name]
    while queue:
        c = queue.pop(0)
        if c not in order:
            order.append(c)
            queue += BASES.get(c, [])
    return order


def overrides(name):
    header = HEADERS.get(name)
    text = SOURCES[header] if header else ""
    return set(re.findall(r"\b(\w+)\s*\([^;{]*\)[^;{]*\boverride\b", text))


def page_text(page):
    text = (ROOT / page).read_text()
    for include in re.findall(r'<script\s+href="res:///([\w.]+\.nut)"', text):
        text += (SCRIPTS / include).read_text()
    return text


def defined_functions(script):
    return {a or b for a, b in SCRIPT_FUNCTION.findall(script)}


def natives_called(script):
    names = set(SCRIPT_NATIVE_CALL.findall(script))
    names |= {a or b for a, b in SCRIPT_NATIVE_STRING.findall(script)}
    return names - defined_functions(script) - {"Cpp"}


def registered_natives(window):
    return {n for c in lineage(window) for f in class_files(c) for n in NATIVE_NAME.findall(SOURCES[f])}


def enclosing_definition(text, at):
    found = None
    for m in DEFINITION.finditer(text, 0, at):
        found = m
    return (found[1], found[2]) if found else (None, None)


def script_calls(path):
    """(target page's window or None for the caller's own, function, where) for each call in a file."""
    text = SOURCES[path]
    for m in CALL.finditer(text):
        helper, vm, literal, variable = m.groups()
        vm = re.sub(r"\s+", "", vm)
        if vm.startswith(("HSQUIRRELVM", "constHSQUIRRELVM")):
            continue  # a declaration or definition of a helper
        name = FIXED.get(helper) or literal
        if not name:
            continue  # a name passed in: the forwarders below name it
        where = "%s:%d" % (path.relative_to(ROOT), text.count("\n", 0, m.start()) + 1)
        if vm in OWN_PAGE:
            yield None, name, enclosing_definition(text, m.start()), where
        elif vm in OTHER_PAGE:
            yield OTHER_PAGE[vm], name, (None, None), where
        else:
            yield "?" + vm, name, (None, None), where
    for pattern, window in FORWARDERS.items():
        for m in pattern.finditer(text):
            yield window, m[1], (None, None), "%s:%d" % (path.relative_to(ROOT), text.count("\n", 0, m.start()) + 1)


def calls_on_page(window):
    """Every script function that code calls on `window`'s page, with where it is called."""
    chain = lineage(window)
    owners = {}
    for c in chain:
        owners[c] = c
    for helper, bound in BOUND_TO.items():
        if bound == window:
            for c in lineage(helper):
                owners.setdefault(c, window)
    found = {}
    for owner in owners:
        for path in class_files(owner):
            for target, name, (cls, method), where in script_calls(path):
                if target is None and owner in chain and cls in chain:
                    nearer = chain[: chain.index(cls)]
                    if any(method in overrides(c) for c in nearer):
                        continue  # the window replaces this method of its base
                if (target or window) == window:
                    found.setdefault(name, where)
    for path in SOURCES:
        for target, name, _, where in script_calls(path):
            if target == window:
                found.setdefault(name, where)
    return found


class PageBindings(unittest.TestCase):
    def test_every_page_has_its_window(self):
        pages = {p.name for p in PAGES.glob("*.svg")} - NOT_MODULE_PAGES
        self.assertEqual(pages, set(MODULE_PAGES), "a page without a window, or a window whose page is gone")
        code = "".join(SOURCES.values())
        for page, window in MODULE_PAGES.items():
            self.assertIn(window, HEADERS, "%s is declared nowhere" % window)
            loaded = "res:///" + page in code or "res:///%s_%%s.svg" % re.sub(r"_\d+$", "", page[:-4]) in code
            self.assertTrue(loaded, "nothing loads %s" % page)

    def test_every_native_a_page_calls_is_registered(self):
        for page, window in WINDOWS.items():
            with self.subTest(page=page):
                missing = natives_called(page_text(page)) - registered_natives(window)
                self.assertFalse(missing, "%s calls natives that %s never registers" % (page, window))

    def test_every_script_function_the_module_calls_is_defined(self):
        for page, window in WINDOWS.items():
            with self.subTest(page=page):
                defined = defined_functions(page_text(page))
                missing = {n: w for n, w in calls_on_page(window).items() if n not in defined and (window, n) not in MAY_LACK}
                self.assertFalse(missing, "%s lacks functions that %s calls" % (page, window))

    def test_every_call_and_registration_is_checked(self):
        checked = set()
        for window in list(WINDOWS.values()) + list(BOUND_TO):
            checked |= {f for c in lineage(window) for f in class_files(c)}
        for path, text in SOURCES.items():
            if path.name.startswith("script_call."):
                continue
            calls = list(script_calls(path))
            unknown = [w for target, _, _, w in calls if target and target.startswith("?")]
            self.assertFalse(unknown, "calls on a page this test cannot name")
            own = [w for target, _, _, w in calls if target is None]
            if own or NATIVE_NAME.search(text):
                self.assertTrue(path in checked, "%s calls a page or registers natives for a window not listed" % path)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
