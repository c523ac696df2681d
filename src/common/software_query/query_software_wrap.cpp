#include "common/software_query/query_software_wrap.h"

#include "common/md5.h"
#include "common/module_path.h"
#include "common/process_util.h"
#include "common/text.h"

#include <algorithm>
#include <cstring>

namespace {

// Identifies this module to the detector.
constexpr char kCallerId[] = "kglidepadfloat01";
constexpr uint32_t kQueryTimeoutMs = 500;

constexpr uint32_t kKindStep = 0x100;
constexpr int kHighestKind = 4;

void CopyDigest(const std::wstring& text, uint8_t (&digest)[16]) {
    const rz::KMd5::Digest value = rz::KMd5::Of(rz::WideToUtf8(text));
    std::memcpy(digest, value.data(), value.size());
}

std::wstring FromUtf8(const char* text) { return text ? rz::Utf8ToWide(text) : std::wstring(); }

SoftQueryResult DecodeAnswer(int index, const tramvek::SoftInfo& info) {
    SoftQueryResult result;
    const SoftState state = DecodeSoftState(info.state);
    result.index = index;
    result.running = state.running;
    result.kind = state.kind;
    result.subState = state.subState;
    result.valueA = int(info.valueA);
    result.text1 = FromUtf8(info.text1);
    result.valueB = info.valueB;
    result.text2 = FromUtf8(info.text2);
    result.text3 = FromUtf8(info.text3);
    result.text4 = FromUtf8(info.text4);
    return result;
}

}  // namespace

SoftState DecodeSoftState(uint32_t state) {
    SoftState decoded{(state & tramvek::kStateRunning) != 0, 0, 0};
    const uint32_t kindBits = state & tramvek::kStateKindMask;
    if (kindBits % kKindStep == 0 && kindBits / kKindStep >= 1 && kindBits / kKindStep <= kHighestKind)
        decoded.kind = int(kindBits / kKindStep);
    const int low = int(state & 0xFF);
    if (low >= 1 && low <= kHighestKind) decoded.subState = low;
    return decoded;
}

tramvek::SoftRequestRecord MakeSoftRequestRecord(const std::wstring& path, uint32_t index) {
    const std::wstring lower = rz::LowerCase(path);
    const std::wstring name = rz::GetFileNameFromPath(lower);
    const std::wstring parent = rz::GetFileNameFromPath(rz::GetParentPath(lower));
    tramvek::SoftRequestRecord record{};
    CopyDigest(parent + L"\\" + name, record.folderAndNameMd5);
    CopyDigest(name, record.nameMd5);
    record.index = index;
    return record;
}

std::vector<int> SoftRequestBatches(size_t count) {
    std::vector<int> batches(count / tramvek::kMaxBatch, tramvek::kMaxBatch);
    if (count % tramvek::kMaxBatch) batches.push_back(int(count % tramvek::kMaxBatch));
    return batches;
}

std::vector<SoftQueryResult> PlaceSoftAnswers(std::vector<SoftQueryResult> answers, size_t count) {
    std::vector<SoftQueryResult> results(count);
    for (SoftQueryResult& answer : answers) {
        // The index comes from the detector: only one that names a program of the list counts.
        if (answer.index >= 0 && size_t(answer.index) < count) results[size_t(answer.index)] = std::move(answer);
    }
    return results;
}

int KQuerySoftwareWrap::Init() {
    if (SUCCEEDED(m_detector.Load()) && m_detector.detector()) m_detector.detector()->Init(0);
    return 0;
}

int KQuerySoftwareWrap::Uninit() {
    if (m_detector.detector()) m_detector.detector()->Uninit(0);
    if (m_detector.classObject()) m_detector.classObject()->Uninit(0);
    return 0;
}

HRESULT KQuerySoftwareWrap::Query(const std::vector<std::wstring>& paths, std::vector<SoftQueryResult>& results,
                                  bool asynchronous) {
    std::vector<tramvek::SoftRequestRecord> records;
    records.reserve(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) records.push_back(MakeSoftRequestRecord(paths[i], uint32_t(i)));

    KQuerySoftItemResult collector;
    HRESULT outcome = E_FAIL;
    if (tramvek::IDetector* detector = m_detector.detector(); detector && !records.empty()) {
        outcome = S_OK;
        size_t first = 0;
        for (int size : SoftRequestBatches(records.size())) {
            const tramvek::SoftRequest request{
                tramvek::kSoftQueryRequest, kCallerId, kQueryTimeoutMs, uint8_t(size), &records[first], &collector};
            const HRESULT sent =
                asynchronous ? detector->QueryAsync(&request, tramvek::kAsynchronous) : detector->Query(&request);
            if (FAILED(sent)) {
                outcome = sent;
                break;
            }
            first += size_t(size);
        }
    }

    results = PlaceSoftAnswers(collector.Take(), paths.size());
    return outcome;
}

long KQuerySoftwareWrap::KQuerySoftItemResult::OnResult(const tramvek::SoftAnswerItem* items, int count) {
    if (!items) return 0;
    std::lock_guard lock(m_lock);
    for (int i = 0; i < count; ++i) {
        const tramvek::SoftAnswerItem item = items[i];
        if (item.failed || !item.info) continue;
        m_results.push_back(DecodeAnswer(int32_t(item.index), *item.info));
    }
    return 0;
}

std::vector<SoftQueryResult> KQuerySoftwareWrap::KQuerySoftItemResult::Take() {
    std::lock_guard lock(m_lock);
    return std::move(m_results);
}
