// Brings the docked-look manager's notice to a window class T's thread: the manager's thread
// stores the new look's name and posts the message, and the window applies it when it handles
// the message.
//
// The owner registers with ShrinkSkinManager().AddObserver(this); the observer leaves the
// manager's list when it is destroyed.
#pragma once

#include "common/text.h"
#include "common/win.h"
#include "glidepad/skin/shrin_welkery.h"
#include "glidepad/skin/shrink_skin.h"
#include "scripthost/kxr_win.h"
#include "scripthost/xr_engine_api.h"

#include <mutex>
#include <string>

template <typename T>
class KShrinkSkin : public IShrinkSkin {
public:
    explicit KShrinkSkin(KShrinWelkery& manager = KShrinWelkery::Instance())
        : m_manager(manager),
          m_message(::RegisterWindowMessageW(
              rz::Format(L"%s_%d", L"{9B96B03C-72AC-4835-950A-FE4E457C88B2}", int(::GetTickCount())).c_str())) {}
    KShrinkSkin(const KShrinkSkin&) = delete;
    KShrinkSkin& operator=(const KShrinkSkin&) = delete;
    ~KShrinkSkin() { m_manager.RemoveObserver(this); }

    [[nodiscard]] KShrinWelkery& ShrinkSkinManager() { return m_manager; }
    [[nodiscard]] UINT ShrinkSkinMessage() const { return m_message; }

    // On the manager's thread: only store and post.
    void OnShrinkSkinChanged(const wchar_t* name) override {
        {
            std::lock_guard lock(m_nameLock);
            m_skinName = name ? name : L"";
        }
        ::PostMessageW(static_cast<T*>(this)->GetHwnd(), m_message, 0, 0);
    }
    // On the window's thread; the window overrides it.
    void ApplyShrinkSkinChange(const wchar_t*) override {}

    // In the window's message handler: TRUE for our message, answered 0.
    BOOL DispatchShrinkSkinChanged(UINT message, LRESULT& result) {
        if (message == 0 || message != m_message) return FALSE;
        std::wstring name;
        {
            std::lock_guard lock(m_nameLock);
            name = m_skinName;
        }
        ApplyShrinkSkinChange(name.c_str());
        result = 0;
        return TRUE;
    }

    // The docked look's natives on T's page: CppGetSkinScript and CppGetSkinControl give the
    // streams "Script.svg" and "Control.svg" of the look's package as text of the thread's code
    // page, "" when missing. T then hears of the look's changes.
    void RegisterNatives(HSQUIRRELVM vm) {
        rz::xr::RegisterNatives(vm, {{L"CppGetSkinScript", &KShrinkSkin::ReadLookStream<kScript>},
                                     {L"CppGetSkinControl", &KShrinkSkin::ReadLookStream<kControl>}});
        m_manager.AddObserver(this);
    }

private:
    static constexpr wchar_t kScript[] = L"Script.svg";
    static constexpr wchar_t kControl[] = L"Control.svg";

    template <const wchar_t* Stream>
    static SQInteger ReadLookStream(HSQUIRRELVM vm) {
        std::string bytes;
        if (auto* owner = dynamic_cast<T*>(rz::XrWinOf(vm)))
            if (FAILED(owner->ShrinkSkinManager().package().ReadStream(Stream, bytes))) bytes.clear();
        rz::xr::PushString(vm, rz::CodePageToWide(bytes, CP_THREAD_ACP).c_str());
        return 1;
    }

    KShrinWelkery& m_manager;
    std::wstring m_skinName;
    UINT m_message;
    std::mutex m_nameLock;
};
