#include "lmui/lm_control_creator.h"

#include "lmui/lm_animate_node.h"
#include "lmui/lm_check_box.h"
#include "lmui/lm_compose_progress.h"
#include "lmui/lm_dialog.h"
#include "lmui/lm_dlg_btn_ex2.h"
#include "lmui/lm_expend_img.h"
#include "lmui/lm_font_text.h"
#include "lmui/lm_hicon.h"
#include "lmui/lm_icon_wnd.h"
#include "lmui/lm_image_bg.h"
#include "lmui/lm_image_ex.h"
#include "lmui/lm_image_ex2.h"
#include "lmui/lm_image_rotale.h"
#include "lmui/lm_image_scroll.h"
#include "lmui/lm_image_wnd.h"
#include "lmui/lm_img_gray.h"
#include "lmui/lm_imgbtnsized.h"
#include "lmui/lm_line_ex.h"
#include "lmui/lm_line_view_ex.h"
#include "lmui/lm_linear_gradient_ctrl.h"
#include "lmui/lm_link.h"
#include "lmui/lm_list_item.h"
#include "lmui/lm_list_wnd.h"
#include "lmui/lm_memory_image.h"
#include "lmui/lm_owner_event_dlg.h"
#include "lmui/lm_pag_item.h"
#include "lmui/lm_progress_ex.h"
#include "lmui/lm_radio_box.h"
#include "lmui/lm_real_wnd2.h"
#include "lmui/lm_real_wnd_ex.h"
#include "lmui/lm_rich_text.h"
#include "lmui/lm_rich_text2_wnd.h"
#include "lmui/lm_rich_text_ex.h"
#include "lmui/lm_round_rect.h"
#include "lmui/lm_scroll_bar.h"
#include "lmui/lm_scroll_dlg.h"
#include "lmui/lm_self_define_radio_box.h"
#include "lmui/lm_shadow_text.h"
#include "lmui/lm_skin_btn_wnd.h"
#include "lmui/lm_slider.h"
#include "lmui/lm_slider_view_ex.h"
#include "lmui/lm_static.h"
#include "lmui/lm_storage_image_ex.h"
#include "lmui/lm_tab_ctrl.h"
#include "lmui/lm_values.h"

namespace {
template <typename T>
CLmWindow* Make() {
    return new T;
}

struct ControlRow {
    const char* tag;
    CLmWindow* (*make)();
    bool passesCreator;
};

// The built-in tags of every dialog, in the order they are tried.
const ControlRow kBuiltIn[] = {
    {"dlg", &Make<CLmDialog>, false},
    {"text", &Make<CLmStatic>, false},
    {"button", &Make<CLmButton>, false},
    {"img", &Make<CLmImageWnd>, false},
    {"imgbg", &Make<CLmImageBg>, false},
    {"scrollimg", &Make<CLmImageScroll>, false},
    {"progress", &Make<CLmProgress>, false},
    {"progressex", &Make<CLmProgressEx>, false},
    {"imgbtn", &Make<CLmImageBtnWnd>, false},
    {"lineargradient", &Make<LinearGradientCtrl>, false},
    {"skinbtn", &Make<CLmSkinBtnWnd>, false},
    {"realwnd", &Make<CLmRealWnd>, false},
    {"realwnd2", &Make<CLmRealWnd2>, false},
    {"hr", &Make<CLmLine>, false},
    {"check", &Make<CLmCheckBox>, false},
    {"icon", &Make<CLmIconWnd>, false},
    {"tabctrl", &Make<CLmTabCtrl>, false},
    {"radio", &Make<CLmRadioBox>, false},
    {"customradio", &Make<CLmSelfDefineRadioBox>, false},
    {"richtext", &Make<CLmRichText>, false},
    {"link", &Make<CLmLink>, false},
    {"memimage", &Make<CLmMemoryImage>, false},
    {"storageimage", &Make<CLmStorageImage>, false},
    {"storageimageex", &Make<CLmStorageImageEx>, false},
    {"imgbtnsized", &Make<CLmImgbtnsized>, false},
    {"imggray", &Make<CLmImgGray>, false},
    {"imgex", &Make<CLmImageEx>, false},
    {"imgrotale", &Make<CLmImageRotale>, false},
    {"slider", &Make<LmSlider>, false},
    {"dlgbtn", &Make<CLmDialogButton>, false},
    {"hicon", &Make<CLmHIcon>, false},
    {"fonttext", &Make<CLmFontText>, false},
};

// The tags of the extended creator; containers it makes create their children with it too.
const ControlRow kExtended[] = {
    {"listwnd", &Make<CLmListWnd>, true},
    {"scrolldlg", &Make<CLMScrollDlg>, true},
    {"listitem", &Make<CLmListItem>, true},
    {"rundrect", &Make<CLmRoundRect>, false},
    {"rundrectpath", &Make<CLmRoundRectPath>, false},
    {"expendimg", &Make<CLmExpendImg>, false},
    {"realwndex", &Make<CLmRealWndEx>, false},
    {"shadowtext", &Make<CLMShadowText>, false},
    {"richtextex", &Make<CLmRichTextEx>, false},
    {"imgex2", &Make<CLmImageEx2>, false},
    {"hrex", &Make<CLmLineEx>, false},
    {"listscrollbar", &Make<CLmWindowScollBar>, false},
    {"scrollbar", &Make<CLmScrollBar>, false},
    {"dlgbtnEx2", &Make<CLmDlgBtnEx2>, false},
    {"richtext2", &Make<CLmRichText2Wnd>, false},
    {"lineviewex", &Make<CLmLineViewEx>, false},
    {"pagitem", &Make<CLmPagItem>, false},
    {"animate", &Make<CLMAnimateNode>, true},
    {"ownereventdlg", &Make<CLmOwnerEventDlg>, true},
    {"sliderviewex", &Make<CLmSliderViewEx>, true},
    {"lineargradient", &Make<LinearGradientCtrl>, false},
    {"composeprogress", &Make<LmComposeProgress>, true},
};

const ControlRow* FindRow(const ControlRow* first, const ControlRow* last, const char* tag) {
    for (const ControlRow* row = first; row != last; ++row)
        if (lm::Equals(tag, row->tag)) return row;
    return nullptr;
}
}  // namespace

CLmWindow* LmControlFactory::CreateBuiltIn(const char* tag) {
    const ControlRow* row = FindRow(std::begin(kBuiltIn), std::end(kBuiltIn), tag);
    return row ? row->make() : nullptr;
}

CLmWindow* LmControlFactory::CreateControl(CLmDialog* dialog, const char* tag) {
    if (CLmWindow* made = CreateBuiltIn(tag)) return made;
    ILmControlCreator* creator = dialog ? dialog->GetControlCreator() : nullptr;
    return creator ? creator->CreateControl(tag) : nullptr;
}

CLmWindow* CLmControlCreator::CreateControl(const char* tag) {
    const ControlRow* row = FindRow(std::begin(kExtended), std::end(kExtended), tag);
    if (!row) return m_next ? m_next->CreateControl(tag) : nullptr;
    CLmWindow* made = row->make();
    if (row->passesCreator) static_cast<CLmDialog*>(made)->SetControlCreator(this);
    if (m_animationNodes && made->IsClass("animate")) m_animationNodes->push_back(made);
    return made;
}
