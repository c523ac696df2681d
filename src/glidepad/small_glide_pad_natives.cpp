// The natives the ball registers with its page's script. Each finds its ball through the page
// and answers its usual value, pushing nothing, when there is none.
#include "common/log_queue.h"
#include "common/module_path.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/sin_f.h"
#include "common/text.h"
#include "floattip/k_float_tip_mgr.h"
#include "glidepad/ball_messages.h"
#include "glidepad/ball_script_rules.h"
#include "glidepad/lunvara_ipc_wrap.h"
#include "glidepad/skin/auto_skin_changer.h"
#include "glidepad/skin/float_skin_info.h"
#include "glidepad/skin/float_skin_mgr.h"
#include "glidepad/small_glide_pad.h"
#include "glidepad/wave_format_native.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"
#include "weather/weather_mgr_ex.h"
#include "weather/weather_records.h"

#include <array>
#include <cmath>
#include <optional>

namespace {

// Listeners know these events by the whole string, so a changed character here cuts them off
// without an error.
constexpr wchar_t kClickEvent[] = L"SmallWinClick_{48B08DA6-BB69-4C5E-9CA7-C4A963A633FB}";
constexpr wchar_t kDoubleClickEvent[] = L"SmallWinDoubleClick_{CA493329-23CE-681A-D13B-EF8AF4DECB0F}";
constexpr wchar_t kClickAreaEvent[] = L"SmallWinClickArea_{A2952D36-B0CC-4ea7-B1C1-5D7FF2A7C023}";
constexpr int kLevelOffset = 40;
// This is 1/1024, a power of two that a float holds exactly.
constexpr float kKilobytesPerByte = 0.0009765625f;

}  // namespace

using namespace rz::xr;

// In Squirrel, stack slot 1 holds the object the function was called on, so the script's own
// arguments start at slot 2. A return of 1 hands the value on top of the stack to the script; 0
// hands back nothing.
struct KSmallGlidePadNatives {
    // The cast gives null when the page has no window and also when its window is of another
    // class, so one test in a native covers both.
    static KSmallGlidePad* Ball(HSQUIRRELVM v) { return dynamic_cast<KSmallGlidePad*>(rz::XrWinOf(v)); }

    static SQInteger ChangeToFullFloatWnd(HSQUIRRELVM v) {
        KSmallGlidePad* ball = Ball(v);
        if (!ball) return 0;
        // The opening source is optional: a missing or unreadable one leaves the choice to the panel rule.
        std::optional<int> from;
        SQInteger value = 0;
        const auto get = rz::KXrEngineApi::Instance().sq_getinteger;
        // GetTop counts the hidden first slot: a call with a tab and a source has three. The
        // function pointer is tested before it is used, as it may be null.
        if (get && GetTop(v) >= 3 && SQ_SUCCEEDED(get(v, 3, &value))) from = int(value);
        ball->ChangeToFullFloatWnd(ArgString(v, 2), from);
        return 0;
    }

    static SQInteger OnMouseHoveTimeOut(HSQUIRRELVM v) {
        // The tab is the script's second argument; the first is not read.
        if (KSmallGlidePad* ball = Ball(v)) ball->OnHoverTimeOut(ArgString(v, 3));
        return 1;
    }

    static SQInteger IsBigFloatVisible(HSQUIRRELVM v) {
        if (!Ball(v)) return 1;
        PushInteger(v, IsFloatMainVisible() ? 1 : 0);
        return 1;
    }

    static SQInteger IsLowPriorityAnimateEnable(HSQUIRRELVM v) {
        KSmallGlidePad* ball = Ball(v);
        if (!ball) return 1;
        // This is the value SetLowPriorityAnimate stored last.
        PushBool(v, ball->m_lowPriorityAnimate != 0);
        return 1;
    }

    static SQInteger ReStartHoverTimer(HSQUIRRELVM v) {
        if (KSmallGlidePad* ball = Ball(v)) ball->RestartHoverTimer();
        return 0;
    }

    static SQInteger GetRestoreElapseMS(HSQUIRRELVM v) {
        KSmallGlidePad* ball = Ball(v);
        if (!ball) return 1;
        // Read once, so the log and the table agree even if the scene changes in between.
        const int delay = ball->GetRestoreElapseMS();
        rz::KLogQueue::Instance().Write(L"KSmallGlidePad::GetRestoreElapseMS : %u", unsigned(delay));
        NewTable(v);
        SetScriptTableInt(v, L"nTimeMS", delay);
        return 1;
    }

