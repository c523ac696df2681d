// Where the library gets raw resource bytes: its XML tables, layouts and skin images, named by a
// numeric id and a type word ("xml", "png", "jpg"). Several sources are asked in a fixed order; in
// the module only its own resources are filled, but the order holds for any source installed.
#pragma once

#include "common/win.h"

#include <memory>
#include <string>
#include <vector>

// A package of resources, opened as streams. Each operation answers non-zero on success.
class ILmResPackage {
public:
    virtual BOOL OpenStream(const wchar_t* type, int id, IStream** stream) = 0;
    virtual BOOL OpenKindStream(int kind, int id, IStream** stream) = 0;
    virtual BOOL OpenFallbackStream(const wchar_t* type, int id, IStream** stream) = 0;

protected:
    ~ILmResPackage() = default;
};

// An in-memory cache of resources by name "%d.%s" (id, type).
class ILmResCache {
public:
    virtual BOOL Find(const wchar_t* name, const void** data, size_t* size) = 0;

protected:
    ~ILmResCache() = default;
};

// The bytes of one resource followed by a zero byte, so that XML text parses in place.
using LmResBuffer = std::string;

class LmResManager {
public:
    static LmResManager& Instance();

    BOOL LoadResource(int id, LmResBuffer& buffer, const wchar_t* type, BOOL usePackage);
    BOOL LoadXmlAll(int id, std::vector<LmResBuffer>& buffers);

    BOOL ReadFromFolder(const std::wstring& folder, int id, LmResBuffer& buffer, const wchar_t* type);
    BOOL ReadFromFolders(int id, LmResBuffer& buffer, const wchar_t* type, BOOL primary);
    BOOL ReadFromModule(HMODULE module, int id, LmResBuffer& buffer, const wchar_t* type);
    BOOL ReadFromPackage(int id, LmResBuffer& buffer, const wchar_t* type);
    BOOL ReadFromPackageFallback(int id, LmResBuffer& buffer, const wchar_t* type);
    BOOL ReadFromCache(int id, LmResBuffer& buffer, const wchar_t* type);

    // The sources. The module fills none of them; a host that carries its resources elsewhere does.
    void AddFolder(std::wstring folder) { m_folders.push_back(std::move(folder)); }
    void ClearFolders() { m_folders.clear(); }
    void SetPrimaryFolder(std::wstring folder) { m_primaryFolder = std::move(folder); }
    void SetFoldersFirst(bool on) { m_foldersFirst = on; }
    void SetResourceLibrary(HMODULE library) { m_resourceLibrary = library; }
    void SetScaledImageLibrary(HMODULE library) { m_scaledImageLibrary = library; }
    void SetPackage(ILmResPackage* package) { m_package = package; }
    static void SetCache(ILmResCache* cache) { CacheSlot() = cache; }

    [[nodiscard]] const std::vector<std::wstring>& Folders() const { return m_folders; }
    [[nodiscard]] HMODULE ResourceLibrary() const { return m_resourceLibrary; }
    [[nodiscard]] HMODULE ScaledImageLibrary() const { return m_scaledImageLibrary; }
    [[nodiscard]] ILmResPackage* Package() const { return m_package; }

private:
    LmResManager() = default;
    static ILmResCache*& CacheSlot();
    BOOL ReadPackageStream(bool fallback, int id, LmResBuffer& buffer, const wchar_t* type);

    std::vector<std::wstring> m_folders;
    HMODULE m_resourceLibrary = nullptr;
    ILmResPackage* m_package = nullptr;
    HMODULE m_scaledImageLibrary = nullptr;
    std::wstring m_primaryFolder;
    bool m_foldersFirst = false;
};

// Reads a whole stream into the buffer; false, with the buffer untouched, unless every byte came.
[[nodiscard]] BOOL LmReadWholeStream(IStream* stream, LmResBuffer& buffer);

namespace Gdiplus {
class Image;
}

// One GDI+ image decoded from bytes or a file; the memory and the stream live as long as it.
class LmImageHolder {
public:
    LmImageHolder() = default;
    LmImageHolder(const LmImageHolder&) = delete;
    LmImageHolder& operator=(const LmImageHolder&) = delete;
    ~LmImageHolder();

    bool LoadFromBytes(const void* bytes, size_t size);
    bool LoadFromFile(const std::wstring& path);
    [[nodiscard]] Gdiplus::Image* Image() const { return m_image; }

private:
    void Free();

    HGLOBAL m_memory = nullptr;
    IStream* m_stream = nullptr;
    Gdiplus::Image* m_image = nullptr;
};
