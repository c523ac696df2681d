// The typed key/value container that the module passes across its interfaces, and its binary form:
// a navigate call's request and reply, weather and news records, and whole bundles carried as one
// binary value inside an IPC parameter bag or Base64-encoded on a command line.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rz {

// The bundle as both sides of a DLL border see it. The slot order is fixed: peers call these
// entries by position. There is no virtual destructor (GCC would give it two slots); a heap bundle
// is ended with Release, by the side that created it.
class IBundle {
public:
    virtual bool PutInt(const wchar_t* key, int32_t value) = 0;
    virtual bool PutInt64(const wchar_t* key, int64_t value) = 0;
    virtual bool PutDouble(const wchar_t* key, double value) = 0;
    virtual bool PutPtr(const wchar_t* key, void* value) = 0;
    // A null text is stored as the empty string.
    virtual bool PutString(const wchar_t* key, const wchar_t* text) = 0;
    virtual bool PutBinary(const wchar_t* key, const void* data, uint32_t size) = 0;
    // Stores a copy; false when `bundle` is this bundle. A null bundle stores an empty slot.
    virtual bool PutBundle(const wchar_t* key, IBundle* bundle) = 0;
    // The whole list from an array. Entries that already are elements of the key's list are kept
    // as they are (the same objects, in the new order); every other entry is copied.
    virtual bool PutList(const wchar_t* key, IBundle* const* bundles, uint32_t count) = 0;
    // Appends a copy, creating the list when the key holds none.
    virtual bool AddListItem(const wchar_t* key, IBundle* bundle) = 0;
    // Destroys one element of the key's list, found by identity or by index.
    virtual bool RemoveListItem(const wchar_t* key, IBundle* bundle) = 0;
    virtual bool RemoveListItemAt(const wchar_t* key, uint32_t index) = 0;

    // The getters answer the default (or null) when the key is missing or holds another type.
    // Pointers point into the bundle and stay valid until the key is overwritten or removed, or the
    // bundle is cleared or destroyed.
    virtual int32_t GetInt(const wchar_t* key, int32_t defaultValue) = 0;
    virtual int64_t GetInt64(const wchar_t* key, int64_t defaultValue) = 0;
    virtual double GetDouble(const wchar_t* key, double defaultValue) = 0;
    virtual void* GetPtr(const wchar_t* key) = 0;
    virtual const wchar_t* GetString(const wchar_t* key, const wchar_t* defaultText) = 0;
    // Null when absent, and then `size` is left untouched.
    virtual const uint8_t* GetBinary(const wchar_t* key, uint32_t* size) = 0;
    virtual IBundle* GetBundle(const wchar_t* key) = 0;
    // Null when absent (`count` untouched) and when the list is empty (`count` set to 0).
    virtual IBundle** GetList(const wchar_t* key, uint32_t* count) = 0;
    virtual IBundle* GetListItem(const wchar_t* key, uint32_t index) = 0;

    virtual void Release() = 0;
    virtual bool HasKey(const wchar_t* key) = 0;
    // Keeps the buffer of the last Serialize.
    virtual void Clear() = 0;
    virtual void Remove(const wchar_t* key) = 0;
    // Adds this bundle's items to `destination` through the binary form; keys it already holds stop
    // the copy there.
    virtual void CopyTo(IBundle* destination) = 0;
    // Reads the binary form; true when all of it was sound. Items read before a fault stay.
    virtual bool Deserialize(const void* data, uint32_t size, bool clearFirst) = 0;
    // Writes the binary form into the bundle's own buffer, valid until the next Serialize.
    virtual const uint8_t* Serialize(uint32_t* size) = 0;

protected:
    ~IBundle() = default;
};

