#include "glidepad/k_no_interrupt_def.h"

namespace rz::KNoInterruptDef {

int32_t KGameNotify::OnIpcEvent(const wchar_t* /*event*/, pellix::IParamBag* params, int32_t /*flags*/) {
    if (!params) return 0;
    OnGameNotify(params->GetInt(L"game_mode", 0), ParseGameWindowList(params));
    return 0;
}

int32_t KNoInterruptNotify::OnIpcEvent(const wchar_t* /*event*/, pellix::IParamBag* params, int32_t /*flags*/) {
    if (!params) return 0;
    OnNoInterruptNotify(params->GetInt(L"noint", 0), params->GetInt(L"fullscreen", 0), params->GetInt(L"playgame", 0),
                        ParseGameWindowList(params));
    return 0;
}

}  // namespace rz::KNoInterruptDef
