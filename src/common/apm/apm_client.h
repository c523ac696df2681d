// The client of the suite's APM library, to which the environment checks report named events.
// Without the library a report succeeds and does nothing.
#pragma once

#include "common/apm/apm_product_info.h"
#include "common/win.h"

#include "suite/oswen.h"

namespace rz {

class KAPMClient {
public:
    // Loads the library from the suite's folder and initialises it with the product's facts.
    KAPMClient();
    KAPMClient(const KAPMClient&) = delete;
    KAPMClient& operator=(const KAPMClient&) = delete;
    ~KAPMClient();

    // The process-wide client, made on the first call. It is never destroyed, so that nothing
    // calls into the library while the process takes it down.
    [[nodiscard]] static KAPMClient& Instance();

    // Reports the event `eventName` with `text` and `value`. True without the library; else the
    // library's answer. Any thread may call it.
    bool Report(const char* eventName, const char* text, float value = 1.0f);

    [[nodiscard]] bool IsReady() const { return m_ready; }

private:
    static constexpr int kInitialised = 4;

    void FillProductInfo() { m_info.Fill(); }
    bool LoadApmLibrary();

    HMODULE m_module = nullptr;
    apm::IApmObject* m_apm = nullptr;
    apm::IApmFactory* m_factory = nullptr;
    KAPMProductInfo m_info;
    int m_state = 0;
    bool m_ready = false;
    bool m_initialised = false;
};

}  // namespace rz
