// The tip manager's IPC service "KFloatTipMgr" served in the test's own process, keeping every
// "ShowTip" request, with the suite's libraries found through the registry, so that the
// pop-control stand-in turns pop requests into calls that reach it.
#pragma once

#include "common/win.h"
#include "suite/pellix.h"
#include "support/registry_scratch.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace rz::test {

// A request's values, ints and texts alike as text; "param" and "config" parsed into their own.
struct ShownTipRequest {
    std::map<std::wstring, std::wstring> values;
    std::map<std::wstring, std::wstring> param;
    std::map<std::wstring, std::wstring> config;
};

class ServedTipManager {
public:
    ServedTipManager();
    ~ServedTipManager();
    ServedTipManager(const ServedTipManager&) = delete;
    ServedTipManager& operator=(const ServedTipManager&) = delete;

    [[nodiscard]] bool Serving() const { return m_server != nullptr; }
    // The requests so far, in their order; the library's threads add to them.
    [[nodiscard]] std::vector<ShownTipRequest> Shown();
    // The last request for `tipName`; empty values when none came.
    [[nodiscard]] ShownTipRequest LastShown(const std::wstring& tipName);
    // What "ShowTip" answers.
    void SetAnswer(int32_t answer) { m_answer = answer; }

    int32_t ShowTip(pellix::IParamBag* in, pellix::IParamBag* out);

private:
    RegistryScratch m_registry;
    pellix::IServer* m_server = nullptr;
    std::mutex m_lock;
    std::vector<ShownTipRequest> m_shown;
    std::atomic<int32_t> m_answer = 0;
};

}  // namespace rz::test
