#include "common/skin/compound_file_check.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace rz {
namespace {

constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr size_t kHeaderBytes = 512;
constexpr size_t kHeaderTableEntries = 109;
constexpr uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFreeSector = 0xFFFFFFFF;
constexpr uint32_t kNoStream = 0xFFFFFFFF;
constexpr size_t kEntryBytes = 128;
constexpr size_t kMiniSectorBytes = 64;
constexpr uint32_t kMiniCutoff = 4096;

enum EntryType : uint8_t { kUnused = 0, kStorage = 1, kStream = 2, kRoot = 5 };

uint32_t U32(std::string_view bytes, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

uint16_t U16(std::string_view bytes, size_t at) {
    uint16_t v = 0;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

class Layout {
public:
    explicit Layout(std::string_view bytes) : m_bytes(bytes) {}

    bool Read() {
        if (m_bytes.size() < kHeaderBytes || std::memcmp(m_bytes.data(), kSignature, sizeof kSignature) != 0)
            return false;
        const uint16_t major = U16(m_bytes, 0x1A), shift = U16(m_bytes, 0x1E);
        if (U16(m_bytes, 0x1C) != 0xFFFE || U16(m_bytes, 0x20) != 6) return false;
        if (!((major == 3 && shift == 9) || (major == 4 && shift == 12))) return false;
        m_sectorBytes = size_t(1) << shift;
        if (m_bytes.size() <= m_sectorBytes) return false;
        m_sectors = (m_bytes.size() - m_sectorBytes + m_sectorBytes - 1) / m_sectorBytes;
        // Readers take the standard cut-off whatever the header says; a package must agree.
        if (U32(m_bytes, 0x38) != kMiniCutoff) return false;
        return ReadTable() && ReadDirectory() && ReadMiniTable() && CheckTree() && CheckStreams();
    }

private:
    // The sector's bytes; a last sector cut short is padded with zeros.
    std::string_view Sector(uint32_t id, std::string& padded) const {
        const size_t at = (size_t(id) + 1) * m_sectorBytes;
        std::string_view s = m_bytes.substr(at, m_sectorBytes);
        if (s.size() == m_sectorBytes) return s;
        padded.assign(s);
        padded.resize(m_sectorBytes, '\0');
        return padded;
    }

    bool ReadTable() {
        const uint32_t tableSectors = U32(m_bytes, 0x2C);
        if (tableSectors > m_sectors) return false;
        std::vector<uint32_t> ids;
        for (size_t i = 0; i < kHeaderTableEntries && ids.size() < tableSectors; ++i)
            ids.push_back(U32(m_bytes, 0x4C + 4 * i));
        // The extension's sectors: each holds table sector ids and, last, the next one's id.
        std::vector<bool> seen(m_sectors, false);
        uint32_t next = U32(m_bytes, 0x44);
        const size_t perSector = m_sectorBytes / 4 - 1;
        std::string padded;
        while (ids.size() < tableSectors) {
            if (next >= m_sectors || seen[next]) return false;
            seen[next] = true;
            const std::string_view s = Sector(next, padded);
            for (size_t i = 0; i < perSector && ids.size() < tableSectors; ++i) ids.push_back(U32(s, 4 * i));
            next = U32(s, 4 * perSector);
        }
        m_table.reserve(ids.size() * (m_sectorBytes / 4));
        for (uint32_t id : ids) {
            if (id >= m_sectors) return false;
            const std::string_view s = Sector(id, padded);
            for (size_t i = 0; i < m_sectorBytes / 4; ++i) m_table.push_back(U32(s, 4 * i));
        }
        return true;
    }

    // The sectors of the chain from `first` in `table`; false when it leaves the table or meets a
    // sector twice. An empty chain is one that starts with its end.
    static bool Chain(const std::vector<uint32_t>& table, uint32_t first, size_t limit, std::vector<uint32_t>& chain) {
        chain.clear();
        std::vector<bool> seen(std::min(table.size(), limit), false);
        for (uint32_t id = first; id != kEndOfChain;) {
            if (id > kMaxRegularSector || id >= seen.size() || seen[id]) return false;
            seen[id] = true;
            chain.push_back(id);
            id = table[id];
            if (id == kFreeSector) return false;
        }
        return true;
    }

    bool ReadDirectory() {
        std::vector<uint32_t> chain;
        if (!Chain(m_table, U32(m_bytes, 0x30), m_sectors, chain) || chain.empty()) return false;
        std::string padded;
        for (uint32_t id : chain) m_directory += Sector(id, padded);
        m_entries = m_directory.size() / kEntryBytes;
        return Type(0) == kRoot;
    }

    uint8_t Type(size_t entry) const { return uint8_t(m_directory[entry * kEntryBytes + 0x42]); }
    uint32_t Link(size_t entry, size_t field) const { return U32(m_directory, entry * kEntryBytes + field); }
    uint32_t Start(size_t entry) const { return Link(entry, 0x74); }
    uint64_t Size(size_t entry) const {
        const uint64_t low = Link(entry, 0x78), high = Link(entry, 0x7C);
        return m_sectorBytes == kHeaderBytes ? low : (high << 32 | low);
    }

    bool ReadMiniTable() {
        std::vector<uint32_t> chain;
        const uint32_t first = U32(m_bytes, 0x3C);
        if (!Chain(m_table, first, m_sectors, chain)) return false;
        std::string padded;
        for (uint32_t id : chain) {
            const std::string_view s = Sector(id, padded);
            for (size_t i = 0; i < m_sectorBytes / 4; ++i) m_miniTable.push_back(U32(s, 4 * i));
        }
        // The small streams' store is the root's data.
        std::vector<uint32_t> store;
        if (!Chain(m_table, Start(0), m_sectors, store)) return false;
        m_miniSectors = store.size() * (m_sectorBytes / kMiniSectorBytes);
        return true;
    }

    // Every entry is reached at most once from the root through children and siblings.
    bool CheckTree() const {
        std::vector<bool> seen(m_entries, false);
        std::vector<uint32_t> pending = {0};
        while (!pending.empty()) {
            const uint32_t entry = pending.back();
            pending.pop_back();
            if (entry == kNoStream) continue;
            if (entry >= m_entries || seen[entry]) return false;
            seen[entry] = true;
            const uint8_t type = Type(entry);
            if (type != kStorage && type != kStream && type != kRoot) return false;
            if ((type == kRoot) != (entry == 0)) return false;
            if (entry != 0) {
                pending.push_back(Link(entry, 0x44));
                pending.push_back(Link(entry, 0x48));
            }
            if (type != kStream) pending.push_back(Link(entry, 0x4C));
        }
        return true;
    }

    bool CheckStreams() const {
        std::vector<uint32_t> chain;
        for (size_t entry = 1; entry < m_entries; ++entry) {
            if (Type(entry) != kStream) continue;
            const uint64_t size = Size(entry);
            if (size == 0) continue;
            if (size < kMiniCutoff) {
                if (!Chain(m_miniTable, Start(entry), m_miniSectors, chain)) return false;
            } else if (!Chain(m_table, Start(entry), m_sectors, chain)) {
                return false;
            }
        }
        return true;
    }

    std::string_view m_bytes;
    size_t m_sectorBytes = 0;
    size_t m_sectors = 0;
    std::vector<uint32_t> m_table;
    std::vector<uint32_t> m_miniTable;
    size_t m_miniSectors = 0;
    std::string m_directory;
    size_t m_entries = 0;
};

}  // namespace

bool CompoundFileLooksSound(std::string_view bytes) { return Layout(bytes).Read(); }

}  // namespace rz
