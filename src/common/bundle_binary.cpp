// KBundle's binary form: an 8-byte header (version, checksum of the payload, total size), then the
// items in key order, each an 8-byte header (type, key length, value length), the key in UTF-16LE
// and the value bytes. Both targets write the same bytes, except that a pointer takes its own size.
// The reader gets data from other processes and from command lines, so it checks every length
// against the bytes it was given before it reads them.
#include "common/bundle.h"

#include "common/bundle_items.h"

namespace rz {
namespace {

static_assert(sizeof(wchar_t) == 2, "keys and strings travel as UTF-16 code units");

constexpr uint16_t kFormVersion = 1;
constexpr size_t kHeaderSize = 8;
constexpr size_t kItemHeaderSize = 8;

uint16_t ReadU16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

uint32_t ReadU32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

void WriteU16(std::vector<uint8_t>& out, size_t at, size_t value) {
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void WriteU32(std::vector<uint8_t>& out, size_t at, size_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void AppendUnits(std::vector<uint8_t>& out, std::wstring_view text) {
    for (const wchar_t unit : text) {
        out.push_back(static_cast<uint8_t>(unit));
        out.push_back(static_cast<uint8_t>(unit >> 8));
    }
}

std::wstring ReadUnits(const uint8_t* data, size_t count) {
    std::wstring text(count, L'\0');
    for (size_t i = 0; i < count; ++i) text[i] = static_cast<wchar_t>(ReadU16(data + 2 * i));
    return text;
}

// Each byte counts as a signed 8-bit number; the sum wraps at 16 bits.
uint16_t Checksum(const uint8_t* data, size_t size) {
    uint16_t sum = 0;
    for (size_t i = 0; i < size; ++i) sum = static_cast<uint16_t>(sum + static_cast<int8_t>(data[i]));
    return sum;
}

}  // namespace

void KBundle::DATA_ITEM_STRING::Serialize(std::vector<uint8_t>& out) const { AppendUnits(out, value); }

bool KBundle::DATA_ITEM_STRING::Deserialize(const uint8_t* data, uint32_t size, int) {
    value = ReadUnits(data, size / 2);
    return true;
}

void KBundle::DATA_ITEM_BINARY::Serialize(std::vector<uint8_t>& out) const {
    out.insert(out.end(), value.begin(), value.end());
}

bool KBundle::DATA_ITEM_BINARY::Deserialize(const uint8_t* data, uint32_t size, int) {
    value.assign(data, data + size);
    return true;
}

void KBundle::DATA_ITEM_BUNDLE::Serialize(std::vector<uint8_t>& out) const {
    if (bundle) bundle->WriteForm(out);
}

bool KBundle::DATA_ITEM_BUNDLE::Deserialize(const uint8_t* data, uint32_t size, int depth) {
    // An empty value is a slot written without a bundle; reading it back keeps the slot.
    if (size == 0) return true;
    if (!bundle) bundle = std::make_unique<KBundle>();
    return bundle->ReadForm(data, size, true, depth + 1);
}

void KBundle::DATA_ITEM_LIST::Serialize(std::vector<uint8_t>& out) const {
    for (const IBundle* element : elements) static_cast<const KBundle*>(element)->WriteForm(out);
}

bool KBundle::DATA_ITEM_LIST::Deserialize(const uint8_t* data, uint32_t size, int depth) {
    uint32_t offset = 0;
    while (offset < size) {
        auto* element = new KBundle;
        if (!element->ReadForm(data + offset, size - offset, true, depth + 1)) {
            element->Release();
            ReleaseAll();
            return false;
        }
        elements.push_back(element);
        // A sound nested form holds at least its header and fits in what was left.
        offset += ReadU32(data + offset + 4);
    }
    return true;
}

void KBundle::WriteForm(std::vector<uint8_t>& out) const {
    const size_t start = out.size();
    out.resize(start + kHeaderSize);
    for (const auto& [key, item] : m_items) {
        const size_t itemStart = out.size();
        out.resize(itemStart + kItemHeaderSize);
        AppendUnits(out, key);
        const size_t valueStart = out.size();
        item->Serialize(out);
        WriteU16(out, itemStart, item->GetType());
        WriteU16(out, itemStart + 2, key.size());
        WriteU32(out, itemStart + 4, out.size() - valueStart);
    }
    WriteU16(out, start, kFormVersion);
    WriteU16(out, start + 2, Checksum(out.data() + start + kHeaderSize, out.size() - start - kHeaderSize));
    WriteU32(out, start + 4, out.size() - start);
}

const uint8_t* KBundle::Serialize(uint32_t* size) {
    m_buffer.clear();
    WriteForm(m_buffer);
    if (size) *size = static_cast<uint32_t>(m_buffer.size());
    return m_buffer.data();
}

bool KBundle::Deserialize(const void* data, uint32_t size, bool clearFirst) {
    return ReadForm(static_cast<const uint8_t*>(data), size, clearFirst, 0);
}

bool KBundle::ReadForm(const uint8_t* data, uint32_t size, bool clearFirst, int depth) {
    std::vector<uint8_t> own;
    if (clearFirst) {
        // The data may lie inside one of this bundle's own items, which Clear destroys.
        if (data && size && !m_items.empty()) {
            own.assign(data, data + size);
            data = own.data();
        }
        Clear();
    }
    if (depth > kMaxNesting || !data || size < kHeaderSize || ReadU16(data) != kFormVersion) return false;
    const uint32_t total = ReadU32(data + 4);
    if (total < kHeaderSize || total > size) return false;
    if (Checksum(data + kHeaderSize, total - kHeaderSize) != ReadU16(data + 2)) return false;
    return ReadItems(data, total, depth);
}

bool KBundle::ReadItems(const uint8_t* data, uint32_t total, int depth) {
    uint32_t offset = kHeaderSize;
    while (offset < total) {
        if (total - offset < kItemHeaderSize) return false;
        const uint8_t* header = data + offset;
        const uint16_t type = ReadU16(header);
        const uint16_t keyLength = ReadU16(header + 2);
        const uint32_t valueLength = ReadU32(header + 4);
        const uint64_t end = uint64_t{offset} + kItemHeaderSize + 2 * uint64_t{keyLength} + valueLength;
        if (end > total) return false;
        std::wstring key = ReadUnits(header + kItemHeaderSize, keyLength);

        std::unique_ptr<IDATA_ITEM> item;
        switch (type) {
            case kTypeInt:
                item = std::make_unique<DATA_ITEM_INT>();
                break;
            case kTypeInt64:
                item = std::make_unique<DATA_ITEM_INT64>();
                break;
            case kTypeDouble:
                item = std::make_unique<DATA_ITEM_DOUBLE>();
                break;
            case kTypePtr:
                item = std::make_unique<DATA_ITEM_PTR>();
                break;
            case kTypeString:
                item = std::make_unique<DATA_ITEM_STRING>();
                break;
            case kTypeBinary:
                item = std::make_unique<DATA_ITEM_BINARY>();
                break;
            case kTypeBundle:
                item = std::make_unique<DATA_ITEM_BUNDLE>();
                break;
            case kTypeList:
                item = std::make_unique<DATA_ITEM_LIST>();
                break;
            default:
                return false;
        }
        const uint8_t* value = header + kItemHeaderSize + 2 * size_t{keyLength};
        if (!item->Deserialize(value, valueLength, depth)) return false;
        if (!m_items.emplace(std::move(key), std::move(item)).second) return false;
        offset = static_cast<uint32_t>(end);
    }
    return true;
}

}  // namespace rz