    static SQInteger NotifyStatus(HSQUIRRELVM v) {
        if (KSmallGlidePad* ball = Ball(v)) ball->OnScriptCommand(ArgString(v, 2));
        return 1;
    }

    static SQInteger GetMemoryUsedPercent(HSQUIRRELVM v) {
        if (!Ball(v)) return 1;
        MEMORYSTATUSEX status{};
        // Needed before the call, which fails without it; a failure is pushed as 0.
        status.dwLength = sizeof status;
        const bool known = ::GlobalMemoryStatusEx(&status) != FALSE;
        PushInteger(v, known ? rz::MemoryUsedPercent(status.ullTotalPhys, status.ullAvailPhys) : 0);
        return 1;
    }

    static SQInteger MouseOver(HSQUIRRELVM v) {
        if (KSmallGlidePad* ball = Ball(v)) ball->OffsetCombo(0, 0);
        return 1;
    }

    static SQInteger NotifyClick(HSQUIRRELVM v) {
        KSmallGlidePad* ball = Ball(v);
        if (!ball) return 0;
        // Listeners are told first; then the pending click that WM_GLIDEPAD_SET_CLICK_FLAG may
        // have set is cleared.
        KPellixIpcCall(nullptr).Fire(kClickEvent);
        ball->SetPendingClick(0);
        return 0;
    }

    static SQInteger NotifyDoubleClick(HSQUIRRELVM v) {
        if (Ball(v)) KPellixIpcCall(nullptr).Fire(kDoubleClickEvent);
        return 0;
    }

    static SQInteger NotifyClickArea(HSQUIRRELVM v) {
        if (!Ball(v)) return 0;
        const int area = int(ArgInt(v, 2));
        KPellixIpcCall event(nullptr);
        // Listeners get the page's own area number, while the ball's action runs on what
        // ClickOfPageArea makes of it, so a new area has to be known on both sides.
        event.SetInt(L"clickarea", int32_t(area));
        event.Fire(kClickAreaEvent);
        KSmallGlidePad::RunClickAreaAction(rz::ClickOfPageArea(area));
        return 0;
    }

    static SQInteger FastWaveFormat(HSQUIRRELVM v) {
        if (!Ball(v)) return 1;
        // CppFastWaveFormat works on the same stack, and its return value goes back unchanged as
        // the count of results.
        return rz::CppFastWaveFormat(v);
    }

