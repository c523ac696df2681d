#include "floattip/k_persona_scene_reporter.h"

#include "common/base64.h"
#include "common/handle.h"
#include "common/module_path.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/safe_path.h"
#include "common/text.h"
#include "common/win.h"

#include <shlobj.h>

#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr DWORD kStopWaitMs = 5000;
constexpr int kSceneClickFunction = 4;
constexpr wchar_t kEventFile[] = L"event2.dat";

std::wstring Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_s(&local, &now);
    wchar_t text[16] = {};
    std::wcsftime(text, 16, L"%Y%m%d", &local);
    return text;
}

void AppendLine(const std::wstring& folder, const std::wstring& line) {
    if (folder.empty() || !rz::CreateDirectoryTree(folder)) return;
    const rz::UniqueFile file(::CreateFileW(rz::JoinPath(folder, kEventFile).c_str(), FILE_APPEND_DATA,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
    const std::wstring text = line + L"\r\n";
    DWORD written = 0;
    ::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
}

}  // namespace

// Shared by the reporter and its worker, so that a worker outliving the reporter still has them.
struct KPersonaSceneReporter::State {
    std::wstring eventFolder;
    std::mutex lock;
    std::vector<PersonaSceneEvent> queue;
    rz::UniqueHandle stop{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    rz::UniqueHandle work{::CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    // Set while no worker runs; the worker sets it as it ends and never closes it.
    rz::UniqueHandle idle{::CreateEventW(nullptr, TRUE, TRUE, nullptr)};
    bool running = false;
};

namespace {

void RunWorker(const std::shared_ptr<KPersonaSceneReporter::State>& state) {
    for (;;) {
        std::vector<PersonaSceneEvent> events;
        {
            const std::lock_guard guard(state->lock);
            const bool stop = ::WaitForSingleObject(state->stop.get(), 0) == WAIT_OBJECT_0;
            const bool work = !stop && ::WaitForSingleObject(state->work.get(), 0) == WAIT_OBJECT_0;
            if (!work) {
                state->running = false;
                ::SetEvent(state->idle.get());
                return;
            }
            events.swap(state->queue);
        }
        for (const auto& event : events) KPersonaSceneReporter::Send(event, state->eventFolder);
    }
}

}  // namespace

KPersonaSceneReporter::KPersonaSceneReporter(std::wstring eventFolder) : m_state(std::make_shared<State>()) {
    m_state->eventFolder = eventFolder.empty() ? DefaultEventFolder() : std::move(eventFolder);
}

KPersonaSceneReporter::~KPersonaSceneReporter() {
    ::SetEvent(m_state->stop.get());
    ::WaitForSingleObject(m_state->idle.get(), kStopWaitMs);
}

int KPersonaSceneReporter::Post(const wchar_t* categoryId, int host, const wchar_t* extra) {
    const std::lock_guard guard(m_state->lock);
    m_state->queue.push_back({categoryId ? categoryId : L"", host, extra ? extra : L""});
    ::SetEvent(m_state->work.get());
    if (!m_state->running) {
        m_state->running = true;
        ::ResetEvent(m_state->idle.get());
        std::thread([state = m_state] { RunWorker(state); }).detach();
    }
    return 1;
}

bool KPersonaSceneReporter::Idle() const { return ::WaitForSingleObject(m_state->idle.get(), 0) == WAIT_OBJECT_0; }

std::wstring KPersonaSceneReporter::EncodeExtra(const std::wstring& extra) {
    std::string bytes;
    for (wchar_t c : extra) bytes += static_cast<char>(c & 0xFF);
    return rz::Utf8ToWide(rz::Base64Encode(bytes.data(), bytes.size()));
}

std::wstring KPersonaSceneReporter::EventLine(const PersonaSceneEvent& event, const std::wstring& date) {
    return rz::Format(L"%s,%s,%d,%s,%s", L"tb_persona_scene_click", event.categoryId.c_str(), event.host, date.c_str(),
                      EncodeExtra(event.extra).c_str());
}

std::wstring KPersonaSceneReporter::DefaultEventFolder() {
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) return {};
    return rz::JoinPath(folder, L"halvora\\velm\\persona");
}

int KPersonaSceneReporter::Send(const PersonaSceneEvent& event, const std::wstring& eventFolder) {
    KPellixIpcCall call(L"IPersonaIpcServer");
    call.SetInt(L"funtype", kSceneClickFunction);
    call.SetString(L"categoryid", event.categoryId.c_str());
    call.SetInt(L"host", event.host);
    call.SetString(L"reserved1", EncodeExtra(event.extra).c_str());
    if (call.Call(L"OnIpcServer") == 0) return call.GetInt(L"result", 0);
    AppendLine(eventFolder, EventLine(event, Today()));
    return 0;
}
