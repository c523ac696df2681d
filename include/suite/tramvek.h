// The scan component's software detector: tells, for a list of programs given as hashed names,
// whether each is installed or running and in which state. "QVDllGetClassObject" (class id,
// interface id, address) hands out the class object, which creates the detector. Answers reach
// the caller's callback, possibly on a thread of the detector, before the request returns.
#pragma once

#include <guiddef.h>

#include <cstddef>
#include <cstdint>

namespace tramvek {

// {66F15FF5-F12E-4A1C-BB71-BF65992C5347}
inline constexpr GUID kClassId = {0x66F15FF5, 0xF12E, 0x4A1C, {0xBB, 0x71, 0xBF, 0x65, 0x99, 0x2C, 0x53, 0x47}};
// {152BE4B1-695F-4003-AA81-6735260EFA2D}: the class object.
inline constexpr GUID kClassObjectId = {0x152BE4B1, 0x695F, 0x4003, {0xAA, 0x81, 0x67, 0x35, 0x26, 0x0E, 0xFA, 0x2D}};
// {F69F494D-C3C2-404F-9D71-14990D637DDF}: the detector.
inline constexpr GUID kDetectorId = {0xF69F494D, 0xC3C2, 0x404F, {0x9D, 0x71, 0x14, 0x99, 0x0D, 0x63, 0x7D, 0xDF}};

// The request type of a software query, and the flag of an asynchronous one.
inline constexpr uint16_t kSoftQueryRequest = 3;
inline constexpr int kAsynchronous = 3;
// The most records one request carries.
inline constexpr int kMaxBatch = 255;

// Bits of an answer's state.
inline constexpr uint32_t kStateRunning = 0x4000;
inline constexpr uint32_t kStateKindMask = 0x1F00;

#pragma pack(push, 1)

// One program: the MD5 of "<parent folder>\<file name>" and of the file name, both of the
// lower-cased path in UTF-8, and its index in the caller's list.
struct SoftRequestRecord {
    uint16_t reserved;
    uint8_t folderAndNameMd5[16];
    uint8_t nameMd5[16];
    uint32_t index;
};

struct IOVUProcessStateDetectCallBack;

struct SoftRequest {
    uint16_t type;
    const char* callerId;  // 16 letters and digits
    uint32_t timeoutMs;
    uint8_t count;
    const SoftRequestRecord* records;
    IOVUProcessStateDetectCallBack* callback;
};

// What the detector knows of one program. Texts are UTF-8; null when absent.
struct SoftInfo {
    uint32_t state;
    uint16_t reserved;
    uint32_t valueA;  // the software's category
    const char* text1;
    uint16_t valueB;
    const char* text2;
    const char* text3;
    const char* text4;
};

struct SoftAnswerItem {
    uint32_t index;
    uint8_t failed;  // non-zero: no answer for this program
    const SoftInfo* info;
};

#pragma pack(pop)

#if defined(__i386__)
static_assert(sizeof(SoftRequestRecord) == 38);
static_assert(sizeof(SoftRequest) == 19);
static_assert(sizeof(SoftAnswerItem) == 9);
static_assert(offsetof(SoftInfo, valueA) == 6 && offsetof(SoftInfo, text1) == 10 && offsetof(SoftInfo, valueB) == 14);
static_assert(offsetof(SoftInfo, text2) == 16 && offsetof(SoftInfo, text3) == 20 && offsetof(SoftInfo, text4) == 24);
#endif

// The caller's receiver of answers; the detector never destroys it.
struct IOVUProcessStateDetectCallBack {
    virtual long OnResult(const SoftAnswerItem* items, int count) = 0;
    virtual void Destroy() = 0;
};

// Both the class object and the detector start and stop with slots 3 and 4.
class IClassObject {
public:
    virtual void Reserved0() = 0;
    virtual void Reserved1() = 0;
    virtual void Reserved2() = 0;
    virtual long Init(int flags) = 0;                                      // slot 3
    virtual long Uninit(int flags) = 0;                                    // slot 4
    virtual long CreateInstance(const GUID* interfaceId, void** out) = 0;  // slot 5
};

class IDetector {
public:
    virtual void Reserved0() = 0;
    virtual void Reserved1() = 0;
    virtual void Reserved2() = 0;
    virtual long Init(int flags) = 0;                                    // slot 3
    virtual long Uninit(int flags) = 0;                                  // slot 4
    virtual long Query(const SoftRequest* request) = 0;                  // slot 5
    virtual long QueryAsync(const SoftRequest* request, int flags) = 0;  // slot 6
};

using GetClassObjectFunction = long(__stdcall*)(const GUID* classId, const GUID* interfaceId, void** out);

}  // namespace tramvek
