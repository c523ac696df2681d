// The interface through which the tip manager drives every tip: it hands the tip its data,
// creates, shows, moves, closes and destroys it, and asks for its state, priority and window.
// Every operation runs on the tip manager's thread, except Close when a tip is closed elsewhere.
#pragma once

#include "common/win.h"
#include "suite/pellix.h"

class KVtReportQueue;

// What IKFloatTip::GetState answers.
enum TipState : int {
    kTipCreated = 0,
    kTipShown = 1,
    kTipHidden = 2,
    kTipClosed = 3,
};

// Reasons given to IKFloatTip::RequestClose besides a request's own.
inline constexpr int kCloseReasonOther = 0;
inline constexpr int kCloseReasonTimeout = 1;

struct IKFloatTip {
    // The tip's name as the factory knows it.
    virtual const char* GetNameA() = 0;
    virtual const wchar_t* GetNameW() = 0;
    // Creates the tip's window owned by `owner`; -1 on failure.
    virtual int Create(HWND owner) = 0;
    // Take over the bag, releasing the one held before; 0.
    virtual int SetConfig(pellix::IParamBag* config) = 0;
    virtual int SetParam(pellix::IParamBag* param) = 0;
    // Not owned.
    virtual int SetReportQueue(KVtReportQueue* queue) = 0;
    // Shows (state 1) or hides (state 2); x and y serve only a tip that cannot place itself.
    virtual int Show(int x, int y, int show) = 0;
    virtual int Move(int x, int y) = 0;
    virtual int GetState() = 0;
    // Ends the tip: tells the manager once and sets state 3; 0.
    virtual int Close() = 0;
    // Destroys the window and deletes the object; 0.
    virtual int Destroy() = 0;
    // The config's "priority", else the class's default; -1 without a config bag.
    virtual int GetPriority() = 0;
    virtual int RequestClose(int reason) = 0;
    // Non-zero: the manager may destroy the tip once it has closed.
    virtual int GetTag() = 0;
    // A tip asked to close may close now.
    virtual bool IsCloseDue() = 0;
    virtual HWND GetHwnd() = 0;
};
