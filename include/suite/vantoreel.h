// The PAG animation engine: players of animation files bound to a window, each with numbered
// segments that play on request. "DllGetClassObject" (two-argument form) hands out the engine's
// base object; its interfaces are asked for by name and told apart with a run-time type cast.
// Everything is called on the UI thread, and the callbacks arrive on it.
#pragma once

#include <guiddef.h>
#include <windef.h>

#include <cstdint>

namespace pag {

// {4F97D208-7BC7-4B03-8083-3242FC240ED8}: the engine object's class id.
inline constexpr GUID kEngineClassId = {0x4F97D208, 0x7BC7, 0x4B03, {0x80, 0x83, 0x32, 0x42, 0xFC, 0x24, 0x0E, 0xD8}};

// A player; 0 is none.
using PlayerHandle = uintptr_t;

// What a player tells the control that shows it.
class IPagItemCallBack {
public:
    // A new frame is ready; non-zero when taken.
    virtual int OnPagUpdate(int frame, double progress) = 0;
    virtual int OnPagNotify(int event) = 0;

protected:
    ~IPagItemCallBack() = default;
};

class IBaseInterface {
public:
    // "pagengine", or null for a name the engine does not know.
    virtual IBaseInterface* QueryInterfaceByName(const char* name) = 0;
};

class IPagEngine : public IBaseInterface {
public:
    // A player of the file at `path` at that size for the window; 0 on failure.
    virtual PlayerHandle CreatePlayer(HWND window, int offscreen, const wchar_t* path, int width, int height,
                                      int rgbFix) = 0;
    virtual void SetCallBack(PlayerHandle player, IPagItemCallBack* callBack) = 0;
    virtual void AddSegment(PlayerHandle player, int type, int64_t startFrame, int64_t endFrame, int64_t durationMs,
                            int loop, int canInterrupt) = 0;
    virtual int Play(PlayerHandle player, int type, int argument) = 0;
    virtual int Next(PlayerHandle player, int value) = 0;
    // Draws the current frame with its top-left corner at the context's origin.
    virtual void Draw(PlayerHandle player, HDC dc) = 0;
    virtual void DestroyPlayer(PlayerHandle player) = 0;
};

}  // namespace pag
