#include "floattip/tips/k_speed_up_mem_tip.h"

#include "common/ball_clients.h"
#include "common/ball_commands.h"
#include "common/pop/pop_control_wrapper.h"
#include "common/tip_settings.h"
#include "floattip/memory_ball_image.h"
#include "floattip/part_image.h"
#include "scripthost/script_call.h"
#include "scripthost/xr_engine_api.h"

#include <cwchar>

namespace {

constexpr int kPopId = 24003;
constexpr int kPriority = 5;
constexpr int kBottomKeep = 150;
constexpr int kTypeLarge = 7;
constexpr int kTypeOther = 6;
constexpr UINT kPlaceFlags = SWP_NOZORDER | SWP_NOACTIVATE;
constexpr Gdiplus::ARGB kBlankPart = 0x01000000;

struct SinkWriter final : rz::IImageSink {
    IXrResSink* sink;
    explicit SinkWriter(IXrResSink* target) : sink(target) {}
    void OnImageBytes(const void* data, size_t size) override { sink->Write(data, size); }
};

}  // namespace

KSpeedUpMemTip::KSpeedUpMemTip() : KMemTipBase(L"res:///speed_up_mem_tip_main.svg", kPriority, kPopId, kBottomKeep) {}

bool KSpeedUpMemTip::AskToShow() {
    m_permission = KPopControlWrapper::Instance().NotifyMemTip(kPopCategoryMemory, kMemTipPopName);
    return m_state != kTipShown && m_permission != 0;
}

void KSpeedUpMemTip::OnCreate() {
    rz::NotifyBallHideLock(1, RECT{}, kMemTipPopName);
    pellix::IParamBag* param = Param();
    m_tipType = param ? param->GetInt(L"tiptype", 1) : 1;
    m_score = param ? param->GetInt(L"score", 50) : 50;
    const bool hasSize = param && param->Has(L"memsize");
    m_memSize = hasSize ? ParseByteCount(param->GetString(L"memsize", L"")) : 0;
    rz::CallScript(GetVM(), L"SvgUpdateTipInfo");
    BeginAllTipsRecord(m_tipType == 1 ? kTypeLarge : kTypeOther);
    m_records.c.hide = rz::GetBallHideStatus();
    if (hasSize) m_records.c.memRelease = static_cast<int>(m_memSize >> 20);
    rz::ShowBallWarnIcon(1);
    ::GetCursorPos(&m_cursor);
}

void KSpeedUpMemTip::AdjustTail() {
    if (IsPageReady()) rz::CallScriptIntInt(GetVM(), L"Sq_AdjustTailPos", 0, m_tipType);
}

void KSpeedUpMemTip::CalcTipRect(RECT& rect) {
    if (!m_askedOnce) {
        m_askedOnce = true;
        m_permission = KPopControlWrapper::Instance().NotifyMemTip(kPopCategoryMemory, kMemTipPopName);
    }
    const int width = rz::CallScriptReadInt(GetVM(), L"Sq_GetTipWidth");
    const int height = rz::CallScriptReadInt(GetVM(), L"Sq_GetTipHeight");
    if (!m_hOwner) {
        rect = {0, 0, width, height};
        return;
    }
    KGlidePadTipBase::CalcTipRect(rect);
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
}

void KSpeedUpMemTip::PlaceWithPageSize() {
    RECT rect{};
    CalcTipRect(rect);
    if (rect.right > rect.left && rect.bottom > rect.top)
        ::SetWindowPos(GetHwnd(), nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                       kPlaceFlags);
}

void KSpeedUpMemTip::PreparePage() {
    rz::CallScript(GetVM(), L"SvgUpdateTipInfo");
    AdjustTail();
    PlaceWithPageSize();
}

void KSpeedUpMemTip::PlaceAgain() {
    AdjustTail();
    PlaceWithPageSize();
}

LRESULT KSpeedUpMemTip::OnMoved(UINT, WPARAM, LPARAM) {
    AdjustTail();
    return 1;
}

void KSpeedUpMemTip::OnReportsEnded() { rz::ShowBallWarnIcon(0); }

// The ball's hide lock taken when the content was prepared ends with the tip.
void KSpeedUpMemTip::OnClosing() { rz::NotifyBallHideLock(0, RECT{}, kMemTipPopName); }

void KSpeedUpMemTip::PushTipInfo(HSQUIRRELVM vm) {
    rz::xr::NewTable(vm);
    rz::xr::SetScriptTableInt(vm, L"tip_type", m_tipType);
    rz::xr::SetScriptTableInt(vm, L"score", m_score);
    rz::xr::SetScriptTableSlot(vm, L"mem_size", FormatMemSize(m_memSize));
}

int KSpeedUpMemTip::OnLoadRes(XrPage* page, const wchar_t* url, IXrResSink* sink) {
    if (url && sink && std::wcsstr(url, kPartImageScheme)) return ServePartImage(url, sink) ? 0 : -1;
    return KMemTipBase::OnLoadRes(page, url, sink);
}

bool KSpeedUpMemTip::ServePartImage(const wchar_t* url, IXrResSink* sink) {
    const std::optional<PartImageRequest> request = ParsePartImageUrl(url);
    if (!request) return false;
    if (!m_gdiplus) m_gdiplus = std::make_unique<rz::KGdiplusScope>();
    Gdiplus::Image* image = m_gdiplus->Cache().GetOrLoad(request->name.c_str());
    if (!image) return false;
    const std::optional<RECT> part =
        PartImageRect(*request, static_cast<int>(image->GetWidth()), static_cast<int>(image->GetHeight()));
    if (!part) return false;
    const int width = part->right - part->left;
    const int height = part->bottom - part->top;
    Gdiplus::Bitmap bitmap(width, height, PixelFormat32bppARGB);
    if (bitmap.GetLastStatus() != Gdiplus::Ok) return false;
    {
        Gdiplus::Graphics graphics(&bitmap);
        if (IsBlankPartImage(*request)) {
            graphics.Clear(Gdiplus::Color(kBlankPart));
        } else {
            graphics.Clear(Gdiplus::Color(0, 0, 0, 0));
            graphics.DrawImage(image, Gdiplus::Rect(0, 0, width, height), part->left, part->top, width, height,
                               Gdiplus::UnitPixel);
        }
    }
    // PNG keeps the picture's transparency.
    CLSID png{};
    if (!FindPngEncoder(png)) return false;
    SinkWriter writer(sink);
    return rz::SaveImageToHGlobalStream(&bitmap, &png, &writer) == 1;
}
