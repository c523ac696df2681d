#include "lmui/lm_window.h"

#include "common/text.h"
#include "lmui/lm_dialog.h"
#include "lmui/lm_dpi_scale.h"
#include "lmui/lm_skin_size.h"
#include "lmui/lm_skin_table.h"
#include "lmui/lm_string.h"
#include "lmui/lm_style_pool.h"
#include "lmui/lm_values.h"
#include "lmui/lm_window_map.h"

#include <tinyxml.h>

#include <string_view>

namespace {
// Replaces each "%strN%" by string N of the string table; stops at the first N below 1 or at a
// missing closing '%'.
std::wstring SubstituteStrings(std::wstring text) {
    const std::wstring_view marker = L"%str";
    size_t at = 0;
    while ((at = text.find(marker, at)) != std::wstring::npos) {
        size_t digits = at + marker.size();
        int number = 0;
        size_t end = digits;
        while (end < text.size() && text[end] >= L'0' && text[end] <= L'9' && number < 100000000)
            number = number * 10 + (text[end++] - L'0');
        if (number < 1 || end >= text.size() || text[end] != L'%') break;
        const wchar_t* value = LmString::Instance().GetString(number);
        const std::wstring replacement = value ? value : L"";
        text.replace(at, end + 1 - at, replacement);
        at += replacement.size();
    }
    return text;
}
}  // namespace

