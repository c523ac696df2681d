// The pop history that the suite's programs share: for each history name, the ids of the messages
// already shown, kept in the registry and worked on by one holder at a time across the system.
#pragma once

#include "common/handle.h"

#include <string>
#include <vector>

class CommonPopHistory {
public:
    CommonPopHistory() = default;
    CommonPopHistory(const CommonPopHistory&) = delete;
    CommonPopHistory& operator=(const CommonPopHistory&) = delete;
    ~CommonPopHistory() { Close(); }

    // Becomes the holder of `name` and loads its ids; false, loading nothing, when another holder
    // has it. Close also after a failed Open.
    bool Open(const wchar_t* name);
    [[nodiscard]] bool Contains(int id) const;
    // Appends `id` and stores the last 10 ids; nothing without a successful Open.
    void Add(int id);
    // Gives up the holder and forgets the list.
    void Close();

    [[nodiscard]] const std::vector<int>& Ids() const { return m_ids; }

private:
    rz::UniqueKey m_key;
    std::wstring m_name;
    std::vector<int> m_ids;
    std::wstring m_stored;
    rz::UniqueHandle m_mutex;
};

// The ids of a stored history text: each piece before a ";" read as _wtoi reads it.
[[nodiscard]] std::vector<int> ParsePopHistory(const std::wstring& text);
// The text that stores the last `keep` ids, each as "%d;".
[[nodiscard]] std::wstring FormatPopHistory(const std::vector<int>& ids, size_t keep);
