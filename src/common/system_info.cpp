#include "common/system_info.h"

#include "common/lazy_library.h"
#include "common/reg_key.h"
#include "common/text.h"

#include <vector>

namespace rz {

namespace {

constexpr wchar_t kFirstProcessorKey[] = L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
// GetModuleFileNameW and GetSystemDirectoryW are asked with this many characters.
constexpr DWORD kPathCapacity = MAX_PATH;

}  // namespace

std::wstring GetCpuName() {
    KRegKey key;
    std::wstring name;
    if (!key.OpenLocalMachine(kFirstProcessorKey, true) || !key.QueryString(L"ProcessorNameString", name)) return {};
    return name;
}

DWORD GetCpuMHz() {
    KRegKey key;
    DWORD mhz = 0;
    if (!key.OpenLocalMachine(kFirstProcessorKey, true) || !key.QueryDWORD(L"~MHz", mhz)) return 0;
    return mhz;
}

DWORD GetTotalMemoryMB() {
    using GlobalMemoryStatusExFn = BOOL(WINAPI*)(MEMORYSTATUSEX*);
    const auto globalMemoryStatusEx = LoadedModuleProc<GlobalMemoryStatusExFn>(L"kernel32.dll", "GlobalMemoryStatusEx");
    if (!globalMemoryStatusEx) return 0;
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof(status);
    if (!globalMemoryStatusEx(&status) || status.dwLength != sizeof(status)) return 0;
    return static_cast<DWORD>(status.ullTotalPhys >> 20);
}

LSTATUS ReadMonitorEdid(HKEY deviceParameters, BYTE* buffer, DWORD& size) {
    DWORD type = REG_NONE;
    const LSTATUS status = ::RegQueryValueExW(deviceParameters, L"EDID", nullptr, &type, buffer, &size);
    if (status != ERROR_SUCCESS) return status;
    return type == REG_BINARY ? ERROR_SUCCESS : ERROR_INVALID_DATA;
}

std::wstring GetExeFilePath() {
    wchar_t path[kPathCapacity] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, kPathCapacity);
    // A path that fills the buffer was cut, and a cut path names another file.
    if (length == 0 || length >= kPathCapacity) return {};
    return std::wstring(path, length);
}

std::string GetHostExeNameA() {
    const std::wstring path = GetExeFilePath();
    const size_t slash = path.rfind(L'\\');
    const std::wstring name = slash == std::wstring::npos || slash == 0 ? path : path.substr(slash + 1);
    return WideToCodePage(name, CP_THREAD_ACP);
}

void AddPathSeparator(std::wstring& path) {
    if (path.empty() || (path.back() != L'\\' && path.back() != L'/')) path += L'\\';
}

std::wstring GetSystemDirWithSeparator() {
    wchar_t folder[kPathCapacity] = {};
    const UINT length = ::GetSystemDirectoryW(folder, kPathCapacity);
    std::wstring result = length < kPathCapacity ? std::wstring(folder, length) : std::wstring();
    AddPathSeparator(result);
    return result;
}

bool GetFileVersionNumbers(const wchar_t* path, DWORD& high, DWORD& low) {
    high = 0;
    low = 0;
    if (!path) return false;
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path, &ignored);
    if (size == 0) return false;
    std::vector<BYTE> data(size);
    if (!::GetFileVersionInfoW(path, 0, size, data.data())) return false;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    if (!::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize) || !fixed ||
        fixedSize < sizeof(VS_FIXEDFILEINFO)) {
        return false;
    }
    high = fixed->dwFileVersionMS;
    low = fixed->dwFileVersionLS;
    return true;
}

}  // namespace rz
