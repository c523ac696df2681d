// An animation engine for the tests of the animation item. It decodes no file: it hands out
// players, records every call as one line, fills a player's size with one flat colour when it
// draws, and tells the player's callback of a new frame, on the calling thread, when a segment
// plays.
#include "common/win.h"

#include "suite/class_object.h"
#include "suite/vantoreel.h"

#include <map>
#include <string>

namespace {

constexpr COLORREF kFrameColour = RGB(0x3B, 0xA0, 0xF2);

struct Player {
    int width = 0;
    int height = 0;
    pag::IPagItemCallBack* callBack = nullptr;
    std::map<int, int64_t> startFrames;
};

std::string Narrow(const wchar_t* text) {
    if (!text) return "(null)";
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(size > 0 ? size - 1 : 0, '\0');
    if (size > 1) ::WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    return narrow;
}

class FixtureEngine : public pag::IPagEngine {
public:
    IBaseInterface* QueryInterfaceByName(const char* name) override {
        return name && std::string(name) == "pagengine" ? this : nullptr;
    }
    pag::PlayerHandle CreatePlayer(HWND window, int offscreen, const wchar_t* path, int width, int height,
                                   int rgbFix) override {
        Record("create window=" + std::to_string(window != nullptr) + " offscreen=" + std::to_string(offscreen) +
               " path=" + Narrow(path) + " size=" + std::to_string(width) + "x" + std::to_string(height) +
               " rgbfix=" + std::to_string(rgbFix));
        if (m_refuse) return 0;
        const pag::PlayerHandle handle = ++m_lastPlayer;
        m_players[handle] = Player{width, height, nullptr, {}};
        return handle;
    }
    void SetCallBack(pag::PlayerHandle player, pag::IPagItemCallBack* callBack) override {
        Record("callback " + std::to_string(player));
        if (auto* p = Find(player)) p->callBack = callBack;
    }
    void AddSegment(pag::PlayerHandle player, int type, int64_t startFrame, int64_t endFrame, int64_t durationMs,
                    int loop, int canInterrupt) override {
        Record("segment " + std::to_string(player) + " type=" + std::to_string(type) + " frames=" +
               std::to_string(startFrame) + "-" + std::to_string(endFrame) + " ms=" + std::to_string(durationMs) +
               " loop=" + std::to_string(loop) + " interrupt=" + std::to_string(canInterrupt));
        if (auto* p = Find(player)) p->startFrames[type] = startFrame;
    }
    int Play(pag::PlayerHandle player, int type, int argument) override {
        Record("play " + std::to_string(player) + " type=" + std::to_string(type) + " arg=" + std::to_string(argument));
        Player* p = Find(player);
        if (!p || !p->startFrames.count(type)) return 0;
        if (p->callBack) p->callBack->OnPagUpdate(int(p->startFrames[type]), 0.0);
        return 1;
    }
    int Next(pag::PlayerHandle player, int value) override {
        Record("next " + std::to_string(player) + " value=" + std::to_string(value));
        return Find(player) ? 1 : 0;
    }
    void Draw(pag::PlayerHandle player, HDC dc) override {
        Record("draw " + std::to_string(player));
        const Player* p = Find(player);
        if (!p || !dc) return;
        // An opaque pixel stretched over the player's size, so that alpha is right in 32-bit targets.
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP pixel = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC source = ::CreateCompatibleDC(dc);
        if (pixel && bits && source) {
            *static_cast<DWORD*>(bits) =
                0xFF000000 | GetRValue(kFrameColour) << 16 | GetGValue(kFrameColour) << 8 | GetBValue(kFrameColour);
            HGDIOBJ old = ::SelectObject(source, pixel);
            const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
            ::GdiAlphaBlend(dc, 0, 0, p->width, p->height, source, 0, 0, 1, 1, blend);
            ::SelectObject(source, old);
        }
        if (source) ::DeleteDC(source);
        if (pixel) ::DeleteObject(pixel);
    }
    void DestroyPlayer(pag::PlayerHandle player) override {
        Record("destroy " + std::to_string(player));
        m_players.erase(player);
    }

    void Refuse(bool refuse) { m_refuse = refuse; }
    const std::string& Calls() {
        m_answer = m_calls;
        m_calls.clear();
        return m_answer;
    }

private:
    Player* Find(pag::PlayerHandle player) {
        auto found = m_players.find(player);
        return found == m_players.end() ? nullptr : &found->second;
    }
    void Record(const std::string& line) { m_calls += line + "\n"; }

    std::map<pag::PlayerHandle, Player> m_players;
    pag::PlayerHandle m_lastPlayer = 0;
    bool m_refuse = false;
    std::string m_calls;
    std::string m_answer;
};

FixtureEngine g_engine;

}  // namespace

// Exported as "DllGetClassObject" (see the .def file).
extern "C" long __stdcall PagGetClassObject(const GUID* classId, void** object) {
    if (!classId || !object) return E_POINTER;
    *object = ::IsEqualGUID(*classId, pag::kEngineClassId) ? static_cast<pag::IBaseInterface*>(&g_engine) : nullptr;
    return *object ? S_OK : CLASS_E_CLASSNOTAVAILABLE;
}

// The calls since the last question, one a line; the text stays valid until the next question.
extern "C" const char* __stdcall PagFixtureCalls() { return g_engine.Calls().c_str(); }

// While set, every player creation fails.
extern "C" void __stdcall PagFixtureRefusePlayers(int refuse) { g_engine.Refuse(refuse != 0); }
