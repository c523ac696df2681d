#include "common/product_config/util_library.h"

#include "common/win.h"

namespace rz {

namespace {

// The first call answers whether the library loaded; later ones answer true at once.
template <typename State>
bool LoadOnce(State& state) {
    bool first = false;
    std::call_once(state.loaded, [&state, &first] {
        first = true;
        state.loader = LoadUtilLibrary(UtilLibraryPath(state.config.GetInstallPath()), state.config);
    });
    return !first || state.loader != nullptr;
}

template <typename State>
State* StateOf() {
    // Never destroyed: releasing the class object at unload would call into a library that
    // may already be gone.
    static State* const state = [] {
        auto* made = new State;
        LoadOnce(*made);
        return made;
    }();
    return state;
}

}  // namespace

KSdkUtilState* GetSdkUtilLoader() { return StateOf<KSdkUtilState>(); }
KVelmUtilState* GetVelmUtilLoader() { return StateOf<KVelmUtilState>(); }

std::wstring SdkTransferUrl(KSdkUtilState* state, std::wstring_view address) {
    return TransferUrlThrough(state ? state->loader.get() : nullptr, address);
}

std::wstring VelmTransferUrl(KVelmUtilState* state, std::wstring_view address) {
    return TransferUrlThrough(state ? state->loader.get() : nullptr, address);
}

std::wstring UtilLibraryPath(const wchar_t* installPath) {
    if (!installPath || !*installPath) return {};
    wchar_t path[MAX_PATH] = {};
    if (::wcslen(installPath) >= MAX_PATH) return {};
    ::wcscpy(path, installPath);
    return ::PathAppendW(path, L"fennix.dll") ? std::wstring(path) : std::wstring();
}

std::unique_ptr<KClassObjectLoader> LoadUtilLibrary(const std::wstring& path, IProductConfig& config) {
    if (path.empty()) return nullptr;
    auto loader = std::make_unique<KClassObjectLoader>();
    if (!loader->Load(path.c_str(), &config)) return nullptr;
    return loader;
}

std::wstring TransferUrlThrough(const KClassObjectLoader* loader, std::wstring_view address) {
    std::wstring original(address);
    if (!loader || !loader->object()) return original;
    auto* transfer = static_cast<IDomainTransfer*>(loader->object());
    KSdkFuncCallBack answer;
    if (transfer->TransferUrl(original.c_str(), &answer) == 0) return original;
    return answer.result();
}

}  // namespace rz