    static SQInteger GetTailDir(HSQUIRRELVM v) {
        KSmallGlidePad* ball = Ball(v);
        if (!ball) return 1;
        RECT work{};
        // When the work area cannot be read, the && skips the rule and the tail goes right.
        const bool left = ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0) &&
                          rz::TailGoesLeft(ball->rz::KXrWin::GetWindowRect(), work);
        PushString(v, left ? L"left" : L"right");
        return 1;
    }

    static SQInteger IsCurtimeDay(HSQUIRRELVM v) {
        if (!Ball(v)) return 1;
        SYSTEMTIME now{};
        ::GetLocalTime(&now);
        // The hour is that of the user's time zone, not UTC.
        PushBool(v, rz::IsDayHour(now.wHour));
        return 1;
    }

    static SQInteger GetCurrentHour(HSQUIRRELVM v) {
        if (!Ball(v)) return 1;
        KDayWeather day;
        int64_t updated = 0;
        // The hour comes from the time stored with the weather data, not from the clock, so it can
        // lag behind; without data the script gets -1.
        const bool known = KWeatherMgrEx::Instance().GetWeatherData(0, day, &updated);
        NewTable(v);
        SetScriptTableInt(v, L"nHour", known ? rz::LocalHourOf(updated) : -1);
        return 1;
    }

    static SQInteger GetAqiNum(HSQUIRRELVM v) {
        if (!Ball(v)) return 1;
        KDayWeather day;
        const bool known = KWeatherMgrEx::Instance().GetWeatherData(0, day);
        // The -1 tells missing data apart from a real index, which is not negative.
        PushInteger(v, known ? rz::ParseAqiNumber(day.airQuality.aqi) : -1);
        return 1;
    }

    static SQInteger GetMousePos(HSQUIRRELVM v) {
        if (!Ball(v)) return 1;
        // These are screen coordinates, not relative to the ball's window, and stay 0, 0 if the
        // call fails.
        POINT p{};
        ::GetCursorPos(&p);
        NewTable(v);
        SetScriptTableInt(v, L"x", p.x);
        SetScriptTableInt(v, L"y", p.y);
        return 1;
    }

    static SQInteger SetSmallGlidePadClick(HSQUIRRELVM v) {
        if (KSmallGlidePad* ball = Ball(v)) ball->m_clickOpened = 1;
        return 0;
    }

    static SQInteger GetGameIconInfo(HSQUIRRELVM v) {
        KSmallGlidePad* ball = Ball(v);
        if (!ball) return 1;
        // The game is the one last stored by WM_GLIDEPAD_MODIFY_STATUS.
        const std::wstring path = rz::GameIconPath(rz::GetModuleDir(nullptr), ball->m_currentGameId);
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        // A folder of that name does not count. The path is handed over either way, so the script
        // has to look at flag before it uses the icon.
        const bool present = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
        NewTable(v);
        SetScriptTableSlot(v, L"strIconPath", path);
        SetScriptTableSlot(v, L"flag", present ? L"success" : L"fail");
        return 1;
    }

    static SQInteger GetIsUpLoading(HSQUIRRELVM v) {
        KSmallGlidePad* ball = Ball(v);
        if (!ball) return 1;
        NewTable(v);
        SetScriptTableInt(v, L"bIsUploading", ball->m_uploading ? 1 : 0);
        return 1;
    }

    static SQInteger Sin(HSQUIRRELVM v) {
        if (!Ball(v)) return 1;
        PushFloat(v, SinF(ArgFloat(v, 2)));
        return 1;
    }

    static SQInteger Cos(HSQUIRRELVM v) {
        if (!Ball(v)) return 1;
        // Worked out in double and rounded to float once, at the end.
        PushFloat(v, float(std::cos(double(ArgFloat(v, 2)))));
        return 1;
    }

    static SQInteger Print(HSQUIRRELVM v) {
        if (!Ball(v)) return 1;
        // OutputDebugString adds no line end itself, hence the newline. Characters that the ANSI
        // code page lacks are not kept.
        const std::string text = rz::WideToCodePage(ArgString(v, 2), CP_ACP) + "\n";
        ::OutputDebugStringA(text.c_str());
        return 1;
    }

    static SQInteger IsCollided(HSQUIRRELVM v) {
        if (!Ball(v)) return 1;
        // A slot is read as a float, with its integer value as the fallback, then rounded to the
        // nearest whole number, halves away from zero: 10.5 becomes 11 and -10.5 becomes -11.
        auto at = [v](SQInteger i) { return LONG(std::lround(ArgFloat(v, i, float(ArgInt(v, i))))); };
        // Slots 2 to 5 are left, top, right and bottom of the first rectangle, 6 to 9 those of the
        // second: edges, not widths and heights.
        const RECT a{at(2), at(3), at(4), at(5)};
        const RECT b{at(6), at(7), at(8), at(9)};
        PushBool(v, rz::RectsCollide(a, b));
        return 1;
    }

    static SQInteger GetRealMemPer(HSQUIRRELVM v) {
        if (!Ball(v)) return 1;
        MEMORYSTATUSEX status{};
        status.dwLength = sizeof status;
        // This is the system's own load figure, while GetMemoryUsedPercent works out its value
        // from the total and free sizes, so the two can differ slightly.
        PushInteger(v, ::GlobalMemoryStatusEx(&status) ? SQInteger(status.dwMemoryLoad) : 0);
        return 1;
    }

    static SQInteger ResetWndPos(HSQUIRRELVM v) {
        if (KSmallGlidePad* ball = Ball(v)) {
            const RECT r = ball->rz::KXrWin::GetWindowRect();
            ball->MoveComboTo(POINT{r.left, r.top});
        }
        return 1;
    }

    static SQInteger GetLevelOffset(HSQUIRRELVM v) {
        if (!Ball(v)) return 1;
        PushInteger(v, kLevelOffset);
        return 1;
    }

    static SQInteger GetCurrentSkinName(HSQUIRRELVM v) {
        KSmallGlidePad* ball = Ball(v);
        if (!ball) return 1;
        FloatSkinInfo info;
        ball->SkinClient().GetCurrentSkin(info);
        // If no skin was filled in, the id is still empty and so is the answer.
        PushString(v, info.id.c_str());
        return 1;
    }

    // The skin's page script by the address the ball's resource handler serves from the package.
    static SQInteger GetCurrentSkinScript(HSQUIRRELVM v) {
        KSmallGlidePad* ball = Ball(v);
        if (!ball) return 1;
        FloatSkinInfo info;
        ball->SkinClient().GetCurrentSkin(info);
        // An empty id gives an empty string, which the script can tell from a skin's address;
        // joining it would make an address with no skin in it.
        const std::wstring url = info.id.empty() ? std::wstring() : L"res:///" + info.id + L"/script.svg";
        PushString(v, url.c_str());
        return 1;
    }

    static SQInteger GetSkinLogicId(HSQUIRRELVM v) {
        if (!Ball(v)) return 1;
        const std::wstring id = KFloatSkinMgr::Instance().GetSkinLogicId(ArgString(v, 2));
        PushString(v, id.c_str());
        return 1;
    }

    static SQInteger RequestHardInfo(HSQUIRRELVM v) {
        KSmallGlidePad* ball = Ball(v);
        if (!ball) return 1;
        // The figures are not returned but handed to the page's SqSetHardInfo, which runs before
        // this native returns. Flows go from bytes to kilobytes: 2048 becomes 2.0. The reference
        // avoids a copy of the sampler.
        const rz::KQueryHardWareInfo& hw = ball->m_hardware;
        rz::CallScriptIntsFloats(v, L"SqSetHardInfo", hw.Cpu(), hw.Mem(),
                                 float(int32_t(hw.UploadFlow())) * kKilobytesPerByte,
                                 float(int32_t(hw.DownloadFlow())) * kKilobytesPerByte);
        return 1;
    }

    static SQInteger GetMemUsage(HSQUIRRELVM v) {
        KSmallGlidePad* ball = Ball(v);
        if (!ball) return 1;
        PushInteger(v, ball->m_hardware.Mem());
        return 1;
    }

    static SQInteger GetGlidePadColor(HSQUIRRELVM v) {
        KSmallGlidePad* ball = Ball(v);
        if (!ball) return 1;
        // The level is worked out from the same sampler reading that GetMemUsage hands out, so the
        // colour and the number fit together.
        PushInteger(v, rz::GlidePadColorLevel(ball->m_hardware.Mem()));
        return 1;
    }

    static SQInteger NotifyShrinkRestore(HSQUIRRELVM v) {
        if (KSmallGlidePad* ball = Ball(v)) ball->UpdateComboInsets();
        return 0;
    }

    // The automatic skin-change tip's animation, chosen by the current skin's weights.
    static SQInteger GenerateRandomAccelerateScene(HSQUIRRELVM v) {
        // GetRandomAccelerateScene reads the pick from chosenAnim, so the script has to generate
        // first, and repeated reads give the same animation until the next pick.
        if (Ball(v)) KAutoSkinChanger::Instance().PickRandomAnim();
        return 1;
    }

    static SQInteger GetRandomAccelerateScene(HSQUIRRELVM v) {
        if (!Ball(v)) return 1;
        PushInteger(v, KAutoSkinChanger::Instance().chosenAnim);
        return 1;
    }

    static SQInteger HasChangeSkin(HSQUIRRELVM v) {
        KSmallGlidePad* ball = Ball(v);
        // This one pushes a value even without a ball: the && then yields false.
        PushBool(v, ball && ball->IsSkinChangedMark());
        return 1;
    }

    static SQInteger GetIsShrink(HSQUIRRELVM v) {
        KSmallGlidePad* ball = Ball(v);
        PushBool(v, ball && ball->IsShrunk());
        return 1;
    }

    static SQInteger UpdateSmallGlidePadSize(HSQUIRRELVM v) {
        // Either size left out counts as 60.
        if (KSmallGlidePad* ball = Ball(v)) ball->SetPageBallSize(int(ArgInt(v, 2, 60)), int(ArgInt(v, 3, 60)));
        return 1;
    }

    static SQInteger IsCanClick(HSQUIRRELVM v) {
        KSmallGlidePad* ball = Ball(v);
        // Without a ball the answer is true. A click is refused only while the docking level is
        // previewed, a state that the button handlers ask about as well.
        PushBool(v, !ball || !ball->m_edgeShrinker.IsLevelPreview());
        return 1;
    }

    // GetShrinkOffset and DirectTest both answer through here, so a script can read either table
    // by the same four names.
    static void PushPaddings(HSQUIRRELVM v, int left, int top, int right, int bottom) {
        NewTable(v);
        SetScriptTableInt(v, L"left", left);
        SetScriptTableInt(v, L"top", top);
        SetScriptTableInt(v, L"right", right);
        SetScriptTableInt(v, L"bottom", bottom);
    }

    static SQInteger GetShrinkOffset(HSQUIRRELVM v) {
        KSmallGlidePad* ball = Ball(v);
        // Without a ball the table still comes, filled with zeros, so the script can read its
        // fields unchecked.
        const rz::Paddings offsets = ball ? ball->GetShrinkOffsets() : rz::Paddings{};
        PushPaddings(v, offsets.left, offsets.top, offsets.right, offsets.bottom);
        return 1;
    }

    static SQInteger CheckWindowsPos(HSQUIRRELVM v) {
        KSmallGlidePad* ball = Ball(v);
        PushInteger(v, ball ? ball->CheckWindowsPos() : 0);
        return 1;
    }

    static SQInteger ChangeSide(HSQUIRRELVM v) {
        // A missing first argument becomes -1 and a missing second one 0, so ChangeSide has to
        // accept both values.
        if (KSmallGlidePad* ball = Ball(v)) ball->ChangeSide(int(ArgInt(v, 2, -1)), int(ArgInt(v, 3, 0)));
        return 1;
    }

    static SQInteger DirectTest(HSQUIRRELVM v) {
        KSmallGlidePad* ball = Ball(v);
        // Slots 0 to 3 are pushed as left, top, right and bottom; with no ball each of them is -1.
        const std::array<int, 4> edges =
            ball ? ball->m_edgeShrinker.GetTouchedEdges() : std::array<int, 4>{-1, -1, -1, -1};
        PushPaddings(v, edges[0], edges[1], edges[2], edges[3]);
        return 1;
    }

    static SQInteger UpdatePadding(HSQUIRRELVM v) {
        if (KSmallGlidePad* ball = Ball(v))
            ball->SetNetSkinPaddings({int(ArgInt(v, 2)), int(ArgInt(v, 3)), int(ArgInt(v, 4)), int(ArgInt(v, 5))});
        return 1;
    }

    static SQInteger ShowTail(HSQUIRRELVM v) {
        KSmallGlidePad* ball = Ball(v);
        if (!ball) return 1;
        // The ball gives its place to the showing tip. A tip closed while the tail slid in has
        // shown the ball again already: with no tip to take its place it stays.
        if (!ArgBool(v, 2, false)) {
            // A missing argument counts as false, so the ball steps aside for a tip by default;
            // true keeps it in view.
            if (const HWND tip = KFloatTipMgr::Instance().GetShowingTipWindow()) {
                // The ball is hidden first, and the tip is told by a posted message, so this
                // native does not wait for the tip's window.
                ball->rz::KXrWin::ShowWindow(FALSE);
                ::PostMessageW(tip, WM_GLIDEPAD_TIP_ENDED, 0, 0);
            }
        }
        ball->SetTailShown(true);
        // The kill reaches only a timer started on this window under the same id; with none
        // running it does nothing.
        constexpr UINT_PTR kTailReadyTimer = 50;
        ball->rz::KXrWin::KillTimer(kTailReadyTimer);
        return 1;
    }
};

