#include "glidepad/k_edge_shrinker.h"

#include "common/tip_settings.h"
#include "glidepad/lunvara_ipc_wrap.h"
#include "glidepad/skin/float_skin_mgr.h"
#include "glidepad/small_glide_pad.h"
#include "scripthost/script_call.h"

using rz::Edge;

namespace {

int EdgeNumber(Edge edge) { return static_cast<int>(edge); }

}  // namespace

int CallScriptGetInt(HSQUIRRELVM vm, const wchar_t* name) { return vm ? rz::CallScriptReadInt(vm, name) : 0; }

bool IsNetSkin() {
    FloatSkinInfo current;
    KFloatSkinMgr::Instance().GetCurrentSkin(current);
    return rz::IsNetSkin(current);
}

bool IsSpanningMonitors(HWND window) {
    RECT r{};
    if (!window || !::GetWindowRect(window, &r)) return false;
    // The corner pixels: right and bottom lie outside the rectangle, possibly on the next monitor.
    const POINT corners[] = {
        {r.left, r.top}, {r.right - 1, r.top}, {r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}};
    const HMONITOR first = ::MonitorFromPoint(corners[0], MONITOR_DEFAULTTONEAREST);
    for (const POINT& corner : corners)
        if (::MonitorFromPoint(corner, MONITOR_DEFAULTTONEAREST) != first) return true;
    return false;
}

void KEdgeShrinker::Bind(HSQUIRRELVM vm, HWND window, KSmallGlidePad* ball) {
    m_vm = vm;
    m_window = window;
    m_ball = ball;
}

bool KEdgeShrinker::CanShrink() {
    return m_ball && m_blockers.Empty() && rz::IsAutoHideSetting() != 0 && !IsFloatMainVisible() &&
           !m_ball->IsHovered();
}

int KEdgeShrinker::GetCurrentEdge() const {
    std::lock_guard lock(m_edgeLock);
    return m_edge;
}

void KEdgeShrinker::SetCurrentEdge(Edge edge) {
    std::lock_guard lock(m_edgeLock);
    m_edge = EdgeNumber(edge);
}

rz::BallScene KEdgeShrinker::Scene() {
    rz::BallScene scene;
    const bool haveWindow = m_window && ::GetWindowRect(m_window, &scene.window);
    const bool haveWorkArea = ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &scene.workArea, 0) != FALSE;
    scene.placed = haveWindow && haveWorkArea && !IsSpanningMonitors(m_window);
    scene.taskbar = rz::TaskbarEdgeOf(scene.workArea, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    POINT cursor{};
    if (m_ball && m_ball->IsDragArmed() && ::GetCursorPos(&cursor)) scene.dragCursor = cursor;
    return scene;
}

rz::Paddings KEdgeShrinker::FindPaddings() { return IsNetSkin() ? GetSkinPadding() : m_ball->GetContentPaddings(); }

int KEdgeShrinker::FindEdge() {
    if (!m_ball) return -1;
    const rz::EdgeHit hit = rz::FindEdge(Scene(), FindPaddings(), static_cast<Edge>(GetCurrentEdge()));
    SetCurrentEdge(hit.edge);
    return hit.distance;
}

void KEdgeShrinker::CheckShrink() {
    rz::DockGate gate;
    gate.dragStarted = m_ball && m_ball->IsDragStarted();
    gate.levelPreview = m_levelPreview.load();
    gate.netSkin = IsNetSkin();
    gate.canShrink = CanShrink();
    const rz::DockDecision decision =
        rz::CheckShrink(gate, Scene(), m_ball ? FindPaddings() : rz::Paddings{}, static_cast<Edge>(GetCurrentEdge()));
    if (decision.resetPosition) {
        RECT r{};
        if (::GetWindowRect(m_window, &r)) ::SetWindowPos(m_window, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE);
    }
    if (!gate.canShrink) return;
    SetCurrentEdge(decision.edge);
    if (decision.action == rz::DockAction::ShrinkTo) ShrinkTo(EdgeNumber(decision.edge));
    if (decision.action == rz::DockAction::Restore) Restore();
    m_levelPreview = false;
}

void KEdgeShrinker::AutoCheck() {
    if (!CanShrink()) return;
    const std::optional<Edge> edge = rz::StartEdge(Scene(), m_ball->GetContentPaddings());
    if (!edge) return;
    SetCurrentEdge(*edge);
    if (*edge == Edge::None) {
        Restore();
        return;
    }
    m_ball->MarkStartDocked();
    ShrinkTo(EdgeNumber(*edge));
}

void KEdgeShrinker::ShrinkTo(int edge) {
    rz::CallScriptInt(m_vm, L"SqShrink", edge);
    rz::WriteDockedEdge(static_cast<Edge>(edge));
}

void KEdgeShrinker::Restore() {
    rz::CallScript(m_vm, L"SqRestore");
    RECT r{};
    if (m_ball && ::GetWindowRect(m_window, &r)) m_ball->MoveComboTo({r.left, r.top});
    m_levelPreview = false;
}

void KEdgeShrinker::UpdateLevel() {
    if (!m_ball || !m_blockers.Empty() || rz::IsAutoHideSetting() == 0 || IsFloatMainVisible()) return;
    const int distance = FindEdge();
    const int edge = GetCurrentEdge();
    rz::CallScriptInt(m_vm, L"SqLevel", edge);
    rz::CallScriptIntInt(m_vm, L"SqLevelCheck", edge, distance);
    m_levelPreview = edge != EdgeNumber(Edge::None);
}

bool KEdgeShrinker::IsNearEdge() { return m_ball && rz::IsNearEdge(Scene(), m_ball->GetContentPaddings()); }

int KEdgeShrinker::GetTouchedEdge() {
    if (!m_ball) return EdgeNumber(Edge::None);
    return EdgeNumber(rz::TouchedEdge(Scene(), m_ball->GetShrinkPaddings(), GetSkinPadding()));
}

std::array<int, 4> KEdgeShrinker::GetTouchedEdges() {
    if (!m_ball) return {-1, -1, -1, -1};
    return rz::TouchedEdges(Scene(), m_ball->GetShrinkPaddings(), GetSkinPadding());
}

rz::Paddings KEdgeShrinker::GetSkinPadding() {
    if (!m_vm) return rz::SkinPaddingOrDefault(std::nullopt);
    return rz::SkinPaddingOrDefault(rz::Paddings{
        CallScriptGetInt(m_vm, L"SFGetSkinPaddingLeft"), CallScriptGetInt(m_vm, L"SFGetSkinPaddingTop"),
        CallScriptGetInt(m_vm, L"SFGetSkinPaddingRight"), CallScriptGetInt(m_vm, L"SFGetSkinPaddingBottom")});
}

bool KEdgeShrinker::EnableShrink(bool enable, const std::wstring& reason, bool checkNow) {
    return m_blockers.Enable(enable, reason, checkNow);
}
