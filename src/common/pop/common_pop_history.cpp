#include "common/pop/common_pop_history.h"

#include "common/text.h"

#include <algorithm>

namespace {

constexpr wchar_t kHistoryKey[] = L"CLSID\\{41646D21-64F6-4fee-8FC6-AA90BEF57CF6}\\CommonPopHistory";
constexpr wchar_t kEarlierHistoryKey[] = L"Software\\HalvoraCommon\\CommonPopHistory";
constexpr wchar_t kMutexPattern[] = L"Global\\{C2D653A3-25DD-42ce-A4AD-17FA1D4B98AA}%s";
constexpr size_t kStoredChars = 260;
constexpr size_t kKeptIds = 10;

// A text value of at most kStoredChars characters; empty when missing.
std::wstring ReadText(HKEY key, const wchar_t* name) {
    wchar_t buffer[kStoredChars + 1] = {};
    DWORD type = 0;
    DWORD size = kStoredChars * sizeof(wchar_t);
    if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return {};
    return buffer;
}

bool WriteText(HKEY key, const wchar_t* name, const std::wstring& text) {
    return ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            DWORD((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

// Copies the name's value over from the key that held the history before.
void CopyEarlierValue(HKEY key, const wchar_t* name) {
    HKEY earlier = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kEarlierHistoryKey, 0, KEY_READ | KEY_WOW64_32KEY, &earlier) !=
        ERROR_SUCCESS)
        return;
    const rz::UniqueKey owner(earlier);
    const std::wstring text = ReadText(earlier, name);
    if (!text.empty()) WriteText(key, name, text);
}

}  // namespace

std::vector<int> ParsePopHistory(const std::wstring& text) {
    std::vector<int> ids;
    size_t start = 0;
    for (size_t end = text.find(L';'); end != std::wstring::npos; end = text.find(L';', start)) {
        ids.push_back(_wtoi(text.substr(start, end - start).c_str()));
        start = end + 1;
    }
    return ids;
}

std::wstring FormatPopHistory(const std::vector<int>& ids, size_t keep) {
    std::wstring text;
    for (size_t i = ids.size() > keep ? ids.size() - keep : 0; i < ids.size(); ++i) text += rz::Format(L"%d;", ids[i]);
    return text;
}

bool CommonPopHistory::Open(const wchar_t* name) {
    Close();
    if (!name) return false;
    ::SetLastError(ERROR_SUCCESS);
    m_mutex.reset(::CreateMutexW(nullptr, FALSE, rz::Format(kMutexPattern, name).c_str()));
    if (!m_mutex || ::GetLastError() != ERROR_SUCCESS) {
        // Another holder has it: this one must not keep the name alive for it.
        m_mutex.reset();
        return false;
    }
    m_name = name;
    DWORD disposition = 0;
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CLASSES_ROOT, kHistoryKey, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr,
                          &key, &disposition) == ERROR_SUCCESS) {
        m_key.reset(key);
        if (disposition == REG_CREATED_NEW_KEY) CopyEarlierValue(key, name);
        m_stored = ReadText(key, name);
        m_ids = ParsePopHistory(m_stored);
    }
    return true;
}

bool CommonPopHistory::Contains(int id) const { return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end(); }

void CommonPopHistory::Add(int id) {
    // After a failed Open there is neither a key nor a loaded list to write back.
    if (!m_mutex || !m_key) return;
    m_ids.push_back(id);
    m_stored = FormatPopHistory(m_ids, kKeptIds);
    WriteText(m_key.get(), m_name.c_str(), m_stored);
}

void CommonPopHistory::Close() {
    if (m_mutex) ::ReleaseMutex(m_mutex.get());
    m_mutex.reset();
    m_key.reset();
    m_ids.clear();
    m_stored.clear();
    m_name.clear();
}
