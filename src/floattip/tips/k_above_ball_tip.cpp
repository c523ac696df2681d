/*
 * Runs a tip that stands above the ball. ReadyPage asks the page's script for the card's size,
 * stores the request's notify object and the cursor's position, then moves and reveals the card.
 * CalcTipRect turns that size and the ball's drawn rectangle into a place on the screen and tells
 * the page where its tail goes. The size starts at 0, so the placement is meaningful only after
 * ReadyPage has read it.
 */
#include "floattip/tips/k_above_ball_tip.h"

#include "common/ball_clients.h"
#include "common/text.h"
#include "floattip/tips/above_ball_placement.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"

namespace {

// The tip stands this far above the ball.
constexpr int kLift = 8;

SQInteger NativeOnClick(HSQUIRRELVM vm) {
    // Squirrel keeps the call's `this` at index 1, so the script's first argument is at 2.
    if (auto* tip = dynamic_cast<KAboveBallTip*>(rz::XrWinOf(vm))) tip->OnClick(rz::xr::ArgString(vm, 2));
    return 0;
}

}  // namespace

KAboveBallTip::KAboveBallTip(const wchar_t* name, std::wstring page, int defaultPriority)
    : KGlidePadBase(std::move(page), defaultPriority), m_name(name), m_nameA(rz::WideToUtf8(name)) {}

void KAboveBallTip::RegisterScriptFunctions(HSQUIRRELVM vm) {
    rz::xr::RegisterNatives(vm, {{L"CppOnClick", &NativeOnClick}});
    KGlidePadBase::RegisterScriptFunctions(vm);
}

bool KAboveBallTip::ReadyPage(bool zeroMargins) {
    if (!m_permitted) {
        // The qualified call bypasses any override of Close in a derived tip.
        KFloatTipBase::Close();
        return false;
    }
    m_notify = rz::TrustedActionNotify(Config());
    const HSQUIRRELVM vm = GetVM();
    m_pageWidth = rz::CallScriptReadInt(vm, L"Sq_GetTipWidth");
    m_pageHeight = rz::CallScriptReadInt(vm, L"Sq_GetTipHeight");
    if (zeroMargins) {
        JoinCombo(0, 0, 0, 0);
    } else {
        // The last two margins are the part of the window the card leaves free: a 400 x 120 window
        // with a 300 x 90 card gives 100 and 30. A card larger than the window gives 0.
        const RECT window = GetWindowRect();
        JoinCombo(0, 0, std::max(0, int(window.right - window.left) - m_pageWidth),
                  std::max(0, int(window.bottom - window.top) - m_pageHeight));
    }
    ::GetCursorPos(&m_readyCursor);
    Move(0, 0);
    // Comes after the move, so the page is not told to appear at its old place.
    rz::CallScript(vm, L"Sq_SetTipVisible");
    return true;
}

void KAboveBallTip::CalcTipRect(RECT& rect) {
    RECT ball{};
    if (Owner()) ::GetWindowRect(Owner(), &ball);
    // The ball's window is larger than the ball it draws; the margins are the difference.
    ball.left += m_ballMargins.left;
    ball.top += m_ballMargins.top;
    ball.right -= m_ballMargins.right;
    ball.bottom -= m_ballMargins.bottom;
    RECT workArea{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    const AboveBallPlacement placement = PlaceAboveBall(ball, m_pageWidth, m_pageHeight, kLift, workArea);
    rz::CallScriptIntInt(GetVM(), L"Sq_SetTailDirectAndPos", placement.tailUp ? 1 : 0, placement.tailX);
    rect = placement.rect;
    // A tip without permission still gets its rectangle but leaves the ball as it is.
    if (!m_permitted) return;
    rz::EnableBallShrink(0, m_name.c_str());
    // A hidden ball is restored in any case, a docked one only for tips that ask for it.
    if (rz::GetBallHideStatus() || (RestoresDockedBall() && rz::GetBallLevel() != 0)) rz::RestoreBall();
}

bool KAboveBallTip::IsCloseDue() {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // A cursor that rests on the spot it had when the tip came keeps the tip up.
    if (cursor.x == m_readyCursor.x && cursor.y == m_readyCursor.y) m_lastMouseMove = ::GetTickCount();
    return KGlidePadBase::IsCloseDue();
}

bool KAboveBallTip::Notify(const wchar_t* action) {
    if (!m_notify) return false;
    m_notify->OnTipAction(m_name.c_str(), action);
    return true;
}
