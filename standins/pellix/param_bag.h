// The library's bag: a typed bundle behind the bag interface. Its text form is the Base64 of the
// bundle's binary form, the same form that carries it over a pipe.
#pragma once

#include "suite/pellix.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pellix {

class ParamBag final : public IParamBag {
public:
    ParamBag();
    ~ParamBag();
    ParamBag(const ParamBag&) = delete;
    ParamBag& operator=(const ParamBag&) = delete;

    // The bag behind an interface pointer that this library handed out; null for any other.
    [[nodiscard]] static ParamBag* From(IParamBag* bag);

    // The binary form, and the bag read back from it (cleared first; false, and empty, when the
    // bytes are not a bag).
    [[nodiscard]] std::vector<uint8_t> Bytes();
    [[nodiscard]] bool Load(const uint8_t* data, size_t size);

    void Release() override;
    uint8_t SetInt(const wchar_t* name, int32_t value) override;
    uint8_t SetString(const wchar_t* name, const wchar_t* value) override;
    uint8_t SetBinary(const wchar_t* name, const void* data, uint32_t size) override;
    int32_t GetBinary(const wchar_t* name, void* buffer, uint32_t capacity) override;
    int32_t GetInt(const wchar_t* name, int32_t fallback) override;
    const wchar_t* GetString(const wchar_t* name, const wchar_t* fallback) override;
    int32_t CopyString(const wchar_t* name, wchar_t* buffer, uint32_t capacity) override;
    uint8_t Has(const wchar_t* name) override;
    int32_t CopyTo(IParamBag* target) override;
    void Clear() override;
    int32_t Parse(const wchar_t* text) override;
    const wchar_t* EntryAt(uint32_t index, int32_t* kind) override;
    const wchar_t* ToText() override;

private:
    struct Entry {
        std::wstring name;
        int32_t kind;
    };
    struct Impl;
    Impl* m_impl;
    std::wstring m_text;
    std::vector<Entry> m_entries;
};

}  // namespace pellix
