#include "common/skin/skin_package.h"

#include "common/handle.h"
#include "common/skin/compound_file_check.h"

#include <cstdlib>
#include <string_view>
#include <vector>

using Microsoft::WRL::ComPtr;

namespace {

// Read-only, as the package's elements are opened: the root lets others read the file too, the
// elements below it can only be opened exclusively in a direct-mode compound file.
constexpr DWORD kRootMode = STGM_READ | STGM_SHARE_DENY_WRITE;
constexpr DWORD kElementMode = STGM_READ | STGM_SHARE_EXCLUSIVE;

// Limits of the check that a package is whole, so that a forged directory cannot keep it busy:
// real skins nest a few folders deep and hold some hundred pictures.
constexpr int kMaxNesting = 32;
constexpr int kMaxElements = 65536;
constexpr ULONG kCheckChunk = 64 * 1024;

// Frees the name that IEnumSTATSTG hands out.
struct StatName {
    explicit StatName(STATSTG& stat) : stat(stat) {}
    StatName(const StatName&) = delete;
    StatName& operator=(const StatName&) = delete;
    ~StatName() { ::CoTaskMemFree(stat.pwcsName); }
    STATSTG& stat;
};

bool IsWholeStream(IStream* stream, uint64_t size, uint64_t fileSize) {
    // No stream of a compound file can be longer than the file that holds it.
    if (size > fileSize) return false;
    std::vector<char> chunk(kCheckChunk);
    uint64_t total = 0;
    while (total < size) {
        ULONG read = 0;
        if (FAILED(stream->Read(chunk.data(), kCheckChunk, &read)) || read == 0) return false;
        total += read;
    }
    return total == size;
}

// True when every stream below `storage` opens and reads to its stated size.
bool IsWholeStorage(IStorage* storage, uint64_t fileSize, int nesting, int& budget) {
    if (nesting > kMaxNesting) return false;
    ComPtr<IEnumSTATSTG> elements;
    if (FAILED(storage->EnumElements(0, nullptr, 0, &elements))) return false;
    for (;;) {
        STATSTG stat = {};
        ULONG fetched = 0;
        const HRESULT next = elements->Next(1, &stat, &fetched);
        if (FAILED(next)) return false;
        if (next != S_OK || fetched == 0) return true;
        StatName owner(stat);
        if (--budget < 0 || !stat.pwcsName) return false;
        if (stat.type == STGTY_STORAGE) {
            ComPtr<IStorage> child;
            if (FAILED(storage->OpenStorage(stat.pwcsName, nullptr, kElementMode, nullptr, 0, &child)) ||
                !IsWholeStorage(child.Get(), fileSize, nesting + 1, budget)) {
                return false;
            }
        } else if (stat.type == STGTY_STREAM) {
            ComPtr<IStream> stream;
            if (FAILED(storage->OpenStream(stat.pwcsName, nullptr, kElementMode, 0, &stream)) ||
                !IsWholeStream(stream.Get(), stat.cbSize.QuadPart, fileSize)) {
                return false;
            }
        }
    }
}

// Packages are a few pictures and a page; anything larger is not one.
constexpr uint64_t kMaxPackageBytes = 64u << 20;

bool IsSoundCompoundFile(HANDLE file) {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file, &size) || size.QuadPart <= 0 || uint64_t(size.QuadPart) > kMaxPackageBytes) return false;
    std::string bytes(size_t(size.QuadPart), '\0');
    DWORD read = 0;
    return ::ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr) && read == bytes.size() &&
           rz::CompoundFileLooksSound(bytes);
}

uint64_t FileSizeOf(const wchar_t* path) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!::GetFileAttributesExW(path, GetFileExInfoStandard, &data)) return 0;
    return (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

int ConfigInt(const rz::ini::SectionMap& config, const wchar_t* key, int defaultValue) {
    const std::wstring* value = rz::ini::FindIniValue(config, L"common", key);
    return value ? ::_wtoi(value->c_str()) : defaultValue;
}

std::wstring ConfigText(const rz::ini::SectionMap& config, const wchar_t* section, const wchar_t* key) {
    const std::wstring* value = rz::ini::FindIniValue(config, section, key);
    return value ? *value : std::wstring();
}

}  // namespace

HRESULT KSkinPackage::Open(const wchar_t* path) {
    HRESULT result = E_FAIL;
    {
        std::lock_guard lock(m_storageLock);
        m_root.Reset();
        m_path = path ? path : L"";
        m_fileSize = 0;
        ComPtr<IStorage> root;
        // The file stays open, others only reading, from the look at its structure until the
        // platform's reader has opened it too.
        rz::UniqueFile file(path ? ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                 FILE_ATTRIBUTE_NORMAL, nullptr)
                                 : INVALID_HANDLE_VALUE);
        if (file && IsSoundCompoundFile(file.get()) &&
            SUCCEEDED(::StgOpenStorageEx(path, kRootMode, STGFMT_STORAGE, 0, nullptr, nullptr, IID_IStorage,
                                         reinterpret_cast<void**>(root.GetAddressOf())))) {
            const uint64_t fileSize = FileSizeOf(path);
            int budget = kMaxElements;
            if (IsWholeStorage(root.Get(), fileSize, 0, budget)) {
                m_root = std::move(root);
                m_fileSize = fileSize;
                result = S_OK;
            }
        }
    }
    MarkConfigStale();
    return result;
}

