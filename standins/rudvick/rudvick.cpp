// Stand-in for the suite's download-and-install library. It installs a product by copying the
// files of its package folder, "rudvick_packages\<index>" beside this library, into the product's
// install folder: this library's folder, or the folder that the updater channel list names for
// the index. Nothing is fetched from the network. Each task runs on a thread of its own, which
// also delivers the callback.
#include "suite/rudvick.h"
#include "common/handle.h"
#include "common/module_path.h"
#include "common/safe_path.h"
#include "common/system_info.h"
#include "common/text.h"
#include "common/thread_wait.h"
#include "common/win.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using suite::IDownloadInstall;

HMODULE g_module = nullptr;

bool FolderExists(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring ProfileText(const std::wstring& file, const wchar_t* section, const wchar_t* key) {
    wchar_t text[MAX_PATH] = {};
    ::GetPrivateProfileStringW(section, key, L"", text, MAX_PATH, file.c_str());
    return text;
}

// The install folder that the updater channel list gives the product of `index`, as the module
// reads it; empty when the product installs into this library's folder.
std::wstring ChannelInstallFolder(const std::wstring& folder, const std::wstring& index) {
    const std::wstring list = folder + L"ressrc\\chs\\trovil.svr";
    const UINT count = ::GetPrivateProfileIntW(L"common", L"ChannelCount", 0, list.c_str());
    for (UINT i = 0; i < count; ++i) {
        const std::wstring section = rz::Format(L"Channel%d", static_cast<int>(i));
        if (!rz::EqualsNoCase(ProfileText(list, section.c_str(), L"IndexName"), index)) continue;
        if (::GetPrivateProfileIntW(section.c_str(), L"UseSelfDefineInstallPath", 0, list.c_str()) == 0) return {};
        wchar_t expanded[MAX_PATH] = {};
        const std::wstring raw = ProfileText(list, section.c_str(), L"SelfDefineInstallPath");
        const DWORD length = ::ExpandEnvironmentStringsW(raw.c_str(), expanded, MAX_PATH);
        if (length == 0 || length > MAX_PATH) return {};
        return expanded;
    }
    return {};
}

// Every file below `root`, as paths relative to it.
bool ListFiles(const std::wstring& root, const std::wstring& relative, std::vector<std::wstring>& files) {
    WIN32_FIND_DATAW found;
    rz::UniqueFind find(::FindFirstFileW(rz::JoinPath(root + relative, L"*").c_str(), &found));
    if (!find) return false;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring item = relative + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (!ListFiles(root, item + L"\\", files)) return false;
        } else {
            files.push_back(item);
        }
    } while (::FindNextFileW(find.get(), &found));
    return ::GetLastError() == ERROR_NO_MORE_FILES;
}

struct Task {
    std::wstring text;
    std::wstring source;  // the package folder, with a trailing separator
    std::wstring target;  // the install folder, with a trailing separator
    IDownloadInstall::ICallback* callback = nullptr;
    IDownloadInstall::ICallback2* callback2 = nullptr;
    std::atomic<bool> cancelled{false};
    rz::UniqueHandle thread;

    void Progress(int value) const {
        if (callback) callback->OnProgress(text.c_str(), value);
        if (callback2) callback2->OnProgress2(text.c_str(), value);
    }
    void Finished(bool success) const {
        if (callback) callback->OnFinished(text.c_str(), success ? 1 : 0);
        if (callback2) callback2->OnFinished2(text.c_str(), success ? 1 : 0, 0);
    }

    bool Install() {
        std::vector<std::wstring> files;
        if (!ListFiles(source, L"", files) || files.empty()) return false;
        for (size_t i = 0; i < files.size(); ++i) {
            if (cancelled) return false;
            const std::wstring to = target + files[i];
            if (!rz::CreateDirectoryTree(to.substr(0, to.find_last_of(L'\\')))) return false;
            if (!::CopyFileW((source + files[i]).c_str(), to.c_str(), FALSE)) return false;
            Progress(static_cast<int>((i + 1) * 100 / files.size()));
        }
        return true;
    }

    static DWORD WINAPI Run(void* parameter) {
        auto* task = static_cast<Task*>(parameter);
        const bool success = task->Install();
        if (!task->cancelled) task->Finished(success);
        return 0;
    }
};

class KDownloadInstall final : public IDownloadInstall {
public:
    int __stdcall Initialize() override { return 1; }

    void __stdcall Release() override {
        std::map<int, std::unique_ptr<Task>> tasks;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            tasks.swap(m_tasks);
        }
        for (auto& [id, task] : tasks) Stop(*task);
        delete this;
    }

    void __stdcall Cancel(int taskId) override {
        std::unique_ptr<Task> task;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto found = m_tasks.find(taskId);
            if (found == m_tasks.end()) return;
            task = std::move(found->second);
            m_tasks.erase(found);
        }
        Stop(*task);
    }

    int __stdcall Start(const wchar_t* text, const wchar_t* index, const wchar_t* /*subindex*/, int /*hasDisplayName*/,
                        const wchar_t* /*displayName*/, const wchar_t* /*skin*/, int /*mode*/,
                        ICallback* callback) override {
        return Begin(text, index, callback, nullptr);
    }

    int __stdcall Start2(const wchar_t* text, const wchar_t* index, const wchar_t* /*subindex*/, int /*hasDisplayName*/,
                         const wchar_t* /*displayName*/, const wchar_t* /*skin*/, int /*mode*/,
                         ICallback2* callback) override {
        return Begin(text, index, nullptr, callback);
    }

private:
    // The task waits for its thread, serving sent messages: the caller may own windows that the
    // callback talks to.
    static void Stop(Task& task) {
        task.cancelled = true;
        if (task.thread) (void)rz::WaitServingMessages(task.thread.get());
    }

    int Begin(const wchar_t* text, const wchar_t* index, ICallback* callback, ICallback2* callback2) {
        if (!index || (!callback && !callback2)) return suite::kNoTask;
        const std::wstring folder = rz::GetModuleDir(g_module);
        // The index names a package folder: it must stay inside the packages folder.
        const auto source = rz::ConfinePath(folder + L"rudvick_packages", index);
        if (folder.empty() || !source || !FolderExists(*source)) return suite::kNoTask;

        auto task = std::make_unique<Task>();
        task->text = text ? text : L"";
        task->source = *source + L"\\";
        task->target = ChannelInstallFolder(folder, index);
        if (task->target.empty()) task->target = folder;
        rz::AddPathSeparator(task->target);
        task->callback = callback;
        task->callback2 = callback2;

        std::lock_guard<std::mutex> lock(m_mutex);
        task->thread.reset(::CreateThread(nullptr, 0, &Task::Run, task.get(), 0, nullptr));
        if (!task->thread) return suite::kNoTask;
        const int id = m_nextId++;
        m_tasks.emplace(id, std::move(task));
        return id;
    }

    std::mutex m_mutex;
    std::map<int, std::unique_ptr<Task>> m_tasks;
    int m_nextId = 0;
};

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        ::DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" HRESULT __stdcall DllGetClassObject(REFCLSID classId, REFIID interfaceId, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!::IsEqualGUID(classId, IID_IUnknown)) return CLASS_E_CLASSNOTAVAILABLE;
    if (!::IsEqualGUID(interfaceId, suite::kIidDownloadInstall)) return E_NOINTERFACE;
    *object = static_cast<IDownloadInstall*>(new KDownloadInstall());
    return S_OK;
}
