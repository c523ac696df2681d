#include "lmui/lm_res_manager.h"

#include "common/gdiplus.h"
#include "common/handle.h"
#include "common/module_path.h"
#include "common/text.h"

#include <io.h>

#include <cstring>

LmResManager& LmResManager::Instance() {
    // Never destroyed: skins and pools ask it until the process ends.
    static LmResManager* const instance = new LmResManager;
    return *instance;
}

ILmResCache*& LmResManager::CacheSlot() {
    static ILmResCache* cache = nullptr;
    return cache;
}

BOOL LmReadWholeStream(IStream* stream, LmResBuffer& buffer) {
    STATSTG stat{};
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.QuadPart == 0 || stat.cbSize.QuadPart > 0x7FFFFFFF)
        return FALSE;
    LmResBuffer bytes(static_cast<size_t>(stat.cbSize.QuadPart), '\0');
    ULONG total = 0;
    while (total < bytes.size()) {
        ULONG read = 0;
        const HRESULT hr = stream->Read(bytes.data() + total, ULONG(bytes.size() - total), &read);
        if (FAILED(hr) || read == 0) break;
        total += read;
    }
    if (total != bytes.size()) return FALSE;
    buffer = std::move(bytes);
    return TRUE;
}

BOOL LmResManager::ReadFromFolder(const std::wstring& folder, int id, LmResBuffer& buffer, const wchar_t* type) {
    if (folder.empty()) return FALSE;
    const std::wstring path = rz::Format(L"%s\\%d.%s", folder.c_str(), id, type);
    rz::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return FALSE;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart == 0 || size.QuadPart > 0x7FFFFFFF) return FALSE;
    LmResBuffer bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD total = 0;
    while (total < bytes.size()) {
        DWORD read = 0;
        if (!::ReadFile(file.get(), bytes.data() + total, DWORD(bytes.size() - total), &read, nullptr) || !read) break;
        total += read;
    }
    if (total != bytes.size()) return FALSE;
    buffer = std::move(bytes);
    return TRUE;
}

BOOL LmResManager::ReadFromFolders(int id, LmResBuffer& buffer, const wchar_t* type, BOOL primary) {
    if (primary) return ReadFromFolder(m_primaryFolder, id, buffer, type);
    for (const std::wstring& folder : m_folders)
        if (ReadFromFolder(folder, id, buffer, type)) return TRUE;
    return FALSE;
}

BOOL LmResManager::ReadFromModule(HMODULE module, int id, LmResBuffer& buffer, const wchar_t* type) {
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(id & 0xFFFF), type);
    if (!found) return FALSE;
    const DWORD size = ::SizeofResource(module, found);
    if (size == 0) return FALSE;
    HGLOBAL loaded = ::LoadResource(module, found);
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    if (!bytes) return FALSE;
    buffer.assign(static_cast<const char*>(bytes), size);
    return TRUE;
}

BOOL LmResManager::ReadPackageStream(bool fallback, int id, LmResBuffer& buffer, const wchar_t* type) {
    if (!m_package) return FALSE;
    IStream* stream = nullptr;
    const BOOL opened =
        fallback ? m_package->OpenFallbackStream(type, id, &stream) : m_package->OpenStream(type, id, &stream);
    if (!stream) return FALSE;
    const BOOL read = LmReadWholeStream(stream, buffer);
    stream->Release();
    return opened && read;
}

BOOL LmResManager::ReadFromPackage(int id, LmResBuffer& buffer, const wchar_t* type) {
    return ReadPackageStream(false, id, buffer, type);
}

BOOL LmResManager::ReadFromPackageFallback(int id, LmResBuffer& buffer, const wchar_t* type) {
    return ReadPackageStream(true, id, buffer, type);
}

BOOL LmResManager::ReadFromCache(int id, LmResBuffer& buffer, const wchar_t* type) {
    ILmResCache* cache = CacheSlot();
    if (!cache) return FALSE;
    const std::wstring name = rz::Format(L"%d.%s", id, type);
    const void* data = nullptr;
    size_t size = 0;
    if (!cache->Find(name.c_str(), &data, &size) || !data || !size) return FALSE;
    buffer.assign(static_cast<const char*>(data), size);
    return TRUE;
}

BOOL LmResManager::LoadResource(int id, LmResBuffer& buffer, const wchar_t* type, BOOL usePackage) {
    if (m_foldersFirst && (ReadFromFolders(id, buffer, type, FALSE) || ReadFromFolders(id, buffer, type, TRUE)))
        return TRUE;
    if (usePackage && (ReadFromPackage(id, buffer, type) || ReadFromPackageFallback(id, buffer, type))) return TRUE;
    if (m_resourceLibrary && ReadFromModule(m_resourceLibrary, id, buffer, type)) return TRUE;
    if (ReadFromCache(id, buffer, type)) return TRUE;
    if (ReadFromModule(rz::GetCurrentModule(), id, buffer, type)) return TRUE;
    return !m_foldersFirst && ReadFromFolders(id, buffer, type, FALSE);
}

BOOL LmResManager::LoadXmlAll(int id, std::vector<LmResBuffer>& buffers) {
    const wchar_t* const type = L"xml";
    auto take = [&](BOOL found, LmResBuffer& one) {
        if (found) buffers.push_back(std::move(one));
        one.clear();
    };
    LmResBuffer one;
    if (m_foldersFirst) {
        take(ReadFromFolders(id, one, type, FALSE), one);
        take(ReadFromFolders(id, one, type, TRUE), one);
    }
    take(ReadFromPackage(id, one, type), one);
    if (m_resourceLibrary) take(ReadFromModule(m_resourceLibrary, id, one, type), one);
    take(ReadFromModule(rz::GetCurrentModule(), id, one, type), one);
    if (!m_foldersFirst) take(ReadFromFolders(id, one, type, FALSE), one);
    take(ReadFromCache(id, one, type), one);
    return !buffers.empty();
}

LmImageHolder::~LmImageHolder() { Free(); }

void LmImageHolder::Free() {
    delete m_image;
    m_image = nullptr;
    if (m_stream) m_stream->Release();
    m_stream = nullptr;
    if (m_memory) ::GlobalFree(m_memory);
    m_memory = nullptr;
}

bool LmImageHolder::LoadFromBytes(const void* bytes, size_t size) {
    Free();
    if (!bytes || !size) return false;
    m_memory = ::GlobalAlloc(GMEM_FIXED, size);
    if (!m_memory) return false;
    std::memcpy(m_memory, bytes, size);
    if (FAILED(::CreateStreamOnHGlobal(m_memory, FALSE, &m_stream))) {
        m_stream = nullptr;
        return false;
    }
    m_image = Gdiplus::Image::FromStream(m_stream);
    return m_image != nullptr;
}

bool LmImageHolder::LoadFromFile(const std::wstring& path) {
    if (_waccess(path.c_str(), 0) != 0) return false;
    auto* image = Gdiplus::Image::FromFile(path.c_str());
    if (!image || image->GetLastStatus() != Gdiplus::Ok) {
        delete image;
        return false;
    }
    Free();
    m_image = image;
    return true;
}
