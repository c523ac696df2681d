// The suite's user tags, which decide the right-click mode of the ball's menu reports: a tag map
// names the tag this module follows, and the tag file lists active tags with their expiry.
#pragma once

#include "common/ini/ini_wrap_ex.h"

#include <cstdint>
#include <map>
#include <string>

class KUserTagFile {
public:
    // `suiteFolder` ends in a separator; by default the suite's install folder.
    explicit KUserTagFile(std::wstring suiteFolder = DefaultFolder());

    [[nodiscard]] static std::wstring DefaultFolder();

    // The id under key "50" of section "0" of the tag map; false when it is 0 or missing.
    bool ReadTagId(int& id);
    // Whether the followed tag is listed and has not expired at `now` (seconds since 1970).
    bool IsTagActive(int64_t now);
    bool IsTagActive();
    // Reads the tag file again when its last write changed; a file that cannot be read keeps the tags.
    void Reload(int64_t now);

private:
    KIniWrapEx m_map;
    std::wstring m_tagFile;
    int64_t m_tagFileTime = 0;
    std::map<int, int64_t> m_tags;
};

// The right-click mode: the cloud setting, else the ball's setting file, else 2 when the user tag
// is active (and then stored in the setting file) and 1 otherwise. `hostFolder` ends in a
// separator.
[[nodiscard]] int ComputeConfirmDlgAndMenuAb(const std::wstring& hostFolder, KUserTagFile& tags);
// The mode for this process, worked out once on first use.
[[nodiscard]] int GetConfirmDlgAndMenuAb();
