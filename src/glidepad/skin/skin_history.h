// The user's skin history in user.ini, section "history2": skin names without duplicates, most
// recent first. The first name is the current skin.
#pragma once

#include <string>
#include <vector>

class KSkinHistory {
public:
    // Reads "item0", "item1", ... until an empty value, skipping names read already.
    void Load(const std::wstring& path);
    // Moves or inserts `name` to the front and writes the history back, keeping the file's other
    // sections; creates the file's folder when it is missing.
    void Add(const std::wstring& name);
    // The second name when the history holds at least three, else "".
    [[nodiscard]] std::wstring GetPreviousSkin() const;
    // The first name, or "" when the history is empty.
    [[nodiscard]] std::wstring First() const { return m_names.empty() ? std::wstring() : m_names.front(); }
    [[nodiscard]] const std::vector<std::wstring>& names() const { return m_names; }

private:
    void Save() const;

    std::wstring m_path;
    std::vector<std::wstring> m_names;
};
