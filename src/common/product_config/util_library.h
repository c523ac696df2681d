// The suite's utility library, loaded once per process for each product configuration, and the
// address translation that the HTTP and sibling-program code runs through it before using an
// address. Without the library every address stays as it is.
#pragma once

#include "common/class_object_loader.h"
#include "common/product_config/product_config.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace rz {

// One configuration and the library loaded with it; `loader` is null when it failed to load.
template <typename Config>
struct KUtilLibraryState {
    Config config;
    std::unique_ptr<KClassObjectLoader> loader;
    std::once_flag loaded;
};
using KSdkUtilState = KUtilLibraryState<KSdkProductConfig>;
using KVelmUtilState = KUtilLibraryState<KVelmProductConfig>;

// The process-wide states, loaded on the first call. They live until the process ends.
[[nodiscard]] KSdkUtilState* GetSdkUtilLoader();
[[nodiscard]] KVelmUtilState* GetVelmUtilLoader();

// `address` as the library translates it for the product, or unchanged without the library or
// when the library declines. A library that accepts without answering gives an empty text.
[[nodiscard]] std::wstring SdkTransferUrl(KSdkUtilState* state, std::wstring_view address);
[[nodiscard]] std::wstring VelmTransferUrl(KVelmUtilState* state, std::wstring_view address);
// The same through the process-wide states.
[[nodiscard]] inline std::wstring SdkTransferUrl(std::wstring_view address) {
    return SdkTransferUrl(GetSdkUtilLoader(), address);
}
[[nodiscard]] inline std::wstring VelmTransferUrl(std::wstring_view address) {
    return VelmTransferUrl(GetVelmUtilLoader(), address);
}

// The library's file for a configuration's install folder; empty when there is no folder, so
// that the library is never looked for by its bare name.
[[nodiscard]] std::wstring UtilLibraryPath(const wchar_t* installPath);
// Loads the library at `path` into a new loader with `config`; null on failure.
[[nodiscard]] std::unique_ptr<KClassObjectLoader> LoadUtilLibrary(const std::wstring& path, IProductConfig& config);
// Translates `address` through `loader`'s class object.
[[nodiscard]] std::wstring TransferUrlThrough(const KClassObjectLoader* loader, std::wstring_view address);

}  // namespace rz