void LmOpenHref(const std::wstring& href) {
    ::ShellExecuteW(nullptr, L"open", href.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

CLmWindow::CLmWindow() : m_handle(CLmWindowMap::Instance().Register(this)) {}

CLmWindow::~CLmWindow() {
    // A window destroyed while it animates leaves the timeline first, so no tick reaches it.
    if (m_container) m_container->RemoveAnimationHandler(&m_animationHandler);
    if (m_animation) m_animation->Release();
    CLmWindowMap::Instance().Unregister(m_handle);
}

CLmWindow* CLmWindow::Parent() const { return CLmWindowMap::Instance().Find(m_parent); }

HWND CLmWindow::HostWindow() const { return m_container ? m_container->GetHWND() : nullptr; }

LmStyle& CLmWindow::Style() const { return LmStylePool::Instance().GetStyle(m_class); }

int CLmWindow::ScaleForDpi(int value) const {
    if (!m_dpiAware || !LmDpiScale::Instance().IsScalingOn()) return value;
    return LmDpiScale::Instance().ScaleLength(value);
}

BOOL CLmWindow::Load(const TiXmlElement* element) {
    if (!element) return FALSE;
    m_text = SubstituteStrings(rz::Utf8ToWide(element->GetText() ? element->GetText() : ""));
    m_sizeFlags = 0;
    m_loading = true;
    CLmObject::Load(element);
    m_loading = false;
    if (const char* show = element->Attribute("show")) {
        if (lm::ParseInt(show) == 0)
            m_state |= LMS_HIDDEN;
        else
            m_state &= ~LMS_HIDDEN;
    }
    if (m_posCount != 2 && m_posCount != 4) {
        auto side = [&](const char* name, uint32_t full, uint32_t fixed, uint32_t computed, int& value) {
            const char* text = element->Attribute(name);
            if (text && std::string_view(text) == "full") return void(m_sizeFlags |= full);
            const int number = text ? lm::ParseInt(text) : 0;
            if (number >= 1)
                value = ScaleForDpi(number), m_sizeFlags |= fixed;
            else
                m_sizeFlags |= computed;
        };
        side("width", LMSF_FULL_WIDTH, LMSF_FIXED_WIDTH, LMSF_COMPUTED_WIDTH, m_fixedWidth);
        side("height", LMSF_FULL_HEIGHT, LMSF_FIXED_HEIGHT, LMSF_COMPUTED_HEIGHT, m_fixedHeight);
    }
    if (m_sizeFlags & LMSF_FIXED_WIDTH) m_rect.right = m_rect.left + m_fixedWidth;
    if (m_sizeFlags & LMSF_FIXED_HEIGHT) m_rect.bottom = m_rect.top + m_fixedHeight;
    if (m_sizeFlags & (LMSF_COMPUTED_WIDTH | LMSF_COMPUTED_HEIGHT)) {
        SIZE size{0, 0};
        Send(lm::kMsgQuerySize, 0, reinterpret_cast<LPARAM>(&size));
        if (m_sizeFlags & LMSF_COMPUTED_WIDTH) m_rect.right = m_rect.left + std::max<LONG>(0, size.cx);
        if (m_sizeFlags & LMSF_COMPUTED_HEIGHT) m_rect.bottom = m_rect.top + std::max<LONG>(0, size.cy);
    }
    const char* floating = element->Attribute("float");
    m_sizeFlags |= floating && lm::ParseInt(floating) ? LMSF_FLOAT : LMSF_FLOW;
    return TRUE;
}

HRESULT CLmWindow::SetAttribute(const char* name, const char* value, BOOL loading) {
    if (SUCCEEDED(CLmObject::SetAttribute(name, value, loading))) return S_OK;
    if (!name || !value) return E_FAIL;
    const std::string_view n(name), v(value);
    static const struct {
        const char* name;
        int CLmWindow::*field;
    } kInts[] = {
        {"alphatxt", &CLmWindow::m_alphaText},
        {"transparent", &CLmWindow::m_transparent},
        {"headacceptlbtndownmsg", &CLmWindow::m_headAcceptsLButtonDown},
        {"userdata", &CLmWindow::m_userData},
        {"notify", &CLmWindow::m_notify},
        {"forceupdatestyle", &CLmWindow::m_forceUpdateStyle},
        {"autofixtextrect", &CLmWindow::m_autoFixTextRect},
        {"border", &CLmWindow::m_border},
        {"correctdrawbg", &CLmWindow::m_correctDrawBg},
    };
    for (const auto& f : kInts)
        if (n == f.name) return this->*f.field = lm::ParseInt(value), S_OK;
    if (n == "class") return m_class = value, S_OK;
    if (n == "id") return m_id = uint32_t(lm::ParseInt(value)), S_OK;
    if (n == "crbg") return m_crBg = lm::ParseColor(value), S_OK;
    if (n == "crtext") return m_crText = lm::ParseColor(value), S_OK;
    if (n == "font") return m_fontId = WORD(lm::ParseHex(value)), S_OK;
    if (n == "href") return m_href = rz::Utf8ToWide(value), S_OK;
    if (n == "tip") return m_tip = rz::Utf8ToWide(value), S_OK;
    if (n == "valign") {
        if (v == "top")
            m_valign = 0;
        else if (v == "middle")
            m_valign = kLmValignMiddle;
        else if (v == "bottom")
            m_valign = kLmValignBottom;
        return S_OK;
    }
    if (n == "align") {
        if (v == "left")
            m_align = 0;
        else if (v == "center")
            m_align = kLmAlignCenter;
        else if (v == "right")
            m_align = kLmAlignRight;
        return S_OK;
    }
    if (n == "pos") {
        m_posCount = LmParsePos(value, m_pos, [this](int x) { return ScaleForDpi(x); });
        if (m_posCount == 2 || m_posCount == 4)
            m_sizeFlags |= LMSF_COMPUTED_WIDTH | LMSF_COMPUTED_HEIGHT;
        else
            m_posCount = 0;
        if (!loading && !m_loading)
            if (auto* parent = dynamic_cast<CLmDialog*>(Parent())) parent->RepositionChild(this);
        return S_OK;
    }
    return E_FAIL;
}

LRESULT CLmWindow::Send(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    ProcessMessage(message, wParam, lParam, result);
    return result;
}

bool CLmWindow::IsVisible(bool deep) const {
    if (m_state & LMS_HIDDEN) return false;
    if (!deep) return true;
    for (const CLmWindow* p = Parent(); p; p = p->Parent())
        if (p->m_state & LMS_HIDDEN) return false;
    return true;
}

bool CLmWindow::IsDisabled(bool deep) const {
    if (m_state & LMS_DISABLED) return true;
    if (!deep) return false;
    for (const CLmWindow* p = Parent(); p; p = p->Parent())
        if (p->m_state & LMS_DISABLED) return true;
    return false;
}

uint32_t CLmWindow::ModifyState(uint32_t add, uint32_t remove) {
    const uint32_t old = m_state;
    m_state = (m_state | add) & ~remove;
    return old;
}

const wchar_t* CLmWindow::GetToolTip() { return m_tip.c_str(); }

int LmStateIndex(const CLmWindow& window) {
    if (window.IsDisabled(false)) return 3;
    if (window.GetState() & LMS_PUSHED) return 2;
    return (window.GetState() & LMS_HOVER) ? 1 : 0;
}

void CLmWindow::OnSetCursor() { ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(Style().cursor))); }

