// The page's Squirrel VM: what scripts may call (the `xr` table and the host's natives), running
// scripts with a time limit, timers and tweens, and reporting script errors to the host.
#include "common/text.h"
#include "page.h"
#include "script_nesting.h"

#include <sqstdmath.h>
#include <sqstdstring.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sorvane {
namespace {

// OpenScript stores the page as the VM's foreign pointer, so natives and hooks reach their page
// without globals. The result can be null, and callers test for it.
XrPage* PageOf(HSQUIRRELVM v) { return v ? static_cast<XrPage*>(sq_getforeignptr(v)) : nullptr; }

// Runs `f`, which enters the VM, with the page's stopwatch running. A script that runs too long
// is stopped by an exception from the debug hook; the VM is then never entered again.
template <typename F>
bool Guarded(XrPage* page, F&& f) {
    // True says only that `f` came back. Whether the script itself succeeded must be taken from
    // the sq_call result inside `f`.
    if (page->stopped || !page->vm) return false;
    // Guards nest when a script reaches a native that runs another script. The inner one gets a
    // fresh limit, and restoring the start at the end makes its time count against the outer one:
    // outer start 1000, inner 1800 to 2100, and the outer has then used 1100 ms.
    const unsigned long long saved = page->callStart;
    page->callStart = ::GetTickCount64();
    ++page->callDepth;
    bool ok = true;
    try {
        f();
    } catch (const ScriptTimeout&) {
        ok = false;
        // With nested guards the innermost catches first, and HostNative or AdoptAndRun throws
        // again for the outer ones. This test keeps the second catch from reporting the same stop
        // twice.
        if (!page->stopped) {
            // Set before the report, so that a host callback calling back into the script is
            // refused by Guarded and XrSqCall.
            page->stopped = true;
            // The function references are dropped without sq_release, because the VM must not be
            // touched any more.
            page->timers.clear();
            ::OutputDebugStringW((L"sorvane: a script of " + page->url + L" ran too long and was stopped\n").c_str());
            ReportError(page, L"*load script error*", 1, reinterpret_cast<intptr_t>(page->url.c_str()));
        }
    }
    --page->callDepth;
    page->callStart = saved;
    return ok;
}

// The limit is tested only when the VM calls this hook, so a long native is not interrupted
// halfway. At depth zero no guard is active and callStart means nothing, hence the depth test.
void Hook(HSQUIRRELVM v, SQInteger, const SQChar*, SQInteger, const SQChar*) {
    XrPage* page = PageOf(v);
    if (page && page->callDepth > 0 && ::GetTickCount64() - page->callStart > kScriptTimeLimitMs) throw ScriptTimeout{};
}

// Every native of the host runs through here: the time it spends does not count against the
// script, and a script stopped meanwhile is not resumed.
SQInteger HostNative(HSQUIRRELVM v) {
    // Squirrel pushes a closure's free variables after the arguments, so the real function bound
    // by XrRegisterHostNative lies on top. It is popped so that the host's function finds just its
    // own arguments.
    SQUserPointer function = nullptr;
    sq_getuserpointer(v, -1, &function);
    sq_poptop(v);
    XrPage* page = PageOf(v);
    const unsigned long long started = ::GetTickCount64();
    const SQInteger result = reinterpret_cast<SQFUNCTION>(function)(v);
    if (page) {
        // Moving the start forward hides the native's time. With a start of 1000 and a native
        // running from 1200 to 1700, the start becomes 1500 and the script has still used 200 ms.
        page->callStart += ::GetTickCount64() - started;
        // An inner guard has already swallowed the timeout, for instance one in XrSqCall. It is
        // thrown again to unwind the script that called this native.
        if (page->stopped) throw ScriptTimeout{};
    }
    return result;
}

void Print(HSQUIRRELVM, const SQChar* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    std::wstring line = rz::FormatV(pattern, args);
    va_end(args);
    line += L"\n";
    ::OutputDebugStringW(line.c_str());
}

void CompilerError(HSQUIRRELVM v, const SQChar* message, const SQChar* source, SQInteger line, SQInteger column) {
    if (XrPage* page = PageOf(v))
        ReportError(page, L"*compiler error*", reinterpret_cast<intptr_t>(source), intptr_t(line), intptr_t(column),
                    reinterpret_cast<intptr_t>(message));
}

SQInteger ErrorHandler(HSQUIRRELVM v) {
    XrPage* page = PageOf(v);
    const SQChar* message = L"";
    if (sq_gettop(v) >= 2) {
        // Slot 1 is `this` and slot 2 the thrown value, which need not be a string. sq_tostring
        // pushes its result, so the text is read from the top and stays alive on the stack until
        // the handler returns. If the conversion fails, the message stays empty.
        if (SQ_SUCCEEDED(sq_tostring(v, 2))) {
            sq_getstring(v, -1, &message);
        }
    }
    if (!page) return 0;
    ++page->errorCount;
    if (page->callbacks.error) {
        ReportError(page, L"*script error*", page->errorCount, reinterpret_cast<intptr_t>(message));
    } else {
        SQStackInfos si;
        std::wstring line = L"sorvane: script error: " + std::wstring(message);
        // Level 0 is this handler's own call; level 1 is the function that was running when the
        // error came.
        if (SQ_SUCCEEDED(sq_stackinfos(v, 1, &si)))
            line += rz::Format(L" in %s line %d", si.funcname ? si.funcname : L"?", int(si.line));
        ::OutputDebugStringW((line + L"\n").c_str());
    }
    return 0;
}

std::string ArgText(HSQUIRRELVM v, SQInteger index) {
    const SQChar* s = nullptr;
    switch (sq_gettype(v, index)) {
        case OT_STRING:
            sq_getstring(v, index, &s);
            return rz::WideToUtf8(s ? s : L"");
        case OT_INTEGER: {
            SQInteger i = 0;
            sq_getinteger(v, index, &i);
            return std::to_string(i);
        }
        case OT_FLOAT: {
            SQFloat f = 0;
            sq_getfloat(v, index, &f);
            char buffer[32];
            // %g keeps six significant digits: 0.5 gives "0.5", but 1234567.0 gives "1.23457e+06".
            // Integers take the exact path above.
            std::snprintf(buffer, sizeof buffer, "%g", double(f));
            return buffer;
        }
        case OT_BOOL: {
            SQBool b = SQFalse;
            sq_getbool(v, index, &b);
            return b ? "true" : "false";
        }
        default:
            return {};
    }
}

std::wstring ArgWide(HSQUIRRELVM v, SQInteger index) {
    const SQChar* s = nullptr;
    if (sq_gettype(v, index) == OT_STRING && SQ_SUCCEEDED(sq_getstring(v, index, &s)) && s) return s;
    return rz::Utf8ToWide(ArgText(v, index));
}

SQInteger ArgInt(HSQUIRRELVM v, SQInteger index, SQInteger fallback = 0) {
    SQInteger i = fallback;
    // A missing argument and one that is not convertible both give the fallback; `i` is set again
    // in case the failed call wrote to it.
    if (sq_gettop(v) >= index && SQ_FAILED(sq_getinteger(v, index, &i))) i = fallback;
    return i;
}

bool ArgBool(HSQUIRRELVM v, SQInteger index, bool fallback) {
    // Null counts as left out, so a script can pass null to reach a later argument and still get
    // the default here.
    if (sq_gettop(v) < index || sq_gettype(v, index) == OT_NULL) return fallback;
    HSQOBJECT o;
    sq_getstackobj(v, index, &o);
    return sq_objtobool(&o) != SQFalse;
}

// Ids go through ArgText, so a script may pass the number 7 for the element with id "7".
Node* ArgNode(HSQUIRRELVM v, XrPage* page, SQInteger index) { return page->doc.ById(ArgText(v, index)); }

SQInteger PushBool(HSQUIRRELVM v, bool b) {
    sq_pushbool(v, b ? SQTrue : SQFalse);
    return 1;
}

// Callers come here only after a real change, so writing the same value again costs no frame.
void Changed(XrPage* page, Node* node, std::string_view what) {
    page->doc.AttributeChanged(node, what);
    RequestFrame(page);
}

// xr.attr(id, name, value): sets an attribute; null removes it.
SQInteger XrAttr(HSQUIRRELVM v) {
    XrPage* page = PageOf(v);
    Node* node = page ? ArgNode(v, page, 2) : nullptr;
    // Slot 1 is `this`, so the id, name and value are slots 2 to 4. A call without a value is
    // refused instead of being taken for null, which would erase the attribute.
    if (!node || sq_gettop(v) < 4) return PushBool(v, false);
    const std::string name = ArgText(v, 3);
    const bool changed = sq_gettype(v, 4) == OT_NULL ? node->Erase(name) : node->Set(name, ArgText(v, 4));
    if (changed) Changed(page, node, name);
    return PushBool(v, true);
}

// xr.get(id, name): the attribute's text, or null.
SQInteger XrGet(HSQUIRRELVM v) {
    XrPage* page = PageOf(v);
    Node* node = page ? ArgNode(v, page, 2) : nullptr;
    const std::string* value = node ? node->Find(ArgText(v, 3)) : nullptr;
    if (!value) {
        sq_pushnull(v);
        return 1;
    }
    const std::wstring wide = rz::Utf8ToWide(*value);
    sq_pushstring(v, wide.c_str(), SQInteger(wide.size()));
    return 1;
}

// xr.text(id, text): the content of a <text> element.
SQInteger XrText(HSQUIRRELVM v) {
    XrPage* page = PageOf(v);
    Node* node = page ? ArgNode(v, page, 2) : nullptr;
    if (!node) return PushBool(v, false);
    std::string text = ArgText(v, 3);
    if (text != node->text) {
        node->text = std::move(text);
        Changed(page, node, "#text");
    }
    return PushBool(v, true);
}

// xr.show(id, visible)
SQInteger XrShow(HSQUIRRELVM v) {
    XrPage* page = PageOf(v);
    Node* node = page ? ArgNode(v, page, 2) : nullptr;
    if (!node) return PushBool(v, false);
    // Showing erases the attribute instead of writing a visible value, so a visibility set by the
    // markup is lost as well. A missing second argument means show.
    const bool changed = ArgBool(v, 3, true) ? node->Erase("visibility") : node->Set("visibility", "hidden");
    if (changed) Changed(page, node, "visibility");
    return PushBool(v, true);
}

// With `whole`, a file one of whose scripts fails takes back what it appended and answers false,
// so that the page keeps the look it had.
bool AdoptAndRun(XrPage* page, Node* parent, const std::string& markup, const std::wstring& what, bool whole = false) {
    ParseResult parsed = ParseSvg(markup);
    if (!parsed.root) {
        ReportLoadError(page, what, rz::Utf8ToWide(parsed.error));
        return false;
    }
    const size_t before = parent->children.size();
    const std::vector<Node*> scripts = page->doc.Adopt(parent, std::move(parsed.root));
    RequestFrame(page);
    const bool ran = RunDocumentScripts(page, scripts);
    // Returning here would resume the calling script in a VM that was abandoned mid-call. The
    // throw carries the stop to the next guard out, and the appended nodes stay.
    if (page->stopped) throw ScriptTimeout{};
    if (ran || !whole) return true;
    std::vector<Node*> appended;
    // The pointers are collected first, so that the removals do not change the list while it is
    // being walked.
    for (size_t i = before; i < parent->children.size(); ++i) appended.push_back(parent->children[i].get());
    for (Node* node : appended) page->doc.Remove(node, [page](Node* n) { ForgetNode(page, n); });
    return false;
}

// xr.insert(parentId, markup): appends SVG elements (without the <svg> around them).
SQInteger XrInsert(HSQUIRRELVM v) {
    XrPage* page = PageOf(v);
    Node* parent = page ? ArgNode(v, page, 2) : nullptr;
    if (!parent) return PushBool(v, false);
    // The parser wants a single root, so the fragment gets one. Since `whole` is left false, the
    // answer is true once the markup parses, even if a script in it fails.
    return PushBool(v, AdoptAndRun(page, parent, "<svg>" + ArgText(v, 3) + "</svg>", L"xr.insert"));
}

// xr.load(parentId, url): appends the elements of another SVG file and runs its scripts.
SQInteger XrLoad(HSQUIRRELVM v) {
    XrPage* page = PageOf(v);
    Node* parent = page ? ArgNode(v, page, 2) : nullptr;
    if (!parent) return PushBool(v, false);
    const std::wstring url = ArgWide(v, 3);
    std::string bytes;
    if (!FetchResource(page, url, bytes)) {
        ReportLoadError(page, url, L"missing page");
        return PushBool(v, false);
    }
    return PushBool(v, AdoptAndRun(page, parent, bytes, url, true));
}

// xr.remove(id)
SQInteger XrRemove(HSQUIRRELVM v) {
    XrPage* page = PageOf(v);
    Node* node = page ? ArgNode(v, page, 2) : nullptr;
    if (!node || node == page->doc.Root()) return PushBool(v, false);
    page->doc.Remove(node, [page](Node* n) { ForgetNode(page, n); });
    RequestFrame(page);
    return PushBool(v, true);
}

// An HSQOBJECT holds no reference by itself, so both functions are referenced here for as long as
// the timer lives, and ReleaseTimer must be called exactly once to match. A null `done` is not
// reference counted and passes through both calls unchanged.
int AddTimer(HSQUIRRELVM v, XrPage* page, ScriptTimer timer) {
    timer.id = page->nextTimerId++;
    sq_addref(v, &timer.function);
    sq_addref(v, &timer.done);
    page->timers.push_back(timer);
    ScheduleTimers(page);
    return timer.id;
}

HSQOBJECT ArgObject(HSQUIRRELVM v, SQInteger index) {
    HSQOBJECT o;
    sq_resetobject(&o);
    if (sq_gettop(v) >= index) sq_getstackobj(v, index, &o);
    return o;
}

// xr.timer(ms, function, repeat = false) -> id
SQInteger XrTimer(HSQUIRRELVM v) {
    XrPage* page = PageOf(v);
    if (!page || sq_gettype(v, 3) != OT_CLOSURE) return 0;
    ScriptTimer t;
    // Zero and negative times become 1 ms. A repeating timer therefore never has period 0, which
    // RunTimers reads as "run once".
    const SQInteger ms = std::max<SQInteger>(ArgInt(v, 2), 1);
    t.period = ArgBool(v, 4, false) ? unsigned(ms) : 0;
    t.due = ::GetTickCount64() + unsigned(ms);
    t.function = ArgObject(v, 3);
    sq_resetobject(&t.done);
    sq_pushinteger(v, AddTimer(v, page, t));
    return 1;
}

// xr.tween(ms, function(t), done = null, easing = "inout") -> id; easing "linear", "in", "out", "inout".
SQInteger XrTween(HSQUIRRELVM v) {
    XrPage* page = PageOf(v);
    if (!page || sq_gettype(v, 3) != OT_CLOSURE) return 0;
    ScriptTimer t;
    t.tween = true;
    t.start = ::GetTickCount64();
    // At least 1, because RunTimers divides by it.
    t.duration = unsigned(std::max<SQInteger>(ArgInt(v, 2), 1));
    t.due = t.start;
    t.function = ArgObject(v, 3);
    t.done = sq_gettop(v) >= 4 && sq_gettype(v, 4) == OT_CLOSURE ? ArgObject(v, 4) : HSQOBJECT{};
    if (sq_gettype(v, 4) != OT_CLOSURE) sq_resetobject(&t.done);
    const std::string easing = sq_gettop(v) >= 5 ? ArgText(v, 5) : "inout";
    // The numbers are the cases of Ease; an unknown name falls to 3, the same as "inout".
    t.easing = easing == "linear" ? 0 : easing == "in" ? 1 : easing == "out" ? 2 : 3;
    sq_pushinteger(v, AddTimer(v, page, t));
    return 1;
}

void ReleaseTimer(XrPage* page, ScriptTimer& t) {
    if (page->stopped || !page->vm) return;
    sq_release(page->vm, &t.function);
    sq_release(page->vm, &t.done);
}

// xr.cancel(id)
SQInteger XrCancel(HSQUIRRELVM v) {
    XrPage* page = PageOf(v);
    if (!page) return 0;
    const SQInteger id = ArgInt(v, 2);
    auto it = std::find_if(page->timers.begin(), page->timers.end(), [id](const ScriptTimer& t) { return t.id == id; });
    // A one-shot timer, or a tween at its last step, is already off the list while its callback
    // runs. Cancelling it from there answers false, and RunTimers remains the one that releases
    // it.
    if (it == page->timers.end()) return PushBool(v, false);
    ReleaseTimer(page, *it);
    page->timers.erase(it);
    ScheduleTimers(page);
    return PushBool(v, true);
}

// xr.measure(text, size, width = 0, bold = false, face = "") -> {width, height}
SQInteger XrMeasure(HSQUIRRELVM v) {
    SQFloat size = 12;
    if (sq_gettop(v) >= 3) sq_getfloat(v, 3, &size);
    int w = 0, h = 0;
    (void)MeasureText(ArgWide(v, 2), float(size), sq_gettop(v) >= 6 ? ArgWide(v, 6) : L"", ArgBool(v, 5, false),
                      int(ArgInt(v, 4)), w, h);
    // sq_newslot takes the key and value off the stack, so the table is on top again after each
    // pair and ends up as the return value.
    sq_newtable(v);
    sq_pushstring(v, L"width", -1);
    sq_pushinteger(v, w);
    sq_newslot(v, -3, SQFalse);
    sq_pushstring(v, L"height", -1);
    sq_pushinteger(v, h);
    sq_newslot(v, -3, SQFalse);
    return 1;
}

// xr.now(): milliseconds, for animations.
SQInteger XrNow(HSQUIRRELVM v) {
    // Thirty bits keep the number non-negative even in a 32-bit SQInteger. It starts again at 0
    // about every 12.4 days, so a difference taken across that point is negative.
    sq_pushinteger(v, SQInteger(::GetTickCount64() & 0x3FFFFFFF));
    return 1;
}

void RegisterTable(HSQUIRRELVM v) {
    static const struct {
        const wchar_t* name;
        SQFUNCTION function;
    } kFunctions[] = {{L"attr", XrAttr},     {L"get", XrGet},       {L"text", XrText},       {L"show", XrShow},
                      {L"insert", XrInsert}, {L"load", XrLoad},     {L"remove", XrRemove},   {L"timer", XrTimer},
                      {L"tween", XrTween},   {L"cancel", XrCancel}, {L"measure", XrMeasure}, {L"now", XrNow}};
    sq_pushroottable(v);
    sq_pushstring(v, L"xr", -1);
    sq_newtable(v);
    for (const auto& f : kFunctions) {
        sq_pushstring(v, f.name, -1);
        sq_newclosure(v, f.function, 0);
        sq_setnativeclosurename(v, -1, f.name);
        sq_newslot(v, -3, SQFalse);
    }
    // The stack here is root table, "xr", new table, so -3 now means the root table; inside the
    // loop the same index meant the new one.
    sq_newslot(v, -3, SQFalse);
    // What could switch off the time limit or the error reports, or park the VM, is not for pages.
    for (const wchar_t* name : {L"setdebughook", L"seterrorhandler", L"enabledebuginfo", L"suspend"}) {
        sq_pushstring(v, name, -1);
        sq_deleteslot(v, -2, SQFalse);
    }
    sq_pop(v, 1);
}

bool RunBuffer(XrPage* page, const std::wstring& code, const std::wstring& name) {
    HSQUIRRELVM v = page->vm;
    if (!v || page->stopped) return false;
    // The check has to come before sq_compilebuffer: it estimates the stack and registers that
    // compiling would take, and the refusal must fall before the compiler begins to recurse.
    if (const ScriptRefusal refusal = CheckScriptNesting(code); refusal != ScriptRefusal::None) {
        static constexpr const wchar_t* kWhy[] = {L"", L"script nested too deep",
                                                  L"a function needs too many registers", L"script too long",
                                                  L"a value assigned to an expression"};
        // The refusal's value is the index, so the texts must stay in the order of the
        // ScriptRefusal values.
        const wchar_t* why = kWhy[size_t(refusal)];
        ReportError(page, L"*compiler error*", reinterpret_cast<intptr_t>(name.c_str()), 0, 0,
                    reinterpret_cast<intptr_t>(why));
        return false;
    }
    const SQInteger top = sq_gettop(v);
    // Compiling runs no script code and is left outside the guard. Syntax errors reach the host
    // through CompilerError.
    if (SQ_FAILED(sq_compilebuffer(v, code.c_str(), SQInteger(code.size()), name.c_str(), SQTrue))) {
        sq_settop(v, top);
        return false;
    }
    bool ok = false;
    const bool finished = Guarded(page, [&] {
        sq_pushroottable(v);
        ok = SQ_SUCCEEDED(sq_call(v, 1, SQFalse, SQTrue));
    });
    // sq_call leaves the closure on the stack, and resetting the top drops it. After a timeout the
    // stack is abandoned and must not be touched.
    if (finished) sq_settop(v, top);
    return ok && finished;
}

void CallTimer(XrPage* page, const HSQOBJECT& function, const SQFloat* progress) {
    HSQUIRRELVM v = page->vm;
    const SQInteger top = sq_gettop(v);
    const bool finished = Guarded(page, [&] {
        sq_pushobject(v, function);
        sq_pushroottable(v);
        if (progress) sq_pushfloat(v, *progress);
        // The count includes `this`, the root table: 2 with a progress value, 1 without.
        sq_call(v, progress ? 2 : 1, SQFalse, SQTrue);
    });
    if (finished) sq_settop(v, top);
}

// Expects `t` from 0 to 1, and every curve runs from 0 to 1. At 0.25 the cases give 0.25,
// 0.015625, 0.578125 and 0.0625; the two halves of the last curve meet at 0.5.
float Ease(int easing, float t) {
    switch (easing) {
        case 0:
            return t;
        case 1:
            return t * t * t;
        case 2:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        default:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    }
}

}  // namespace

