#include "glidepad/skin/k_glide_pad_olympic_mode.h"

#include "common/module_log.h"
#include "common/module_path.h"
#include "common/thread_stack.h"
#include "common/thread_wait.h"
#include "common/tip_settings.h"
#include "glidepad/skin/float_skin_mgr.h"
#include "glidepad/skin/olympic_config.h"

namespace {

constexpr wchar_t kOpenEvent[] = L"Global\\KOlympicMode_Open";

void Log(const std::wstring& line) { rz::WriteModuleLogLine(line.c_str()); }

// Another process keeps the event signalled while the event skin is wanted.
bool IsOlympicEventOpen() {
    const rz::UniqueHandle event(::OpenEventW(EVENT_ALL_ACCESS, FALSE, kOpenEvent));
    return event && ::WaitForSingleObject(event.get(), 0) == WAIT_OBJECT_0;
}

}  // namespace

KGlidePadOlympicMode::KGlidePadOlympicMode(std::wstring folder, Probes probes)
    : m_folder(folder.empty() ? rz::GetModuleDir(rz::GetCurrentModule()) : std::move(folder)),
      m_probes(std::move(probes)) {
    if (!m_probes.currentSkin)
        m_probes.currentSkin = [] {
            FloatSkinInfo info;
            KFloatSkinMgr::Instance().GetCurrentSkin(info);
            return info.id;
        };
    if (!m_probes.ballShown) m_probes.ballShown = [] { return rz::IsBallShowSetting() != 0; };
}

void KGlidePadOlympicMode::Start() {
    using namespace rz::olympic;
    if (ReadCloudConfig(m_folder, 0).global == 0) {
        Log(L"KGlidePadOlympicMode: Global switch off");
        return;
    }
    if (IsOlympicSkinNoNeed(m_folder)) {
        Log(L"KGlidePadOlympicMode: No need");
        return;
    }
    if (IsOlympicManualChanged(m_folder)) {
        Log(L"KGlidePadOlympicMode: Manual changed");
        return;
    }
    if (m_thread) return;
    m_stop.reset(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (!m_stop) return;
    m_thread.reset(::CreateThread(nullptr, 0, &ThreadMain, this, 0, nullptr));
    if (!m_thread) m_stop.reset();
}

void KGlidePadOlympicMode::Stop() {
    if (!m_thread) return;
    ::SetEvent(m_stop.get());
    (void)rz::WaitServingMessages(m_thread.get(), INFINITE);
    m_thread.reset();
    m_stop.reset();
}

DWORD WINAPI KGlidePadOlympicMode::ThreadMain(void* self) {
    rz::ReleaseUnusedStack();
    static_cast<KGlidePadOlympicMode*>(self)->Thread();
    return 0;
}

void KGlidePadOlympicMode::Thread() {
    using namespace rz::olympic;
    if (!m_observer) return;
    for (;;) {
        const int everBefore = IsOlympicEverChanged(m_folder) ? 1 : 0;
        const DWORD interval = DWORD(ReadCloudConfig(m_folder, everBefore).queryMs);
        if (::WaitForSingleObject(m_stop.get(), interval) != WAIT_TIMEOUT) return;

        OlympicCheck check;
        check.currentSkin = m_probes.currentSkin();
        check.manualChanged = IsOlympicManualChanged(m_folder);
        check.everChanged = IsOlympicEverChanged(m_folder);
        const CloudConfig cloud = ReadCloudConfig(m_folder, check.everChanged ? 1 : 0);
        check.revert = cloud.revert;
        check.skinNoNeed = IsOlympicSkinNoNeed(m_folder);
        check.ballShown = m_probes.ballShown();
        check.eventOpen = IsOlympicEventOpen();
        check.floatSkinTip = cloud.floatSkinTip;

        const OlympicDecision decision = DecideOlympicCheck(check);
        for (const auto& line : decision.log) Log(line);
        switch (decision.step) {
            case OlympicStep::Wait:
                break;
            case OlympicStep::AskStart:
                if (m_observer->OnStart() != 0) {
                    Log(L"KGlidePadOlympicMode auto change: change skin success");
                    SetOlympicEverChanged(m_folder);
                    SetOlympicLastSkin(m_folder, check.currentSkin);
                } else {
                    Log(L"KGlidePadOlympicMode auto change: change skin fail");
                }
                break;
            case OlympicStep::AskRevert:
                m_observer->OnRevert();
                return;
            case OlympicStep::End:
                return;
        }
    }
}
