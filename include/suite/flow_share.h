// The network flow that the suite's traffic monitor publishes in shared memory, and the names by
// which readers find it and ask for it.
//
// The flow mapping begins with a header whose fourth 32-bit word is the byte offset of the data
// block from the start of the view. Readers and the writer take turns through the block's spin
// word and reader count: a reader takes the spin word, counts itself in and lets go, reads, and
// counts itself out the same way; the writer raises its waiting flag and writes only while it
// holds the spin word and no reader is counted.
#pragma once

#include <cstddef>
#include <cstdint>

namespace flow_share {

inline constexpr wchar_t kFlowMappingName[] = L"Global\\A7B1CAE3-3722-4357-894E-FAAEC406F7D9";
// Exists while a publisher runs.
inline constexpr wchar_t kPublisherEventName[] = L"Global\\A7B1CAE3-3722-4357-894E-FAAEC406F7D9_enable_event";
// Four bytes that readers set to 1 to say that they want flow figures.
inline constexpr wchar_t kRequestMappingName[] = L"{0D0E6E32-68D7-4072-9B4F-F73CF34B78F2}_flow";

// The header word that holds the data block's offset.
inline constexpr size_t kHeaderOffsetWord = 3;
inline constexpr size_t kHeaderSize = 16;

// The data block.
inline constexpr size_t kSpinWordOffset = 4;
inline constexpr size_t kReaderCountOffset = 8;
inline constexpr size_t kWriterWaitingOffset = 12;
inline constexpr size_t kCountersOffset = 32;
inline constexpr size_t kBlockSize = 96;

// The counters and their bases, as they lie from kCountersOffset on. Each figure is the counter
// less its base.
struct Counters {
    uint64_t download;
    uint64_t upload;
    uint64_t third;
    uint64_t fourth;
    uint64_t downloadBase;
    uint64_t uploadBase;
    uint64_t thirdBase;
    uint64_t fourthBase;
};
static_assert(sizeof(Counters) == 64 && kCountersOffset + sizeof(Counters) == kBlockSize);

}  // namespace flow_share
