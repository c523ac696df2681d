// A post for the suite's microblog share tool: the tool reads it from an ini file in the host's
// "data\share" folder.
#pragma once

#include <string>
#include <string_view>

namespace rz {

// Where the post and the tool are.
struct MicroblogSharePlaces {
    std::wstring iniPath;
    std::wstring toolPath;
};

// `value` as one ini value: a carriage return or line feed, which would start keys of its own in
// the file, becomes a blank.
[[nodiscard]] std::wstring OneLineIniValue(std::wstring_view value);

// Writes the post into section "weibo" of "shareglidepad.ini" in the share folder below
// `hostFolder` (the host executable's folder, without a trailing separator), creating that
// folder. False when the share tool is not in `hostFolder` or the file cannot be written.
bool WriteMicroblogPost(const std::wstring& hostFolder, const wchar_t* text, const wchar_t* imagePath,
                        const wchar_t* linkText, const wchar_t* linkAddress, MicroblogSharePlaces& places);

// Starts the share tool on the post: "/t=%d /p=%d /s=%d /d=%s /f=0"; false unless both files exist
// and the shell started it.
bool StartShareTool(int type, const wchar_t* iniPath, const wchar_t* toolPath, int product, int source);

// Writes the post below the host's folder and starts the share tool on it; false when a piece is
// missing. `ignored` is kept for the callers' order of values.
bool ShareToMicroblog(const wchar_t* text, const wchar_t* imagePath, int ignored, int source, int product,
                      const wchar_t* linkText, int type, const wchar_t* linkAddress);

// The host executable's folder without a trailing separator, kept for the process.
[[nodiscard]] std::wstring GetHostFolderCached();

}  // namespace rz
