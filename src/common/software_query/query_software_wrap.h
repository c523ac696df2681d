// The module's client of the software detector: asks, for a list of executable paths, whether
// each program is installed or running and in which state, and answers one record per path in
// the caller's order.
#pragma once

#include "common/software_query/ovu_detector_wrap.h"

#include <mutex>
#include <string>
#include <vector>

struct SoftQueryResult {
    int index = -1;  // -1: no answer
    bool running = false;
    int kind = 0;      // 1 to 4, 0 for any other
    int subState = 0;  // the state's low byte when it is 1 to 4
    int valueA = -1;   // the software's category
    std::wstring text1;
    int valueB = -1;
    std::wstring text2;
    std::wstring text3;
    std::wstring text4;
};

// The running flag, kind and sub-state of an answer's state.
struct SoftState {
    bool running;
    int kind;
    int subState;
};
[[nodiscard]] SoftState DecodeSoftState(uint32_t state);

// The record the detector is sent for `path`, the program at `index` of the caller's list.
[[nodiscard]] tramvek::SoftRequestRecord MakeSoftRequestRecord(const std::wstring& path, uint32_t index);

// One record per program of a list of `count`: each answer at its index, later ones winning; an
// answer whose index names no program of the list is dropped.
[[nodiscard]] std::vector<SoftQueryResult> PlaceSoftAnswers(std::vector<SoftQueryResult> answers, size_t count);

// The sizes of the batches that carry `count` records: full batches first, then the rest.
[[nodiscard]] std::vector<int> SoftRequestBatches(size_t count);

class KQuerySoftwareWrap {
public:
    KQuerySoftwareWrap() = default;
    KQuerySoftwareWrap(const KQuerySoftwareWrap&) = delete;
    KQuerySoftwareWrap& operator=(const KQuerySoftwareWrap&) = delete;
    virtual ~KQuerySoftwareWrap() = default;

    // Loads the detector and starts it; always 0.
    virtual int Init();
    // Stops the detector and the class object; 0.
    virtual int Uninit();
    // Fills `results` with one record per path, answered or at its defaults. E_FAIL when nothing
    // could be asked; the first failing result of a batch. One query at a time per instance.
    virtual HRESULT Query(const std::vector<std::wstring>& paths, std::vector<SoftQueryResult>& results,
                          bool asynchronous);

    // Collects the answers; the detector may call it on its own thread during a request.
    class KQuerySoftItemResult : public tramvek::IOVUProcessStateDetectCallBack {
    public:
        long OnResult(const tramvek::SoftAnswerItem* items, int count) override;
        void Destroy() override {}

        // The collected answers; read once the requests have returned.
        [[nodiscard]] std::vector<SoftQueryResult> Take();

    private:
        std::mutex m_lock;
        std::vector<SoftQueryResult> m_results;
    };

private:
    KOvuDetectorWrap m_detector;
};
