// The experiment library beside the host executable: loaded for a question and unloaded again.
#pragma once

#include "common/handle.h"

#include "suite/felmarin.h"

#include <string>

class AbTestDll {
public:
    AbTestDll() = default;
    AbTestDll(const AbTestDll&) = delete;
    AbTestDll& operator=(const AbTestDll&) = delete;
    ~AbTestDll() { Unload(); }

    // Loads "felmarin.dll" of `folder` and starts its experiment object; false, holding nothing,
    // when any step fails. Never call it under the loader lock.
    bool Load(const std::wstring& folder);
    void Unload();
    [[nodiscard]] felmarin::IExperiment* Experiment() const { return m_experiment; }

private:
    rz::UniqueModule m_module;
    felmarin::IExperiment* m_experiment = nullptr;
};

// The user's group in an experiment, asked of the library in `folder` (by default the host
// executable's); 0 when the library cannot be used.
[[nodiscard]] int GetExperiment(const wchar_t* experimentId, const std::wstring& folder);
[[nodiscard]] int GetExperiment(const wchar_t* experimentId);
