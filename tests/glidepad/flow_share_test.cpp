/*
 * Tests the process-wide reader of a shared memory block of flow counters, and the publisher's
 * rate arithmetic and machine totals. HandMadeFlow creates the named mapping and writes the
 * block's offset into its header. A test then fills in counters or lock words and lets KFlowShare
 * read them. That reader is one instance shared by the tests, so the destructor of each hand-made
 * flow detaches it before the next mapping is made. The offset, subtraction and rate functions
 * need no mapping and run from tables.
 */
#include "common/handle.h"
#include "flow_publisher/flow_publisher.h"
#include "glidepad/k_flow_share.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace rz;
using flow_share::Counters;

namespace {

// A flow mapping made by the test, with its data block where the header says.
class HandMadeFlow {
public:
    explicit HandMadeFlow(uint32_t blockOffset) {
        m_mapping.reset(
            ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, flow_share::kFlowMappingName));
        // A length of 0 maps the whole 4096-byte section.
        m_view.reset(::MapViewOfFile(m_mapping.get(), FILE_MAP_ALL_ACCESS, 0, 0, 0));
        if (!m_view) return;
        base()[0] = 0;
        // The header position is an index of 32-bit words, not of bytes, hence the cast before
        // indexing.
        reinterpret_cast<uint32_t*>(base())[flow_share::kHeaderOffsetWord] = blockOffset;
        // An offset too close to the end leaves m_block null. Such a flow serves only to be
        // refused by the reader, and Put and Word must not be called on it.
        if (blockOffset <= 4096 - flow_share::kBlockSize) m_block = base() + blockOffset;
    }
    // Leaves the shared reader of the process, which closes it while no publisher runs.
    ~HandMadeFlow() {
        // No test registers itself as a user, so the destructor makes the pair of calls itself.
        // This runs before the members are destroyed, and m_view, declared last of the two
        // handles, is unmapped before m_mapping is closed.
        KFlowShare::Instance().AddUser();
        KFlowShare::Instance().Detach();
    }
    [[nodiscard]] bool valid() const { return m_view.valid(); }
    void Put(const Counters& counters) {
        std::memcpy(m_block + flow_share::kCountersOffset, &counters, sizeof(counters));
    }
    // The offset is in bytes from the start of the block. The reference points into the shared
    // view, so a test can both plant a lock value and see what the reader left there.
    LONG& Word(size_t offset) { return *reinterpret_cast<LONG*>(m_block + offset); }

private:
    unsigned char* base() { return static_cast<unsigned char*>(m_view.get()); }
    UniqueHandle m_mapping;
    UniqueMapView m_view;
    unsigned char* m_block = nullptr;
};

// Reads the first word of the request mapping. A mapping that can't be opened or viewed gives
// 0xFFFFFFFF, which can't be mistaken for the expected 1.
uint32_t RequestWord() {
    UniqueHandle mapping(::OpenFileMappingW(FILE_MAP_READ, FALSE, flow_share::kRequestMappingName));
    if (!mapping) return 0xFFFFFFFF;
    UniqueMapView view(::MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0));
    return view ? *static_cast<const uint32_t*>(view.get()) : 0xFFFFFFFF;
}

}  // namespace

// The wrapping case guards the bounds check: 0xFFFFFFF0 plus 96 in 32-bit arithmetic is 80, which
// would look like a block well inside the view.
TEST(FlowShare, FindsTheDataBlockOnlyInsideTheView) {
    const struct {
        const char* what;
        size_t viewSize;
        uint32_t offset;
        bool found;
    } cases[] = {
        {"after the header", 4096, 32, true},
        {"ends at the view's end", 4096, 4096 - 96, true},
        {"one byte past the end", 4096, 4096 - 92, false},
        {"offset past the view", 4096, 8192, false},
        {"offset that wraps", 4096, 0xFFFFFFF0u, false},
        {"not on a word", 4096, 33, false},
        {"view smaller than the header", 12, 0, false},
    };
    // 1024 words are 4096 bytes. The small-view case shrinks only the size that is passed, not
    // this buffer.
    std::vector<uint32_t> view(1024, 0);
    for (const auto& c : cases) {
        view[flow_share::kHeaderOffsetWord] = c.offset;
        unsigned char* block = LocateDataBlock(view.data(), c.viewSize, flow_share::kBlockSize);
        EXPECT_EQ(block != nullptr, c.found) << c.what;
        if (block) {
            EXPECT_EQ(block, reinterpret_cast<unsigned char*>(view.data()) + c.offset) << c.what;
        }
    }
}

