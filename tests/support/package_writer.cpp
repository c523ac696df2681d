#include "support/package_writer.h"

#include "common/win.h"

#include <objbase.h>
#include <wrl/client.h>

#include <string_view>
#include <vector>

namespace rz::test {

bool WritePackage(const std::wstring& path, const PackageStreams& streams) {
    using Microsoft::WRL::ComPtr;
    ComPtr<IStorage> root;
    if (FAILED(::StgCreateStorageEx(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, STGFMT_STORAGE,
                                    0, nullptr, nullptr, IID_IStorage, reinterpret_cast<void**>(root.GetAddressOf()))))
        return false;
    constexpr DWORD kMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    for (const auto& [streamPath, bytes] : streams) {
        std::vector<ComPtr<IStorage>> chain{root};
        std::wstring_view rest = streamPath;
        for (size_t slash; (slash = rest.find(L'/')) != std::wstring_view::npos; rest.remove_prefix(slash + 1)) {
            const std::wstring name(rest.substr(0, slash));
            ComPtr<IStorage> child;
            if (FAILED(chain.back()->OpenStorage(name.c_str(), nullptr, kMode, nullptr, 0, &child)) &&
                FAILED(chain.back()->CreateStorage(name.c_str(), kMode, 0, 0, &child)))
                return false;
            chain.push_back(child);
        }
        ComPtr<IStream> stream;
        ULONG written = 0;
        if (FAILED(chain.back()->CreateStream(std::wstring(rest).c_str(), kMode, 0, 0, &stream)) ||
            FAILED(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written)) || written != bytes.size())
            return false;
    }
    return true;
}

}  // namespace rz::test
