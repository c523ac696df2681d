#include "lmui/lm_sequence_frame_animate.h"

#include "lmui/lm_dialog.h"
#include "lmui/lm_image_wnd.h"
#include "lmui/lm_window_map.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

BOOL CLMSequenceFrameAnimate::Apply(int elapsedMs) {
    if (!CLMAnimateBase::Apply(elapsedMs)) return FALSE;
    m_previousFrame = m_frame;
    const LmAnimateValue* value = Find("sequence");
    const double frame = std::floor(value ? value->current : 0.0);
    const double limit = double(m_previousFrame) + 1;
    m_frame = frame >= limit ? int(limit) : int(std::max(frame, double(INT_MIN)));
    return TRUE;
}

bool CLMSequenceFrameAnimate::ApplyTo(CLmDialog& panel, uint32_t targetId) {
    auto* image = dynamic_cast<CLmImageWnd*>(CLmWindowMap::Instance().Find(m_target));
    if (!image) {
        image = dynamic_cast<CLmImageWnd*>(panel.FindChildByCmdID(targetId));
        m_target = image ? image->Handle() : 0;
    }
    if (!image) return false;
    image->SetAttribute("sub", std::to_string(m_frame).c_str(), FALSE);
    return true;
}