uint32_t CLmWindow::HitTest(int x, int y, BOOL) {
    const POINT point{x, y};
    return ::PtInRect(&m_rect, point) ? m_handle : 0;
}

BOOL CLmWindow::NeedRedrawOnState() {
    const LmStyle& style = Style();
    if (!style.skin.empty())
        if (CLmSkinBase* skin = LmSkinTable::Instance().GetSkin(style.skin); skin && !skin->IsSingleImage())
            return TRUE;
    return style.crHover != CLR_INVALID || style.hoverFont || style.crBgHover != CLR_INVALID ||
           style.crPush != CLR_INVALID || style.pushFont;
}

void CLmWindow::NotifyInvalidate(ILmAnimation*, int) {
    if (!IsVisible(true)) return;
    NotifyInvalidateRect(m_rect);
}

LRESULT CLmWindow::SendNotify(NMHDR* header) {
    HWND host = HostWindow();
    if (!host) return 0;
    header->hwndFrom = host;
    return ::SendMessageW(host, WM_NOTIFY, WPARAM(lm::kLibraryNotifyId), reinterpret_cast<LPARAM>(header));
}

void CLmWindow::NotifyInvalidateRect(const RECT& rect) {
    LmInvalidateNotify record{{nullptr, lm::kLibraryNotifyId, lm::kNotifyInvalidate}, m_handle, rect};
    SendNotify(&record.header);
}

void CLmWindow::NotifySelf(UINT subCode) {
    HWND host = HostWindow();
    if (!host) return;
    LmNotify record{{host, UINT_PTR(::GetWindowLongPtrW(host, GWLP_ID)), lm::kNotifyWindow}, m_id, "wnd", subCode};
    ::SendMessageW(host, WM_NOTIFY, WPARAM(lm::kLibraryNotifyId), reinterpret_cast<LPARAM>(&record));
}

void CLmWindow::StartAnimation(ILmAnimation* animation) {
    m_animationRunning = 1;
    if (!animation) return;
    SIZE parentSize{0, 0};
    if (const CLmWindow* parent = Parent()) parentSize = SIZE{parent->Width(), parent->Height()};
    animation->Start(SIZE{Width(), Height()}, parentSize);
}

void CLmWindow::StopAnimation(ILmAnimation*) {
    if (m_container) m_container->RemoveAnimationHandler(&m_animationHandler);
    m_animationRunning = 0;
}

void CLmWindow::UpdateChildOpacity(ILmAnimation*) {}

void CLmWindow::SetAnimation(ILmAnimation* animation) {
    if (m_animationRunning) StopAnimation(m_animation);
    if (m_animation) m_animation->Release();
    m_animation = animation;
    if (!animation) return;
    animation->AddRef();
    if (animation->GetStartTime() == ILmAnimation::kNotStarted) {
        animation->Reset();
        StartAnimation(animation);
    }
    // A window without a container, or whose host has no system window yet, registers nothing.
    if (m_container && m_container->GetHWND()) m_container->AddAnimationHandler(&m_animationHandler);
}

void CLmWindow::SetAnimationTimeline(IContainer* container) {
    if (m_container) m_container->RemoveAnimationHandler(&m_animationHandler);
    m_container = container;
}

void CLmWindow::LmAnimationHandler::OnTimelineTick() {
    CLmWindow& w = m_owner;
    ILmAnimation* animation = w.m_animation;
    if (!animation) return;
    const int64_t start = animation->GetStartTime();
    if (start == ILmAnimation::kNotStarted) w.StartAnimation(animation);
    if (start != ILmAnimation::kIdle) {
        w.NotifyInvalidate(animation, 1);
        animation->AddRef();
        const bool running = animation->Update(LmWallClockMs(), w.m_own);
        w.NotifyInvalidate(animation, 0);
        if (!running) {
            w.m_keepFinalState = animation->KeepsFinalState() && animation->FillsForward();
            w.StopAnimation(animation);
        }
        animation->Release();
    }
    w.UpdateChildOpacity(animation);
}