bool OpenScript(XrPage* page) {
    HSQUIRRELVM v = sq_open(1024);
    if (!v) return false;
    page->vm = v;
    page->stopped = false;
    sq_setforeignptr(v, page);
    sq_setprintfunc(v, Print, Print);
    // Must be on before any script is compiled: without line information in the compiled code the
    // hook is not called line by line, and a loop without calls would escape the time limit.
    sq_enabledebuginfo(v, SQTrue);
    sq_setnativedebughook(v, Hook);
    sq_setcompilererrorhandler(v, CompilerError);
    sq_newclosure(v, ErrorHandler, 0);
    sq_seterrorhandler(v);
    sq_pushroottable(v);
    sqstd_register_mathlib(v);
    sqstd_register_stringlib(v);
    sq_pop(v, 1);
    RegisterTable(v);
    return true;
}

void CloseScript(XrPage* page) {
    // The references go back while the VM still exists; page->vm may be cleared only after this
    // and sq_close.
    for (auto& t : page->timers) ReleaseTimer(page, t);
    page->timers.clear();
    // A VM stopped by force is left as it is: its stack was abandoned mid-call.
    if (page->vm && !page->stopped) sq_close(page->vm);
    page->vm = nullptr;
    page->scriptReady = false;
}

bool RunDocumentScripts(XrPage* page, const std::vector<Node*>& scripts) {
    bool all = true;
    for (Node* s : scripts) {
        // Asked before each script, since the one before may have closed the page or been stopped.
        if (page->closed || page->stopped) return false;
        if (const std::string* href = s->Find("href"); href && !href->empty()) {
            const std::wstring url = rz::Utf8ToWide(*href);
            std::string bytes;
            if (!FetchResource(page, url, bytes)) {
                ReportError(page, L"*load script error*", 0, reinterpret_cast<intptr_t>(url.c_str()));
                all = false;
                continue;
            }
            // The call stands before `&& all` on purpose: the other way round, one failure would
            // keep all later scripts from running.
            all = RunBuffer(page, rz::Utf8ToWide(bytes), url) && all;
        } else {
            all = RunBuffer(page, rz::Utf8ToWide(s->text), page->url) && all;
        }
    }
    return all;
}

