// The suite's central pop control, asked by the ball, the settings centre, game mode, the tips
// and the menu whether a named pop may show now. A client lives for one question: it loads the
// library (which then stays loaded), creates a pop-control object and releases it again. Without
// the library every question is answered "no" and every setter does nothing.
#pragma once

#include "suite/nolvet.h"

#include <string>

// The pop-control library: "nolvet.dll" beside the host executable, else in the folder of
// HKLM "SOFTWARE\Halvora\TAMCommon" "ProgramPath"; empty when neither file exists.
[[nodiscard]] std::wstring PopControlDllPath();
// The library for the pop interface: beside this module, beside the host executable, else in the
// TAMCommon folder; empty when none exists.
[[nodiscard]] std::wstring PopClientDllPath();

class KPopControlClient {
public:
    KPopControlClient();
    ~KPopControlClient();
    KPopControlClient(const KPopControlClient&) = delete;
    KPopControlClient& operator=(const KPopControlClient&) = delete;

    [[nodiscard]] bool IsValid() const { return m_object != nullptr; }

    void SetPopName(const wchar_t* name);
    void SetConfigInt(const wchar_t* name, int value);
    void SetParamInt(const wchar_t* name, int value);
    void SetParamText(const wchar_t* name, const wchar_t* value);
    void MergeBag(pellix::IParamBag* bag);
    // "timeout" in seconds; -1 without an object.
    int SetTimeout(int seconds);
    // The library's verdict, 0 when the pop may show; -1 without an object.
    int Ask();
    int AskWithValue(int value);
    // Clears the request's values and keeps the name.
    void Reset();
    int CallWithValues(int first, int second);

private:
    nolvet::CreateObjectFunction m_createObject = nullptr;
    nolvet::IPopControl* m_object = nullptr;
    HMODULE m_module = nullptr;
};

// Asks whether the pop may show, handing the library `value`; false without the library.
bool CanPopShow(const wchar_t* popName, int value);
// Whether the first-start tip may show; false without the library.
bool CanFirstStartTipShow();
// Tells the library that the ball closed all its pops and tips; true when it answered 0.
bool PopControlNotifyAll();

// The library's pop interface for the main menu.
class KPopInterfaceLoader {
public:
    KPopInterfaceLoader() = default;
    ~KPopInterfaceLoader() { Release(); }
    KPopInterfaceLoader(const KPopInterfaceLoader&) = delete;
    KPopInterfaceLoader& operator=(const KPopInterfaceLoader&) = delete;

    // True with an interface; a loader that already holds the library succeeds at once.
    bool Load();
    // Gives the interface back; the library stays loaded.
    void Release();

    [[nodiscard]] nolvet::IPopInterface* Interface() const { return m_interface; }

private:
    nolvet::GetPopInterfaceFunction m_getPopInterface = nullptr;
    nolvet::ReleasePopInterfaceFunction m_releasePopInterface = nullptr;
    nolvet::IPopInterface* m_interface = nullptr;
    HMODULE m_module = nullptr;
};
