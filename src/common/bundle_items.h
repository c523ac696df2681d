// The item classes of KBundle: one a type code, each knowing its value bytes in the binary form.
#pragma once

#include "common/bundle.h"

#include <cstring>

namespace rz {

struct KBundle::IDATA_ITEM {
    virtual ~IDATA_ITEM() = default;
    [[nodiscard]] virtual ItemType GetType() const = 0;
    // Appends the value bytes.
    virtual void Serialize(std::vector<uint8_t>& out) const = 0;
    // Sets the value from its bytes; `depth` is the nesting of the bundle that holds the item.
    [[nodiscard]] virtual bool Deserialize(const uint8_t* data, uint32_t size, int depth) = 0;
};

// Integers, doubles and pointers: their bytes as they are in memory, which is little-endian on both
// targets. A pointer takes sizeof(void*) bytes.
template <typename T, KBundle::ItemType Code>
struct KBundle::DATA_ITEM_SCALAR final : IDATA_ITEM {
    static constexpr ItemType kCode = Code;
    explicit DATA_ITEM_SCALAR(T v = T{}) : value(v) {}
    ItemType GetType() const override { return kCode; }
    void Serialize(std::vector<uint8_t>& out) const override {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        out.insert(out.end(), bytes, bytes + sizeof(T));
    }
    bool Deserialize(const uint8_t* data, uint32_t size, int) override {
        if (size != sizeof(T)) return false;
        std::memcpy(&value, data, sizeof(T));
        return true;
    }
    T value;
};

struct KBundle::DATA_ITEM_STRING final : IDATA_ITEM {
    static constexpr ItemType kCode = kTypeString;
    explicit DATA_ITEM_STRING(std::wstring v = {}) : value(std::move(v)) {}
    ItemType GetType() const override { return kCode; }
    void Serialize(std::vector<uint8_t>& out) const override;
    bool Deserialize(const uint8_t* data, uint32_t size, int depth) override;
    std::wstring value;
};

struct KBundle::DATA_ITEM_BINARY final : IDATA_ITEM {
    static constexpr ItemType kCode = kTypeBinary;
    ItemType GetType() const override { return kCode; }
    void Serialize(std::vector<uint8_t>& out) const override;
    bool Deserialize(const uint8_t* data, uint32_t size, int depth) override;
    std::vector<uint8_t> value;
};

// May hold no bundle; then its value is empty.
struct KBundle::DATA_ITEM_BUNDLE final : IDATA_ITEM {
    static constexpr ItemType kCode = kTypeBundle;
    ItemType GetType() const override { return kCode; }
    void Serialize(std::vector<uint8_t>& out) const override;
    bool Deserialize(const uint8_t* data, uint32_t size, int depth) override;
    std::unique_ptr<KBundle> bundle;
};

// Owns its elements, each a KBundle, kept as IBundle pointers so that GetList can hand out the array.
struct KBundle::DATA_ITEM_LIST final : IDATA_ITEM {
    static constexpr ItemType kCode = kTypeList;
    DATA_ITEM_LIST() = default;
    DATA_ITEM_LIST(const DATA_ITEM_LIST&) = delete;
    DATA_ITEM_LIST& operator=(const DATA_ITEM_LIST&) = delete;
    ~DATA_ITEM_LIST() override { ReleaseAll(); }
    ItemType GetType() const override { return kCode; }
    void Serialize(std::vector<uint8_t>& out) const override;
    bool Deserialize(const uint8_t* data, uint32_t size, int depth) override;
    void ReleaseAll() {
        for (IBundle* element : elements) element->Release();
        elements.clear();
    }
    std::vector<IBundle*> elements;
};

}  // namespace rz
