#include "common/ball_clients.h"

#include "common/pellix/k_pellix_ipc_call.h"
#include "common/text.h"

#include <cstdlib>
#include <ctime>

namespace rz {

namespace {

constexpr wchar_t kBallObject[] = L"KSmallGlidePad";
constexpr int kMaxShareContent = 255;

// A value of the ball's status reply; 0 when the ball did not answer.
int ReadBallStatus(const wchar_t* name) {
    KPellixIpcCall call(kBallObject);
    return call.Call(L"GetGlidePadStatus") == 0 ? call.GetInt(name, 0) : 0;
}

std::wstring ShareContentKey(int number) { return Format(L"sharecontent%d", number); }

}  // namespace

int GetBallHideStatus() { return ReadBallStatus(L"hide"); }

int GetBallLevel() { return ReadBallStatus(L"level"); }

void RestoreBall() { KPellixIpcCall(kBallObject).Call(L"RestoreSmallGlidePad"); }

void EnableBallShrink(int bEnable, const wchar_t* reason) {
    KPellixIpcCall call(kBallObject);
    call.SetInt(L"bEnable", bEnable);
    call.SetString(L"Reason", reason ? reason : L"");
    call.Call(L"EnableSmallGlidePadShrink");
}

void ModifyBallStatus(int add, int remove, int weather, int gameid) {
    KPellixIpcCall call(kBallObject);
    call.SetInt(L"add", add);
    call.SetInt(L"remove", remove);
    call.SetInt(L"weather", weather);
    call.SetInt(L"gameid", gameid);
    call.Call(L"ModifyGlidePadStatus");
}

void CallOpenBigWeatherPanel(const wchar_t* cmd, int from) {
    KPellixIpcCall call(kBallObject);
    call.SetInt(L"from", from);
    call.SetString(L"cmd", cmd ? cmd : L"");
    call.Call(L"OpenBigWeatherPanel");
}

int CountShareContent(const ShareKeyLookup& lookup) {
    int count = 0;
    while (count < kMaxShareContent && lookup(ShareContentKey(count + 1))) ++count;
    return count;
}

std::wstring PickShareContent(const ShareKeyLookup& lookup) {
    const int count = CountShareContent(lookup);
    if (count == 0) return {};
    std::srand(unsigned(_time64(nullptr)));
    const wchar_t* text = lookup(ShareContentKey(std::rand() % count + 1));
    return text ? text : L"";
}

}  // namespace rz
