// The desktop organiser's per-user state that the ball needs: the name of its desk host window,
// its data folder and its registry key, with the time it first arranged the desktop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rz {

class DeskOrganizerData {
public:
    // `productKeyName` names the product's key under HKEY_CURRENT_USER\SOFTWARE; null or empty
    // takes the host's organiser edition. Ensures the data folder and the key.
    explicit DeskOrganizerData(const wchar_t* productKeyName);

    [[nodiscard]] const std::wstring& WindowName() const { return m_windowName; }
    [[nodiscard]] const std::wstring& KeyPath() const { return m_keyPath; }
    // 0 when the key or the value is missing.
    [[nodiscard]] int64_t GetFirstArrangeTime() const;

private:
    std::wstring m_windowName;
    std::wstring m_keyPath;
};

// "deskhostwnd_{...}_<hash of the user name>".
[[nodiscard]] std::wstring DeskHostWindowName(std::wstring_view userName);
// The key name: the given one, else "pimvale2" for hosts of kinds 1 and 2, else "pimvale".
[[nodiscard]] std::wstring DeskKeyNameFor(const wchar_t* productKeyName, int hostKind);
// The user's data folder below the common application-data folder, and its earlier place.
[[nodiscard]] std::wstring DeskDataFolder(std::wstring_view commonAppData, std::wstring_view userName);
[[nodiscard]] std::wstring EarlierDeskDataFolder(std::wstring_view commonAppData, std::wstring_view userName);
// Moves the folder from its earlier place when only that exists, then creates it when missing.
bool EnsureDeskDataFolder(const std::wstring& folder, const std::wstring& earlier);

}  // namespace rz