void RunHandler(XrPage* page, Node* node, const char* event) {
    if (!page->scriptReady) return;
    const std::string* code = node->Find(event);
    if (!code || code->empty()) return;
    // The conversion makes a copy of the code, so a handler may change or erase its own attribute
    // while it runs.
    RunBuffer(page, rz::Utf8ToWide(*code), page->url);
}

void RunTimers(XrPage* page) {
    if (!page->vm || page->stopped) return;
    const unsigned long long now = ::GetTickCount64();
    // Ids are kept instead of iterators because callbacks can add and cancel timers, which changes
    // the vector. Timers added during this pass wait for the next one, and cancelled ones are
    // skipped by the lookup below.
    std::vector<int> due;
    for (const auto& t : page->timers)
        if (t.due <= now) due.push_back(t.id);
    for (int id : due) {
        if (page->closed || page->stopped) return;
        auto it =
            std::find_if(page->timers.begin(), page->timers.end(), [id](const ScriptTimer& t) { return t.id == id; });
        if (it == page->timers.end()) continue;
        ScriptTimer t = *it;
        bool last = false;
        SQFloat progress = 0;
        if (t.tween) {
            // With start 1000 and duration 200, a pass at 1050 gives 0.25, which "inout" turns
            // into 0.0625. A late pass at 1250 is capped at 1, so the last call always gets the
            // end value.
            const float raw = std::min(1.0f, float(now - t.start) / float(t.duration));
            progress = Ease(t.easing, raw);
            last = raw >= 1.0f;
            it->due = now + kFrameMs;
        } else if (t.period) {
            // Keeps the rhythm when slightly late and drops missed runs when very late. With
            // period 100 and due 1000, a pass at 1030 sets 1100, but one at 1250 sets 1251.
            it->due = std::max(t.due + t.period, now + 1);
        } else {
            last = true;
        }
        // Taken off the list first, so that a callback that cancels or adds timers sees the truth.
        if (last) page->timers.erase(it);
        CallTimer(page, t.function, t.tween ? &progress : nullptr);
        if (last && t.tween && !page->stopped && sq_type(t.done) == OT_CLOSURE) CallTimer(page, t.done, nullptr);
        // Released only after both callbacks, as the copy `t` holds the last use of these
        // references.
        if (last) ReleaseTimer(page, t);
    }
}

