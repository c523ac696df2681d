// One page: its window, its document, its script VM, its timers and the frame last shown.
// A page belongs to the thread that created it; every call on it comes from that thread.
#pragma once

#include "common/gdiplus.h"
#include "common/handle.h"
#include "document.h"
#include "suite/sorvane.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sorvane {

// A script that runs longer than this is stopped.
constexpr unsigned kScriptTimeLimitMs = 3000;
// Animation frames while a tween runs.
constexpr unsigned kFrameMs = 16;

struct ScriptTimer {
    int id = 0;
    unsigned long long due = 0;
    unsigned period = 0;  // 0: once
    HSQOBJECT function{};
    // A tween calls `function` with the eased progress 0..1, then `done`.
    bool tween = false;
    unsigned long long start = 0;
    unsigned duration = 0;
    int easing = 0;
    HSQOBJECT done{};
};

struct DecodedImage {
    std::unique_ptr<Gdiplus::Bitmap> bitmap;
    std::vector<uint8_t> bytes;  // the stream GDI+ reads from lives as long as the bitmap
};

struct Callbacks {
    XrReadyProc ready = nullptr;
    void* readyUser = nullptr;
    XrScriptInitProc scriptInit = nullptr;
    void* scriptInitUser = nullptr;
    XrResProc resource = nullptr;
    void* resourceUser = nullptr;
    XrMsgProc message = nullptr;
    XrPreTranslateProc preTranslate = nullptr;
    void* messageUser = nullptr;
    XrErrorProc error = nullptr;
    void* errorUser = nullptr;
};

class ScriptTimeout {};

// One sprite of a composed frame, as it was blended: a frame differs from the last only where
// such an entry came, went or changed.
struct Drawn {
    const Node* node = nullptr;
    unsigned long long stamp = 0;
    Rect bounds;
    unsigned opacity = 0;
    const Sprite* sprite = nullptr;  // valid while the frame is composed
    bool operator==(const Drawn& o) const {
        return node == o.node && stamp == o.stamp && bounds == o.bounds && opacity == o.opacity;
    }
};

}  // namespace sorvane

struct XrPage {
    HWND window = nullptr;
    DWORD thread = 0;
    void* user = nullptr;  // the host's object, given at creation; null once the window is gone
    sorvane::Callbacks callbacks;
    std::wstring url;
    sorvane::Document doc;

    HSQUIRRELVM vm = nullptr;
    bool scriptReady = false;
    bool stopped = false;  // a script was stopped by force: the VM is never entered again
    bool closed = false;   // the window is gone
    int callDepth = 0;     // scripts of this page on the stack
    int pins = 0;          // calls of ours on the stack that still use the page
    unsigned long long callStart = 0;
    int errorCount = 0;

    std::vector<sorvane::ScriptTimer> timers;
    int nextTimerId = 1;
    bool visible = false;
    bool timerRunning = false;

    bool needFrame = true;
    bool framePosted = false;
    int frameCount = 0;
    sorvane::Sprite frame;              // the page as last composed
    std::vector<sorvane::Drawn> drawn;  // what `frame` was composed of, in order
    unsigned long long stamps = 0;      // the last sprite stamp handed out
    sorvane::Rect frameDirty;           // where the bitmap differs from what the window was last given
    rz::UniqueDc frameDc;
    rz::UniqueBitmap frameBitmap;
    HGDIOBJ frameOld = nullptr;
    uint32_t* frameBits = nullptr;
    int frameW = 0, frameH = 0;

    std::map<std::wstring, sorvane::DecodedImage> images;
    void* rasterizer = nullptr;         // the shape rasteriser, made on first use
    std::vector<uint8_t> rasterPixels;  // its output, kept between shapes

    sorvane::Node* hovered = nullptr;
    sorvane::Node* pressed = nullptr;
    bool trackingLeave = false;
};

namespace sorvane {

// page.cpp
[[nodiscard]] bool RegisterPageClass();
XrPage* CreatePage(const XrWindowCreate& create, void* user);
void StartLoad(XrPage* page, const std::wstring& url);
void RequestFrame(XrPage* page);
void DrawFrame(XrPage* page);
// Brings the frame up to date without showing it; false when there is nothing to draw.
bool ComposeFrame(XrPage* page);
// The box of the pixels in which two frames of the same size differ; empty when they are equal.
[[nodiscard]] Rect ChangedBox(const uint32_t* before, const uint32_t* after, int width, int height);
// The same, looking only inside `within`.
[[nodiscard]] Rect ChangedBox(const uint32_t* before, const uint32_t* after, int width, int height, const Rect& within);
void CopyFrameTo(XrPage* page, HDC dc, const RECT& rect);
void ScheduleTimers(XrPage* page);
// Pages closed during a script call are freed here, once no call of theirs runs.
void FreeClosedPages();
void ForEachPageOfThread(void (*f)(XrPage*));
// Reads a resource: "file:///" here, every other address through the host's handler.
[[nodiscard]] bool FetchResource(XrPage* page, const std::wstring& url, std::string& out);

// render.cpp
// Makes the sprites of everything that changed; the frame is then their composition.
void PrepareTree(XrPage* page, Node* node, const Matrix& parent);
void ComposeTree(XrPage* page, Node* node, Sprite& target, unsigned opacity);
// The sprites that make up the page, in the order they are blended.
void ListTree(const Node* node, unsigned opacity, std::vector<Drawn>& out);
// Where two frames composed of `before` and `after` may differ.
[[nodiscard]] Rect Damage(const std::vector<Drawn>& before, const std::vector<Drawn>& after);
[[nodiscard]] Node* HitTest(Node* node, int x, int y);
void DeleteRasterizer(XrPage* page);
[[nodiscard]] bool MeasureText(const std::wstring& text, float size, const std::wstring& face, bool bold, int width,
                               int& outWidth, int& outHeight);

// script.cpp
[[nodiscard]] bool OpenScript(XrPage* page);
// Runs the scripts in order; false when one could not be read, did not compile or failed.
bool RunDocumentScripts(XrPage* page, const std::vector<Node*>& scripts);
void RunHandler(XrPage* page, Node* node, const char* event);
void RunTimers(XrPage* page);
void CloseScript(XrPage* page);
void ReportError(XrPage* page, const wchar_t* kind, intptr_t second, intptr_t third, intptr_t fourth = 0,
                 intptr_t fifth = 0);
void ReportLoadError(XrPage* page, const std::wstring& what, const std::wstring& why);
void ForgetNode(XrPage* page, Node* node);

}  // namespace sorvane