class KBundle final : public IBundle {
public:
    // Type codes of the binary form.
    enum ItemType : uint16_t {
        kTypeInt = 1,
        kTypeInt64 = 2,
        kTypeDouble = 3,
        kTypePtr = 4,
        kTypeString = 5,
        kTypeBinary = 6,
        kTypeBundle = 7,
        kTypeList = 8,
    };
    // Nested bundles deeper than this are refused when read, so that hostile data cannot exhaust
    // the stack.
    static constexpr int kMaxNesting = 256;
    // The binary form counts key characters in 16 bits; longer keys are refused.
    static constexpr size_t kMaxKeyLength = 0xFFFF;

    KBundle();
    KBundle(const KBundle&) = delete;
    KBundle& operator=(const KBundle&) = delete;
    ~KBundle();

    bool PutInt(const wchar_t* key, int32_t value) override;
    bool PutInt64(const wchar_t* key, int64_t value) override;
    bool PutDouble(const wchar_t* key, double value) override;
    bool PutPtr(const wchar_t* key, void* value) override;
    bool PutString(const wchar_t* key, const wchar_t* text) override;
    bool PutBinary(const wchar_t* key, const void* data, uint32_t size) override;
    bool PutBundle(const wchar_t* key, IBundle* bundle) override;
    bool PutList(const wchar_t* key, IBundle* const* bundles, uint32_t count) override;
    bool AddListItem(const wchar_t* key, IBundle* bundle) override;
    bool RemoveListItem(const wchar_t* key, IBundle* bundle) override;
    bool RemoveListItemAt(const wchar_t* key, uint32_t index) override;

    int32_t GetInt(const wchar_t* key, int32_t defaultValue) override;
    int64_t GetInt64(const wchar_t* key, int64_t defaultValue) override;
    double GetDouble(const wchar_t* key, double defaultValue) override;
    void* GetPtr(const wchar_t* key) override;
    const wchar_t* GetString(const wchar_t* key, const wchar_t* defaultText) override;
    const uint8_t* GetBinary(const wchar_t* key, uint32_t* size) override;
    IBundle* GetBundle(const wchar_t* key) override;
    IBundle** GetList(const wchar_t* key, uint32_t* count) override;
    IBundle* GetListItem(const wchar_t* key, uint32_t index) override;

    void Release() override;
    bool HasKey(const wchar_t* key) override;
    void Clear() override;
    void Remove(const wchar_t* key) override;
    void CopyTo(IBundle* destination) override;
    bool Deserialize(const void* data, uint32_t size, bool clearFirst) override;
    const uint8_t* Serialize(uint32_t* size) override;

private:
    struct IDATA_ITEM;
    template <typename T, ItemType Code>
    struct DATA_ITEM_SCALAR;
    using DATA_ITEM_INT = DATA_ITEM_SCALAR<int32_t, kTypeInt>;
    using DATA_ITEM_INT64 = DATA_ITEM_SCALAR<int64_t, kTypeInt64>;
    using DATA_ITEM_DOUBLE = DATA_ITEM_SCALAR<double, kTypeDouble>;
    using DATA_ITEM_PTR = DATA_ITEM_SCALAR<void*, kTypePtr>;
    struct DATA_ITEM_STRING;
    struct DATA_ITEM_BINARY;
    struct DATA_ITEM_BUNDLE;
    struct DATA_ITEM_LIST;
    using ItemMap = std::map<std::wstring, std::unique_ptr<IDATA_ITEM>, std::less<>>;

    // The item under `key` when it has type `Item`, else null.
    template <typename Item>
    Item* Find(const wchar_t* key);
    // Puts `item` under `key`; the old item, if any, goes only after the new one was built.
    bool Store(const wchar_t* key, std::unique_ptr<IDATA_ITEM> item);

    // Appends the binary form to `out`.
    void WriteForm(std::vector<uint8_t>& out) const;
    bool ReadForm(const uint8_t* data, uint32_t size, bool clearFirst, int depth);
    bool ReadItems(const uint8_t* data, uint32_t total, int depth);

    ItemMap m_items;
    std::vector<uint8_t> m_buffer;
};

}  // namespace rz
