/*
 * Plays an animation inside a window by driving an engine object obtained from a separately loaded
 * library. Load collects the segments from the XML, and the first WM_WINDOWPOSCHANGED creates the
 * player and hands them over. From then on mouse messages start segments, WM_PAINT lets the engine
 * draw, and the engine calls OnPagUpdate, which posts a repaint request to the host window.
 * Without the library or a player the item stays a working window that draws nothing and answers 0
 * to play calls.
 */
#include "lmui/lm_pag_item.h"

#include "common/handle.h"
#include "common/module_holder.h"
#include "common/module_path.h"
#include "common/text.h"
#include "lmui/lm_values.h"
#include "suite/class_object.h"

#include <tinyxml.h>

#include <string>
#include <vector>

namespace {
constexpr wchar_t kEngineLibrary[] = L"vantoreel.dll";

// The engine, loaded beside the host program on first use and kept for the life of the process.
class PagEngine {
public:
    static pag::IPagEngine* Get() {
        // Built on the first call. If any step of the loading fails, m_engine stays null and later
        // calls answer null without trying again.
        static PagEngine engine;
        return engine.m_engine;
    }

private:
    PagEngine() {
        if (!m_module.Load((rz::GetModuleDir(nullptr) + kEngineLibrary).c_str())) return;
        const auto getClassObject = reinterpret_cast<suite::GetClassObjectFunction>(
            reinterpret_cast<void*>(m_module.GetProc("DllGetClassObject")));
        if (!getClassObject) return;
        // The object stays null when the library does not provide it, so the pointer is tested
        // rather than the call's result. The dynamic_cast also gives null if the named interface
        // is of another type.
        void* object = nullptr;
        getClassObject(&pag::kEngineClassId, &object);
        auto* base = static_cast<pag::IBaseInterface*>(object);
        if (base) m_engine = dynamic_cast<pag::IPagEngine*>(base->QueryInterfaceByName("pagengine"));
    }

    rz::KModuleHolder m_module;
    pag::IPagEngine* m_engine = nullptr;
};

int Number(const TiXmlElement& element, const char* name, int fallback) {
    const char* text = element.Attribute(name);
    return text ? lm::ParseInt(text) : fallback;
}
}  // namespace

// With a scale of 1.5, "10, 20, 200, -0" gives left 10, top 20, right 300 and bottom kOwnEdge. On
// failure the caller's region is left as it was.
bool LmParsePagRegion(const char* text, const std::function<int(int)>& scale, RECT& region) {
    if (!text) return false;
    std::string packed;
    for (const char* c = text; *c; ++c)
        if (*c != ' ') packed += *c;
    std::vector<std::string> parts;
    // Empty parts are kept and counted, so "1,2,3," has four parts and "1,2,3" has three.
    for (size_t start = 0;;) {
        const size_t comma = packed.find(',', start);
        parts.push_back(packed.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (parts.size() != 4) return false;
    auto edge = [&](const std::string& part) {
        // Compared as text, because parsed as a number "-0" could not be told from a plain 0.
        return part == "-0" ? CLmPagItem::kOwnEdge : scale(lm::ParseInt(part.c_str()));
    };
    region = RECT{lm::ParseInt(parts[0].c_str()), lm::ParseInt(parts[1].c_str()), edge(parts[2]), edge(parts[3])};
    return true;
}

// The engine was given this object as its callback, so the player has to go before the object
// does.
CLmPagItem::~CLmPagItem() { DestroyPlayer(); }

BOOL CLmPagItem::Load(const TiXmlElement* element) {
    if (!CLmWindow::Load(element)) return FALSE;
    for (const TiXmlElement* e = element->FirstChildElement("animate_node"); e;
         e = e->NextSiblingElement("animate_node"))
        LoadSegment(*e);
    return TRUE;
}

void CLmPagItem::LoadSegment(const TiXmlElement& element) {
    Segment segment;
    segment.type = Number(element, "type", 1);
    segment.startFrame = Number(element, "startframe", 0);
    segment.endFrame = Number(element, "endframe", 0);
    segment.durationMs = Number(element, "durationms", 0);
    segment.loop = Number(element, "loop", 0);
    segment.canInterrupt = Number(element, "caninterrupt", 1);
    RECT region{};
    if (LmParsePagRegion(
            element.Attribute("rgn"), [this](int v) { return ScaleForDpi(v); }, region))
        segment.region = region;
    // The type is the key: a later node with the same type replaces the earlier one. Without a
    // valid rgn the segment's region stays empty.
    m_segments[segment.type] = segment;
}

HRESULT CLmPagItem::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmWindow::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name);
    // The extension is added here, so the value "intro" becomes "intro.pag".
    if (n == "pagfile") return m_path = rz::Format(L"%s.pag", rz::CodePageToWide(value, CP_THREAD_ACP).c_str()), S_OK;
    if (n == "offscreen") return m_offscreen = lm::ParseInt(value), S_OK;
    if (n == "rgbfix") return m_rgbFix = lm::ParseInt(value), S_OK;
    return E_FAIL;
}

