#include "weather/news_history.h"

#include "common/ini/ini_file.h"
#include "common/module_path.h"
#include "common/text.h"

namespace {

constexpr wchar_t kNewsHistory[] = L"news_history";
constexpr wchar_t kNewsShowed[] = L"news_showed";

std::wstring SlotKey(int slot) { return rz::Format(L"news_%d", slot); }

}  // namespace

KNewsHistory::KNewsHistory(std::wstring path) : m_path(std::move(path)) { Read(); }

KNewsHistory& KNewsHistory::Instance() {
    static KNewsHistory history;
    return history;
}

std::wstring KNewsHistory::DefaultPath() {
    return rz::GetModuleDir(rz::GetCurrentModule()) + L"data\\forecast_history.ini";
}

void KNewsHistory::Read() {
    KIniFile ini;
    if (!ini.LoadFile(m_path.c_str(), rz::ini::kIniUtf16)) return;
    std::lock_guard<std::mutex> hold(m_lock);
    for (int i = 0; i < kSlots; ++i) {
        m_ids[i] = ini.GetString(kNewsHistory, SlotKey(i));
        m_showed[i] = ini.GetString(kNewsShowed, SlotKey(i));
    }
    // The index picks a slot: anything else than a slot starts the ring over.
    const int index = ini.GetInt(kNewsHistory, L"news_cur_index", 0);
    m_index = index >= 0 && index < kSlots ? index : 0;
}

bool KNewsHistory::Add(const std::wstring& id) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_ids[m_index] = id;
    m_index = (m_index + 1) % kSlots;
    return Write();
}

bool KNewsHistory::Write() {
    KIniFile ini;
    ini.LoadFile(m_path.c_str(), rz::ini::kIniUtf16);
    for (int i = 0; i < kSlots; ++i) {
        ini.SetString(kNewsHistory, SlotKey(i), m_ids[i]);
        ini.SetString(kNewsShowed, SlotKey(i), m_showed[i]);
    }
    ini.SetInt(kNewsHistory, L"news_cur_index", m_index);
    return ini.SaveFile(m_path.c_str(), rz::ini::kIniUtf16);
}

std::array<std::wstring, KNewsHistory::kSlots> KNewsHistory::Ids() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_ids;
}

int KNewsHistory::CurrentIndex() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_index;
}