// The first four values are raw counters and the last four their bases: 1000 less 400 is 600,
// while 7 less 9 gives 0 instead of wrapping round. The fourth needs the full 64 bits.
TEST(FlowShare, FiguresAreCountersLessTheirBases) {
    const Counters raw{1000, 50, 7, 0xFFFFFFFFFFFFFFFFull, 400, 50, 9, 1};
    const Counters figures = FlowSinceBase(raw);
    EXPECT_EQ(figures.download, 600u);
    EXPECT_EQ(figures.upload, 0u);  // equal to its base
    EXPECT_EQ(figures.third, 0u);   // below its base
    EXPECT_EQ(figures.fourth, 0xFFFFFFFFFFFFFFFEull);
}

TEST(FlowShare, ReadsThePublishedBlockAndAsksForFigures) {
    HandMadeFlow flow(64);
    ASSERT_TRUE(flow.valid());
    flow.Put({5000, 3000, 0, 0, 1000, 0, 0, 0});
    KFlowShare& share = KFlowShare::Instance();
    ASSERT_EQ(share.Open(), S_OK);
    share.Request();
    EXPECT_EQ(RequestWord(), 1u);
    Counters figures{};
    ASSERT_TRUE(share.Read(figures));
    EXPECT_EQ(figures.download, 4000u);
    EXPECT_EQ(figures.upload, 3000u);
    // The reader counted itself in and out again, and left the spin word free.
    EXPECT_EQ(flow.Word(flow_share::kReaderCountOffset), 0);
    EXPECT_EQ(flow.Word(flow_share::kSpinWordOffset), 0);
}

// Read has to return false in a bounded time, as nobody ever releases these words. A fresh flow
// for each case keeps one planted value from reaching the next.
TEST(FlowShare, GivesUpOnAPublisherThatHoldsTheBlock) {
    const struct {
        const char* what;
        size_t word;
        LONG value;
    } cases[] = {
        {"spin word held", flow_share::kSpinWordOffset, 1},
        {"writer waiting for ever", flow_share::kWriterWaitingOffset, 1},
        {"writer holds the count", flow_share::kReaderCountOffset, -1},
    };
    for (const auto& c : cases) {
        HandMadeFlow flow(32);
        ASSERT_TRUE(flow.valid());
        flow.Word(c.word) = c.value;
        Counters figures{};
        EXPECT_FALSE(KFlowShare::Instance().Read(figures)) << c.what;
    }
}

TEST(FlowShare, ABlockOutsideTheViewCountsAsNoMapping) {
    // 4090 leaves only 6 bytes before the end of the view.
    HandMadeFlow flow(4090);
    ASSERT_TRUE(flow.valid());
    EXPECT_EQ(KFlowShare::Instance().Open(), E_FAIL);
    Counters figures{};
    EXPECT_FALSE(KFlowShare::Instance().Read(figures));
}

// The second case is (3000 - 1000) * 1000 / 2000 = 1000. A counter that fell and an elapsed time
// of 0 both give 0, so there is neither a huge wrapped rate nor a division by zero.
TEST(FlowPublisher, RatesAreBytesPerSecond) {
    const struct {
        uint64_t before, after, elapsedMs, rate;
    } cases[] = {
        {1000, 3000, 1000, 2000}, {1000, 3000, 2000, 1000},
        {1000, 1000, 1000, 0},    {5000, 1000, 1000, 0},  // a counter that went back
        {1000, 3000, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(flow_publisher::RatePerSecond(c.before, c.after, c.elapsedMs), c.rate) << c.before << " " << c.after;
    }
}

TEST(FlowPublisher, ReadsTheMachinesCounters) {
    flow_publisher::NetworkTotals first, second;
    ASSERT_TRUE(flow_publisher::ReadNetworkTotals(first));
    ASSERT_TRUE(flow_publisher::ReadNetworkTotals(second));
    // Equal totals are accepted, since no traffic need pass between two readings made back to
    // back.
    EXPECT_GE(second.received, first.received);
    EXPECT_GE(second.sent, first.sent);
}