void CLmPagItem::CreatePlayer() {
    if (m_created) return;
    // Set before the attempt, so a failure is remembered too. The player takes the path, size and
    // segments as they are now; values that change later do not reach it from here.
    m_created = true;
    pag::IPagEngine* engine = PagEngine::Get();
    if (!engine) return;
    m_player = engine->CreatePlayer(HostWindow(), m_offscreen, m_path.c_str(), Width(), Height(), m_rgbFix);
    if (!m_player) return;
    engine->SetCallBack(m_player, this);
    for (const auto& [type, s] : m_segments)
        engine->AddSegment(m_player, type, s.startFrame, s.endFrame, s.durationMs, s.loop, s.canInterrupt);
}

void CLmPagItem::DestroyPlayer() {
    if (!m_created) return;
    // Clearing the flag allows CreatePlayer to run again. m_player is zeroed before the engine is
    // called, so a call back into this object during the destruction finds no player.
    m_created = false;
    const pag::PlayerHandle player = m_player;
    m_player = 0;
    if (player)
        if (pag::IPagEngine* engine = PagEngine::Get()) engine->DestroyPlayer(player);
}

int CLmPagItem::PlayPag(int type, int argument) {
    // The player is tested first, so a play call on an item without one does not load the engine
    // library.
    pag::IPagEngine* engine = m_player ? PagEngine::Get() : nullptr;
    return engine ? engine->Play(m_player, type, argument) : 0;
}

int CLmPagItem::SignalPag(int value) {
    pag::IPagEngine* engine = m_player ? PagEngine::Get() : nullptr;
    return engine ? engine->Next(m_player, value) : 0;
}

int CLmPagItem::OnPagUpdate(int, double) {
    if (HWND host = HostWindow()) {
        // Each edge is cut to 16 bits so that a negative value cannot spill into its neighbour's
        // half. Top 20 and left 10 pack to 20 * 65536 + 10 = 1310730. The message is posted, so
        // the engine does not wait for the painting.
        const auto word = [](LONG v) { return WPARAM(uint16_t(v)); };
        ::PostMessageW(host, lm::kMsgRepaintRect, word(m_rect.top) << 16 | word(m_rect.left),
                       LPARAM(word(m_rect.bottom) << 16 | word(m_rect.right)));
    }
    return 1;
}

int CLmPagItem::OnPagNotify(int) { return 1; }

RECT CLmPagItem::HotRegion() const {
    auto found = m_segments.find(kHoverSegment);
    if (found == m_segments.end()) return m_rect;
    RECT region = found->second.region;
    // The own-edge marks are resolved at each call and not at load time, so they follow the item
    // when it moves or is resized.
    if (region.right == kOwnEdge) region.right = m_rect.right;
    if (region.bottom == kOwnEdge) region.bottom = m_rect.bottom;
    return region;
}

uint32_t CLmPagItem::HitTest(int x, int y, BOOL) {
    const RECT region = HotRegion();
    const POINT point{x, y};
    return ::PtInRect(&region, point) ? m_handle : 0;
}

void CLmPagItem::DrawPlayer(HDC dc) {
    pag::IPagEngine* engine = m_player ? PagEngine::Get() : nullptr;
    if (!engine || !dc) return;
    // The engine draws at the context's origin; it is moved to the item's corner for the call.
    const int oldMode = ::SetGraphicsMode(dc, GM_ADVANCED);
    XFORM saved{};
    ::GetWorldTransform(dc, &saved);
    // A pure translation by the item's corner. The left multiplication applies it before the
    // transform already in the context, so an outer offset or scale still holds.
    const XFORM shift{1, 0, 0, 1, FLOAT(m_rect.left), FLOAT(m_rect.top)};
    ::ModifyWorldTransform(dc, &shift, MWT_LEFTMULTIPLY);
    engine->Draw(m_player, dc);
    ::SetWorldTransform(dc, &saved);
    // The mode goes back last: Windows refuses to leave GM_ADVANCED while a world transform other
    // than the identity is set.
    if (oldMode && oldMode != GM_ADVANCED) ::SetGraphicsMode(dc, oldMode);
}

bool CLmPagItem::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_WINDOWPOSCHANGED:
            // The base handles the new position first, since CreatePlayer reads Width() and
            // Height().
            CLmWindow::ProcessMessage(message, wParam, lParam, result);
            CreatePlayer();
            return true;
        case WM_MOUSEMOVE: {
            const RECT region = HotRegion();
            if (!::PtInRect(&region, lm::PointOf(lParam))) return true;
            // Segment 3 starts once per hover, not on each move. Moving out of the hot region
            // inside the item does not reset m_hover; WM_MOUSELEAVE does.
            if (!m_hover) PlayPag(kHoverSegment, 0);
            m_hover = true;
            return true;
        }
        case WM_MOUSELEAVE:
            m_hover = false;
            PlayPag(kLeaveSegment, 1);
            return true;
        case WM_PAINT:
            // For this message wParam carries the device context to draw on.
            DrawPlayer(reinterpret_cast<HDC>(wParam));
            return true;
        default:
            return CLmWindow::ProcessMessage(message, wParam, lParam, result);
    }
}