HRESULT KSkinPackage::OpenStream(const wchar_t* streamPath, ComPtr<IStream>& stream) {
    std::lock_guard lock(m_storageLock);
    stream.Reset();
    if (!m_root) return E_FAIL;
    return OpenStreamByPath(streamPath, stream);
}

HRESULT KSkinPackage::OpenStreamByPath(const wchar_t* streamPath, ComPtr<IStream>& stream) {
    if (!streamPath) return E_FAIL;
    std::wstring_view rest = streamPath;
    // Each storage on the way is released when the walk ends, deepest first.
    std::vector<ComPtr<IStorage>> storages;
    IStorage* storage = m_root.Get();
    for (size_t slash; (slash = rest.find(L'/')) != std::wstring_view::npos; rest.remove_prefix(slash + 1)) {
        const std::wstring component(rest.substr(0, slash));
        ComPtr<IStorage> child;
        const HRESULT opened = storage->OpenStorage(component.c_str(), nullptr, kElementMode, nullptr, 0, &child);
        if (FAILED(opened)) return opened;
        storage = storages.emplace_back(std::move(child)).Get();
    }
    ComPtr<IStream> element;
    HRESULT result = storage->OpenStream(std::wstring(rest).c_str(), nullptr, kElementMode, 0, &element);
    if (FAILED(result)) return result;
    STATSTG stat = {};
    result = element->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(result)) return result;
    if (stat.cbSize.QuadPart > m_fileSize) return STG_E_DOCFILECORRUPT;

    // The caller reads a copy, so that no lock is held while it does and the copy outlives a reopen.
    ComPtr<IStream> copy;
    result = ::CreateStreamOnHGlobal(nullptr, TRUE, &copy);
    if (FAILED(result)) return result;
    if (stat.cbSize.QuadPart > 0) {
        ULARGE_INTEGER read = {}, written = {};
        result = element->CopyTo(copy.Get(), stat.cbSize, &read, &written);
        if (FAILED(result)) return result;
        if (read.QuadPart != stat.cbSize.QuadPart || written.QuadPart != stat.cbSize.QuadPart) {
            return STG_E_READFAULT;
        }
        const LARGE_INTEGER start = {};
        result = copy->Seek(start, STREAM_SEEK_SET, nullptr);
        if (FAILED(result)) return result;
    }
    stream = std::move(copy);
    return S_OK;
}

HRESULT KSkinPackage::ReadStream(const wchar_t* streamPath, std::string& bytes) {
    bytes.clear();
    ComPtr<IStream> stream;
    HRESULT result = OpenStream(streamPath, stream);
    if (FAILED(result)) return result;
    STATSTG stat = {};
    result = stream->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(result)) return result;
    const ULONG size = stat.cbSize.LowPart;
    if (size == 0) return S_OK;
    bytes.resize(size);
    ULONG read = 0;
    result = stream->Read(bytes.data(), size, &read);
    if (FAILED(result) || read != size) {
        bytes.clear();
        return FAILED(result) ? result : STG_E_READFAULT;
    }
    return S_OK;
}

void KSkinPackage::MarkConfigStale() {
    std::lock_guard lock(m_configLock);
    m_configLoaded = false;
}

void KSkinPackage::EnsureConfig() {
    if (m_configLoaded) return;
    std::lock_guard lock(m_configLock);
    if (m_configLoaded) return;
    LoadConfig();
    m_configLoaded = true;
}

void KSkinPackage::LoadConfig() {
    m_config.clear();
    std::string bytes;
    if (FAILED(ReadStream(L"config", bytes)) || bytes.empty()) return;
    std::wstring section;
    // A line that is no ini line ends the parse; what came before it stays readable.
    (void)rz::ini::ParseIniText(rz::ini::DecodeIniBytes(bytes, rz::ini::kIniUtf8), m_config, section);
}

std::wstring KSkinPackage::GetConfigString(const wchar_t* section, const wchar_t* key) {
    if (!section || !key) return {};
    EnsureConfig();
    std::lock_guard lock(m_configLock);
    return ConfigText(m_config, section, key);
}

int KSkinPackage::GetInfo(SkinPackageInfo& info) {
    EnsureConfig();
    {
        std::lock_guard lock(m_configLock);
        info.level = ConfigInt(m_config, L"level", 1);
        info.version = ConfigInt(m_config, L"version", 0);
        info.author = ConfigText(m_config, L"common", L"author");
        info.name = ConfigText(m_config, L"common", L"name");
        info.date = ConfigText(m_config, L"common", L"date");
        info.single = ConfigInt(m_config, L"single", 1);
    }
    std::lock_guard lock(m_storageLock);
    info.path = m_path;
    return 0;
}