void CLmWindow::SetInheritedTransform(const LmMatrix& matrix, uint8_t opacity) {
    m_inheritedMatrix = matrix;
    m_inheritedOpacity = opacity;
}

uint8_t CLmWindow::EffectiveOpacity() const {
    const uint8_t own = (m_animationRunning || m_keepFinalState) ? m_own.opacity : 255;
    return uint8_t(m_inheritedOpacity * own / 255);
}

void CLmWindow::PlaceAt(const WINDOWPOS& position) {
    const int w = Width(), h = Height();
    m_rect = RECT{position.x, position.y, position.x + w, position.y + h};
    SIZE size{position.cx, position.cy};
    Send(lm::kMsgQuerySize, 0, reinterpret_cast<LPARAM>(&size));
    m_rect =
        RECT{position.x, position.y, position.x + std::max<LONG>(0, size.cx), position.y + std::max<LONG>(0, size.cy)};
    if (m_sizeFlags & LMSF_FULL_WIDTH) m_rect.right = std::max<LONG>(m_rect.left, position.x + position.cx);
    if (m_sizeFlags & LMSF_FIXED_WIDTH) m_rect.right = m_rect.left + m_fixedWidth;
    if (m_sizeFlags & LMSF_FULL_HEIGHT) m_rect.bottom = std::max<LONG>(m_rect.top, position.y + position.cy);
    if (m_sizeFlags & LMSF_FIXED_HEIGHT) m_rect.bottom = m_rect.top + m_fixedHeight;
}

LRESULT CLmWindow::QuerySkinSize(LPARAM lParam, const std::string& skin, bool scaleForDpi) {
    SIZE* size = reinterpret_cast<SIZE*>(lParam);
    if (size) QuerySize(*size);
    SIZE ignored{};
    return LmApplySkinSize(skin, size ? *size : ignored,
                           [this, scaleForDpi](int side) { return scaleForDpi ? ScaleForDpi(side) : side; });
}

void CLmWindow::QuerySize(SIZE& size) {
    if (m_posCount == 4) {
        const int x1 = LmResolveCoord(m_pos[0], 0, size.cx), y1 = LmResolveCoord(m_pos[1], 0, size.cy);
        const int x2 = m_pos[2].relative ? x1 + m_pos[2].value : LmResolveCoord(m_pos[2], 0, size.cx);
        const int y2 = m_pos[3].relative ? y1 + m_pos[3].value : LmResolveCoord(m_pos[3], 0, size.cy);
        size = SIZE{x2 - x1, y2 - y1};
        return;
    }
    size = MeasureText(&size);
}

bool CLmWindow::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_CREATE:
            result = 1;
            return true;
        case WM_PAINT:
            if (!m_text.empty()) DrawTextIn(reinterpret_cast<HDC>(wParam), m_rect);
            return true;
        case WM_DESTROY:
            return true;
        case WM_WINDOWPOSCHANGED:
            if (lParam) PlaceAt(*reinterpret_cast<const WINDOWPOS*>(lParam));
            return true;
        case lm::kMsgQuerySize:
            if (lParam) QuerySize(*reinterpret_cast<SIZE*>(lParam));
            result = 0;
            return true;
        case WM_SHOWWINDOW:
            ModifyState(wParam ? 0u : uint32_t(LMS_HIDDEN), wParam ? uint32_t(LMS_HIDDEN) : 0u);
            return true;
        case WM_MOUSEMOVE:
        case WM_MOUSELEAVE:
            if (m_notify & (message == WM_MOUSEMOVE ? 1 : 2)) NotifySelf(message == WM_MOUSEMOVE ? 3 : 4);
            if (m_mouseHook) m_mouseHook->OnMouse(this, message, wParam, lParam);
            return true;
        case WM_MOUSEWHEEL:
            if (CLmWindow* parent = Parent(); parent && parent->IsContainer())
                result = parent->Send(message, wParam, lParam);
            return true;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            if (m_mouseHook) m_mouseHook->OnMouse(this, message, wParam, lParam);
            return true;
        default:
            return false;
    }
}