namespace {

using N = KSmallGlidePadNatives;

// In the order of registration.
const rz::xr::Native kNatives[] = {
    {L"CppNotifyStatus", N::NotifyStatus},
    {L"CppChangeToFullFloatWnd", N::ChangeToFullFloatWnd},
    {L"CppOnMouseHoveTimeOut", N::OnMouseHoveTimeOut},
    {L"CppIsBigFloatVisible", N::IsBigFloatVisible},
    {L"CppGetMemoryUsedPercent", N::GetMemoryUsedPercent},
    {L"CppMouseOver", N::MouseOver},
    {L"CppNotifyClick", N::NotifyClick},
    {L"CppNotifyDoubleClick", N::NotifyDoubleClick},
    {L"CppNotifyClickArea", N::NotifyClickArea},
    {L"CppFastWaveFormat", N::FastWaveFormat},
    {L"cppmf_IsLowPriorityAnimateEnable", N::IsLowPriorityAnimateEnable},
    {L"CppGetTailDir", N::GetTailDir},
    {L"CppIsCurtimeDay", N::IsCurtimeDay},
    {L"CppReportDClick", &KSmallGlidePad::CppReportDClick},
    {L"CppReportVelmBallClickNew", &KSmallGlidePad::CppReportVelmBallClickNew},
    {L"CppReportClick", &KSmallGlidePad::CppReportClick},
    {L"CppGetCurrentHour", N::GetCurrentHour},
    {L"CppReStartHoverTimer", N::ReStartHoverTimer},
    {L"CppGetAqiNum", N::GetAqiNum},
    {L"CppGetMousePos", N::GetMousePos},
    {L"CppOnOlympicMascotClick", &KSmallGlidePad::CppOnOlympicMascotClick},
    {L"CppSetSmallGlidePadClick", N::SetSmallGlidePadClick},
    {L"CppGetGameIconInfo", N::GetGameIconInfo},
    {L"CppGetIsUpLoading", N::GetIsUpLoading},
    {L"cppsin", N::Sin},
    {L"CppGetRestoreElapseMS", N::GetRestoreElapseMS},
    {L"cppcos", N::Cos},
    {L"cppprint", N::Print},
    {L"cppiscollided", N::IsCollided},
    {L"cppgetrealmemper", N::GetRealMemPer},
    {L"cppresetwndpos", N::ResetWndPos},
    {L"cppgetleveloffset", N::GetLevelOffset},
    {L"CppCloseGlidePadTip", &KSmallGlidePad::CppCloseGlidePadTip},
    {L"CppGenerateRandomAccelerateScene", N::GenerateRandomAccelerateScene},
    {L"CppGetRandomAccelerateScene", N::GetRandomAccelerateScene},
    {L"CppGetCurrentSkinScript", N::GetCurrentSkinScript},
    {L"CppOnPendantUrl", &KSmallGlidePad::CppOnPendantUrl},
    {L"CppRequestHardInfo", N::RequestHardInfo},
    {L"CppGetMemUsage", N::GetMemUsage},
    {L"CppGetGlidePadColor", N::GetGlidePadColor},
    {L"CppReportNewBallClick", &KSmallGlidePad::CppReportNewBallClick},
    {L"CppShowTail", N::ShowTail},
    {L"CppGetSkinLogicId", N::GetSkinLogicId},
    {L"CppGetCurrentSkin", N::GetCurrentSkinName},
    {L"CppNotifyShrinkRestore", N::NotifyShrinkRestore},
    {L"CppGetIsShrink", N::GetIsShrink},
    {L"CppUpdateSmallGlidePadSize", N::UpdateSmallGlidePadSize},
    {L"cppiscanclick", N::IsCanClick},
    {L"CppGetShrinkOffset", N::GetShrinkOffset},
    {L"CppCheckWindowsPos", N::CheckWindowsPos},
    {L"CppChangeSide", N::ChangeSide},
    {L"CppDirectTest", N::DirectTest},
    {L"CppHasChangeSkin", N::HasChangeSkin},
    {L"CppUpdatePadding", N::UpdatePadding},
};

}  // namespace

void KSmallGlidePad::RegisterScriptFunctions(HSQUIRRELVM vm) {
    // The base classes' natives are registered first and the ball's own table last.
    rz::KXrWin::RegisterScriptFunctions(vm);
    KShrinkSkin::RegisterNatives(vm);
    RegisterSkinConfigNative(vm);
    rz::xr::RegisterNatives(vm, kNatives);
}

std::vector<std::wstring> KSmallGlidePad::NativeNames() {
    std::vector<std::wstring> names;
    // The names come from kNatives alone; those registered by the base classes and the skin
    // configuration are not in the list.
    for (const rz::xr::Native& n : kNatives) names.emplace_back(n.name);
    return names;
}