void ReportError(XrPage* page, const wchar_t* kind, intptr_t second, intptr_t third, intptr_t fourth, intptr_t fifth) {
    if (page->callbacks.error) {
        // Text arguments are addresses, often of a caller's local string, so the callback must
        // copy whatever it wants to keep after returning.
        page->callbacks.error(page->callbacks.errorUser, page->vm, kind, second, third, fourth, fifth);
        return;
    }
    ::OutputDebugStringW((std::wstring(L"sorvane: ") + kind + L" in " + page->url + L"\n").c_str());
}

void ReportLoadError(XrPage* page, const std::wstring& what, const std::wstring& why) {
    ReportError(page, L"*load res error*", reinterpret_cast<intptr_t>(what.c_str()),
                reinterpret_cast<intptr_t>(why.c_str()));
}

// Passed to the document's Remove, so that the hover and press pointers do not outlive the node
// they point to.
void ForgetNode(XrPage* page, Node* node) {
    if (page->hovered == node) page->hovered = nullptr;
    if (page->pressed == node) page->pressed = nullptr;
}

}  // namespace sorvane

// The host's sq_call: the same call, but a script that runs too long is stopped here, inside the
// engine, and the host gets an error back.
extern "C" SQRESULT XR_CALL XrSqCall(HSQUIRRELVM v, SQInteger params, SQBool retval, SQBool raiseerror) {
    XrPage* page = sorvane::PageOf(v);
    if (!page) return sq_call(v, params, retval, raiseerror);
    if (page->stopped) {
        // Takes off the arguments as sq_call would, so the host finds the stack in the shape it
        // expects after a failed call.
        sq_pop(v, params);
        return SQ_ERROR;
    }
    // Stays an error if the guard catches a timeout, because the assignment in the lambda is then
    // never reached.
    SQRESULT result = SQ_ERROR;
    sorvane::Guarded(page, [&] { result = sq_call(v, params, retval, raiseerror); });
    return result;
}

extern "C" int XR_CALL XrRegisterHostNative(HSQUIRRELVM v, SQFUNCTION function, const wchar_t* name) {
    if (!v || !function || !name) return -1;
    sq_pushroottable(v);
    sq_pushstring(v, name, -1);
    sq_pushuserpointer(v, reinterpret_cast<SQUserPointer>(function));
    // The 1 binds the function pointer just pushed as a free variable, where HostNative looks for
    // it. The closure then takes its place on the stack, leaving root table, name, closure for
    // sq_newslot.
    sq_newclosure(v, sorvane::HostNative, 1);
    sq_setnativeclosurename(v, -1, name);
    sq_newslot(v, -3, SQFalse);
    sq_pop(v, 1);
    return 0;
}
