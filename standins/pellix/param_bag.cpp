/*
 * Keeps typed values under names in a bundle and converts the whole bag to and from bytes or
 * Base64 text. A null or empty name never reaches the bundle: setters report 0, getters give the
 * fallback or -1. Bytes is the basis for the rest: ToText encodes it and EntryAt walks it to list
 * the entries, which CopyTo relies on, while Parse goes the other way through Load. The pointers
 * from ToText and EntryAt refer to members that later calls overwrite.
 */
#include "pellix/param_bag.h"

#include "common/base64.h"
#include "common/bundle.h"
#include "common/no_throw.h"
#include "common/text.h"
#include "pellix/base64.h"

#include <cstring>

namespace pellix {

struct ParamBag::Impl {
    rz::KBundle bundle;
};

namespace {

bool Named(const wchar_t* name) { return name && *name; }

}  // namespace

ParamBag::ParamBag() : m_impl(new Impl) {}

ParamBag::~ParamBag() { delete m_impl; }

ParamBag* ParamBag::From(IParamBag* bag) { return dynamic_cast<ParamBag*>(bag); }

std::vector<uint8_t> ParamBag::Bytes() {
    uint32_t size = 0;
    const uint8_t* data = m_impl->bundle.Serialize(&size);
    return std::vector<uint8_t>(data, data + size);
}

bool ParamBag::Load(const uint8_t* data, size_t size) {
    // The size is checked before the cast, which would otherwise silently drop its upper bits.
    // Clearing on failure guarantees an empty bag, whatever the attempt left behind.
    if (size > UINT32_MAX || !m_impl->bundle.Deserialize(data, static_cast<uint32_t>(size), true)) {
        m_impl->bundle.Clear();
        return false;
    }
    return true;
}

// The object frees itself, so it must have been created with new, and no text or entry name
// obtained from it may be used afterwards.
void ParamBag::Release() { delete this; }

uint8_t ParamBag::SetInt(const wchar_t* name, int32_t value) {
    return rz::NoThrow<uint8_t>(0,
                                [&]() -> uint8_t { return Named(name) && m_impl->bundle.PutInt(name, value) ? 1 : 0; });
}

uint8_t ParamBag::SetString(const wchar_t* name, const wchar_t* value) {
    return rz::NoThrow<uint8_t>(
        0, [&]() -> uint8_t { return Named(name) && m_impl->bundle.PutString(name, value) ? 1 : 0; });
}

uint8_t ParamBag::SetBinary(const wchar_t* name, const void* data, uint32_t size) {
    return rz::NoThrow<uint8_t>(0, [&]() -> uint8_t {
        // Null data is accepted only together with size 0.
        if (!Named(name) || (!data && size != 0)) return 0;
        return m_impl->bundle.PutBinary(name, data, size) ? 1 : 0;
    });
}

int32_t ParamBag::GetBinary(const wchar_t* name, void* buffer, uint32_t capacity) {
    return rz::NoThrow<int32_t>(-1, [&]() -> int32_t {
        if (!Named(name)) return -1;
        uint32_t size = 0;
        const uint8_t* data = m_impl->bundle.GetBinary(name, &size);
        if (!data || size > INT32_MAX) return -1;
        // A short buffer gets the beginning of the value, yet the full size is returned: a 10-byte
        // value with capacity 4 copies 4 bytes and returns 10. A null buffer just asks for the
        // size.
        if (buffer) std::memcpy(buffer, data, std::min(size, capacity));
        return static_cast<int32_t>(size);
    });
}

int32_t ParamBag::GetInt(const wchar_t* name, int32_t fallback) {
    return Named(name) ? m_impl->bundle.GetInt(name, fallback) : fallback;
}

const wchar_t* ParamBag::GetString(const wchar_t* name, const wchar_t* fallback) {
    return Named(name) ? m_impl->bundle.GetString(name, fallback) : fallback;
}

int32_t ParamBag::CopyString(const wchar_t* name, wchar_t* buffer, uint32_t capacity) {
    return rz::NoThrow<int32_t>(-1, [&]() -> int32_t {
        const wchar_t* text = Named(name) ? m_impl->bundle.GetString(name, nullptr) : nullptr;
        if (!text) return -1;
        const size_t needed = std::wcslen(text) + 1;
        if (needed > INT32_MAX) return -1;
        // Unlike GetBinary, this copies all or nothing, so the buffer never holds unterminated
        // text. "abc" needs 4 with its terminator: capacity 3 leaves the buffer untouched and
        // still returns 4.
        if (buffer && capacity >= needed) std::memcpy(buffer, text, needed * sizeof(wchar_t));
        return static_cast<int32_t>(needed);
    });
}

uint8_t ParamBag::Has(const wchar_t* name) { return Named(name) && m_impl->bundle.HasKey(name) ? 1 : 0; }

int32_t ParamBag::CopyTo(IParamBag* target) {
    return rz::NoThrow<int32_t>(kBadFrame, [&]() -> int32_t {
        ParamBag* other = From(target);
        if (!other) return kBadArgument;
        // Without this check the loop below would remove the bag's own entries before they could
        // be copied.
        if (other == this) return kOk;
        // Entries of the same name are replaced, as the setters would; the others stay.
        for (uint32_t index = 0;; ++index) {
            // Index 0 takes a snapshot of this bag's names and the later indexes read from it, so
            // the name stays valid while the target's bundle changes.
            const wchar_t* entry = EntryAt(index, nullptr);
            if (!entry) break;
            other->m_impl->bundle.Remove(entry);
        }
        m_impl->bundle.CopyTo(&other->m_impl->bundle);
        return kOk;
    });
}

void ParamBag::Clear() { m_impl->bundle.Clear(); }

int32_t ParamBag::Parse(const wchar_t* text) {
    return rz::NoThrow<int32_t>(kBadFrame, [&]() -> int32_t {
        // Clearing comes first, so empty text gives an empty bag and success, and text that can't
        // be decoded also leaves the bag empty.
        m_impl->bundle.Clear();
        if (!text || !*text) return kOk;
        const auto bytes = Base64Decode(text);
        if (!bytes || !Load(bytes->data(), bytes->size())) return kBadFrame;
        return kOk;
    });
}

const wchar_t* ParamBag::EntryAt(uint32_t index, int32_t* kind) {
    return rz::NoThrow<const wchar_t*>(nullptr, [&]() -> const wchar_t* {
        // Only index 0 rebuilds the list, so a caller starts there and counts up until null.
        // Higher indexes show the bag as it was then, and rebuilding invalidates names returned
        // earlier.
        if (index == 0) {
            // The names in the bundle's binary form, which lists every item in name order: its 8-byte
            // header, then per item the type, the name's length, the value's length, name and value.
            m_entries.clear();
            const std::vector<uint8_t> form = Bytes();
            size_t at = 8;
            while (at + 8 <= form.size()) {
                uint16_t type, nameLength;
                uint32_t valueLength;
                std::memcpy(&type, &form[at], 2);
                std::memcpy(&nameLength, &form[at + 2], 2);
                std::memcpy(&valueLength, &form[at + 4], 4);
                at += 8;
                // The 2ull makes the sum 64-bit, so a large value length can't wrap around and
                // pass. For a first item with a 3-character name and a 4-byte value, the body
                // starts at 16 and ends at 16 + 6 + 4 = 26, where the next item begins.
                if (at + nameLength * 2ull + valueLength > form.size()) break;
                std::wstring name(nameLength, L'\0');
                for (size_t i = 0; i < nameLength; ++i)
                    name[i] = static_cast<wchar_t>(form[at + 2 * i] | (form[at + 2 * i + 1] << 8));
                at += nameLength * 2ull + valueLength;
                const int32_t entryKind = type == rz::KBundle::kTypeInt      ? kEntryInt
                                          : type == rz::KBundle::kTypeString ? kEntryText
                                          : type == rz::KBundle::kTypeBinary ? kEntryBinary
                                                                             : 0;
                m_entries.push_back({std::move(name), entryKind});
            }
        }
        if (index >= m_entries.size()) return nullptr;
        if (kind) *kind = m_entries[index].kind;
        return m_entries[index].name.c_str();
    });
}

const wchar_t* ParamBag::ToText() {
    return rz::NoThrow<const wchar_t*>(L"", [&]() -> const wchar_t* {
        const std::vector<uint8_t> bytes = Bytes();
        // The member keeps the text alive after the return; the next ToText replaces it.
        m_text = rz::Utf8ToWide(rz::Base64Encode(bytes.data(), bytes.size()));
        return m_text.c_str();
    });
}

}  // namespace pellix
