#include "support/suite_copy.h"

#include "common/handle.h"
#include "common/reg_key.h"
#include "common/settings_store.h"

#include <tlhelp32.h>

#include <algorithm>

namespace e2e {

int CountOwnThreads() {
    rz::UniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snapshot) return -1;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = ::Thread32First(snapshot.get(), &entry); more; more = ::Thread32Next(snapshot.get(), &entry))
        if (entry.th32OwnerProcessID == ::GetCurrentProcessId()) ++count;
    return count;
}

namespace {

struct WindowSearch {
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectVisibleWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && ::IsWindowVisible(window)) search->found.push_back(window);
    return TRUE;
}

}  // namespace

std::vector<HWND> VisibleWindowsOf(DWORD processId) {
    WindowSearch search{processId, {}};
    ::EnumWindows(&CollectVisibleWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

namespace {

bool CopyTree(const std::wstring& from, const std::wstring& to, const std::vector<std::wstring>& leftOut,
              const std::wstring& relative) {
    if (!::CreateDirectoryW(to.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) return false;
    WIN32_FIND_DATAW found = {};
    rz::UniqueFind search(::FindFirstFileW((from + L"*").c_str(), &found));
    if (!search) return true;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        if (std::find(leftOut.begin(), leftOut.end(), relative + name) != leftOut.end()) continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (!CopyTree(from + name + L"\\", to + name + L"\\", leftOut, relative + name + L"\\")) return false;
        } else if (!::CopyFileW((from + name).c_str(), (to + name).c_str(), FALSE)) {
            return false;
        }
    } while (::FindNextFileW(search.get(), &found));
    return true;
}

}  // namespace

bool CopySuiteWithout(const std::wstring& from, const std::wstring& to, const std::vector<std::wstring>& leftOut) {
    return CopyTree(from, to, leftOut, L"");
}

void ForgetBallPlace(rz::test::RegistryScratch& scratch) {
    for (const wchar_t* name : {L"ombrel_glidepad_x", L"ombrel_glidepad_y"}) {
        const std::wstring value = std::wstring(rz::kOperationValuePrefix) + name;
        scratch.Remove(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, value);
        scratch.AdoptValue(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, value);
    }
}

}  // namespace e2e
