// lmui_gallery OUTPUT.png [SECONDS]: one of every control that the UI library's factory makes,
// each in a cell labelled with its tag, painted in a real host window. The painted 32-bit
// bitmap is saved as a PNG; with SECONDS the window then stays on screen that long, so that the
// composited desktop can be photographed too. The pictures and tables are read from the
// "gallery" folder beside the program.
#include "common/gdiplus.h"
#include "common/handle.h"
#include "common/image_encoder.h"
#include "common/text.h"
#include "lmui/lm_dialog_view.h"
#include "lmui/lm_hicon.h"
#include "lmui/lm_list_wnd.h"
#include "lmui/lm_memory_image.h"
#include "lmui/lm_png_pool.h"
#include "lmui/lm_real_wnd_ex.h"
#include "lmui/lm_res_manager.h"
#include "lmui/lm_scroll_bar.h"
#include "lmui/lm_skin_table.h"
#include "lmui/lm_string.h"
#include "lmui/lm_style_pool.h"

#include <tinyxml.h>

#include <cstdio>
#include <cwchar>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 7;
constexpr int kCellWidth = 150;
constexpr int kCellHeight = 86;
constexpr int kTop = 36;

// The gallery's own pictures, drawn for it; the menu's styles and texts come from its tables.
const char kSkins[] = R"(<skins>
  <png name="g_button" src="9001" subwidth="60"/>
  <png name="g_thumb" src="9002"/>
  <png name="g_track" src="9003"/>
  <png name="g_tile" src="9004"/>
  <png name="g_ball" src="9005"/>
  <png name="g_box" src="9006" subwidth="16"/>
  <png name="g_box_check" src="9007" subwidth="16"/>
  <png name="g_bar" src="9008"/>
  <png name="g_panel" src="9009"/>
  <png name="g_tab" src="9010" subwidth="40"/>
  <png name="g_groove" src="9011"/>
  <gradation name="g_gradation" start="3ba0f2" end="eaf4fd"/>
</skins>)";

const char kStyles[] = R"(<style>
  <class name="g_sheet" crbg="f4f6f8" alphabg="255" bggdiplus="1"/>
  <class name="g_cell" crbg="ffffff" alphabg="255" bggdiplus="1"/>
  <class name="g_title" textmode="24" gdiplus="1" gdipluscalctxt="1" crtext="141414" font="16"/>
  <class name="g_label" textmode="24" gdiplus="1" gdipluscalctxt="1" crtext="8a939c"/>
  <class name="g_text" textmode="24" gdiplus="1" gdipluscalctxt="1" crtext="141414"/>
  <class name="g_link" textmode="24" gdiplus="1" gdipluscalctxt="1" crtext="3ba0f2" crhover="2784cf" cursor="hand"/>
  <class name="g_accent" crbg="3ba0f2" alphabg="255" bggdiplus="1"/>
  <class name="g_amber" crbg="f0a830" alphabg="255" bggdiplus="1"/>
  <class name="g_track" crbg="d5dae0" alphabg="255" bggdiplus="1"/>
  <class name="g_round" crbg="3ba0f2" alphabg="255" bggdiplus="1"/>
  <class name="g_line" crbg="c9c9c9" gdiplus="1"/>
  <class name="g_rich" textmode="0" gdiplus="1" linespacing="18" spacing="0" crtext="141414"/>
</style>)";

struct Cell {
    const char* tag;
    // The control's element; "@" stands for the whole place below the label, "#" for a 40 by 40
    // square there, for pictures shown at their own size.
    const char* element;
};

// One row for every tag of the factory, in the factory's order.
const Cell kCells[] = {
    {"dlg",
     R"(<dlg @ class="g_accent"><text pos="0,0,-0,-0" class="g_text" crtext="ffffff" align="center">%str500%</text></dlg>)"},
    {"text", R"(<text @ class="g_text">%str501%</text>)"},
    {"button", R"(<button @ class="g_text">%str508%</button>)"},
    {"img", R"(<img @ skin="g_ball" transparent="1"/>)"},
    {"imgbg", R"(<imgbg @ skin="g_tile" fill="1" cx="122" cy="48"/>)"},
    {"scrollimg", R"(<scrollimg # skin="g_ball" vscroll="1" cx="40" cy="40"/>)"},
    {"progress", R"(<progress pos="10,38,-10,h10" max="100" value="60" posskin="g_bar" bgskin="g_groove"/>)"},
    {"progressex", R"(<progressex pos="10,38,-10,h10" max="100" value="35" posskin="g_bar" bgskin="g_groove"/>)"},
    {"imgbtn", R"(<imgbtn @ skin="g_button"/>)"},
    {"skinbtn", R"(<skinbtn @ skin="g_button"/>)"},
    {"realwnd", R"(<realwnd id="701" @/>)"},
    {"realwnd2", R"(<realwnd2 id="702" @/>)"},
    {"richtext", R"(<richtext @ class="g_rich" linkclass="g_link">rich text <a id="1">link</a></richtext>)"},
    {"link", R"(<link @ class="g_link">%str509%</link>)"},
    {"memimage", R"(<memimage id="703" #/>)"},
    {"storageimage", R"(<storageimage # filepath="$ball"/>)"},
    {"storageimageex", R"(<storageimageex # filepath="$ball"/>)"},
    {"imgbtnsized", R"(<imgbtnsized @ skin="g_button"/>)"},
    {"imggray", R"(<imggray @ skin="g_ball" gray="1"/>)"},
    {"imgex", R"(<imgex @ skin="g_ball" alpha="128"/>)"},
    {"imgrotale", R"(<imgrotale @ skin="g_ball" angle="90"/>)"},
    {"slider", R"(<slider @ skin="g_thumb" skinbg="g_track" bgtopmargin="7" bgbottommargin="7"/>)"},
    {"dlgbtn",
     R"(<dlgbtn @ class="g_amber"><text pos="0,0,-0,-0" class="g_text" align="center">%str507%</text></dlgbtn>)"},
    {"hicon", R"(<hicon id="704" pos="10,30,w32,h32"/>)"},
    {"fonttext", R"(<fonttext @ class="g_text" fontname="SimSun">%str502%</fonttext>)"},
    {"lineargradient", R"(<lineargradient @ startcolor="3ba0f2" stopcolor="eaf4fd" angle="0"/>)"},
    {"hr", R"(<hr pos="10,48,130,48" class="g_line" size="1"/>)"},
    {"check", R"(<check @ skin="g_box" skin_check="g_box_check" class="g_text" checked="1">%str512%</check>)"},
    {"icon", R"(<icon pos="10,30,w32,h32" oem="1" src="32516" size="32"/>)"},
    {"tabctrl",
     R"(<tabctrl @ tabwidth="40" tabheight="20" tabskin="g_tab"><tab title="A"><imgbg pos="0,0,-0,-0" skin="g_tile" fill="1" cx="122" cy="28"/></tab><tab title="B"/></tabctrl>)"},
    {"radio", R"(<radio @ skin="g_box" skin_check="g_box_check" class="g_text" checked="1">%str511%</radio>)"},
    {"customradio", R"(<customradio @ skin="g_box" skin_check="g_box_check" class="g_text">%str510%</customradio>)"},
    {"listwnd", R"(<listwnd id="705" @/>)"},
    {"scrolldlg",
     R"(<scrolldlg @ height="96"><text pos="0,0,-0,h16" class="g_text">%str503%</text><text pos="0,16,-0,h16" class="g_text">%str504%</text><text pos="0,32,-0,h16" class="g_text">%str505%</text><text pos="0,48,-0,h16" class="g_text">%str506%</text><text pos="0,64,-0,h16" class="g_text">%str507%</text><text pos="0,80,-0,h16" class="g_text">%str508%</text></scrolldlg>)"},
    {"listitem", R"(<listwnd id="707" @/>)"},
    {"rundrect", R"(<rundrect @ class="g_round" crbg="3ba0f2" rndwidht="12" rndheight="12"/>)"},
    {"rundrectpath", R"(<rundrectpath @ crline="3ba0f2" rndwidht="12" rndheight="12"/>)"},
    {"expendimg", R"(<expendimg @ skin="g_panel" margin_left="10" margin_right="10" skinalpha="255"/>)"},
    {"realwndex", R"(<realwndex id="706" @/>)"},
    {"shadowtext", R"(<shadowtext @ class="g_text" crshaow="3ba0f2" normalshadow="1">%str513%</shadowtext>)"},
    {"richtextex", R"(<richtextex @ class="g_rich" linkclass="g_link">rich <a id="2">link</a> text</richtextex>)"},
    {"imgex2", R"(<imgex2 @ skin="g_ball"/>)"},
    {"hrex", R"(<hrex pos="10,48,130,48" class="g_line" size="3"/>)"},
    {"listscrollbar", R"(<listwnd id="708" @/>)"},
    {"scrollbar",
     R"(<dlg pos="60,24,w8,h48"><scrollbar id="709" pos="0,0,-0,-0" color_bar="ff3ba0f2" barwidth="6"/></dlg>)"},
    {"dlgbtnEx2",
     R"(<dlgbtnEx2 @ class="g_accent"><text pos="0,0,-0,-0" class="g_text" crtext="ffffff" align="center">%str514%</text></dlgbtnEx2>)"},
    {"lineviewex", R"(<lineviewex pos="10,47,-10,h2" linecolor="3ba0f2"/>)"},
    {"richtext2", R"(<richtext2 @><text class="g_text">C盘瘦身 </text><text class="g_link">录屏</text></richtext2>)"},
    {"pagitem", R"(<pagitem @ pagfile="gallery"/>)"},
    {"animate", R"(<animate @><img pos="0,0" skin="g_ball"/></animate>)"},
    {"ownereventdlg",
     R"(<ownereventdlg @ class="g_track"><text pos="6,0,-0,-0" class="g_text">%str517%</text></ownereventdlg>)"},
    {"sliderviewex",
     R"(<sliderviewex @ current_value="40"><dlg id="3" pos="10,20,110,26" class="g_track"/><dlg id="4" pos="10,20,110,26" class="g_accent"/><dlg id="5" pos="0,13,w12,h20" class="g_amber"/><dlg id="1" pos="0,18,w8,h10" class="g_track"/><dlg id="2" pos="112,18,w8,h10" class="g_track"/></sliderviewex>)"},
    {"composeprogress",
     R"(<composeprogress @ max_value="100" value="70"><dlg id="1" pos="0,20,-0,h8" class="g_track"/><dlg id="2" pos="0,20,-0,h8" class="g_accent"/><dlg id="3" pos="0,16,w4,h16" class="g_amber"/></composeprogress>)"},
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string Pos(int x, int y, int width, int height) {
    return "pos=\"" + std::to_string(x) + "," + std::to_string(y) + ",w" + std::to_string(width) + ",h" +
           std::to_string(height) + "\"";
}

std::string Layout(int width, int height, const std::string& ballPath) {
    std::string body = R"(<dlg pos="0,0,-0,-0" class="g_sheet"/>)";
    body += "<text " + Pos(16, 8, width - 32, 24) + " class=\"g_title\">" + std::to_string(std::size(kCells)) +
            " controls</text>";
    int index = 0;
    for (const Cell& cell : kCells) {
        const int x = 8 + (index % kColumns) * kCellWidth;
        const int y = kTop + (index / kColumns) * kCellHeight;
        ++index;
        body += "<dlg " + Pos(x, y, kCellWidth - 8, kCellHeight - 8) + " class=\"g_cell\">";
        body += "<text " + Pos(8, 4, kCellWidth - 24, 16) + " class=\"g_label\">" + cell.tag + "</text>";
        std::string element = Replace(cell.element, "@", "pos=\"10,24,-10,-6\"");
        body += Replace(Replace(element, "#", "pos=\"10,28,w40,h40\""), "$ball", ballPath);
        body += "</dlg>";
    }
    return "<layer width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\" appwin=\"0\" noborder=\"1\" nomove=\"1\" resize=\"0\" layered=\"0\"><body width=\"full\" "
           "height=\"full\">" +
           body + "</body></layer>";
}

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH]{};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L'\\'));
}

bool LoadTables(const std::wstring& folder) {
    LmResManager& loader = LmResManager::Instance();
    loader.ClearFolders();
    loader.AddFolder(folder);
    loader.SetFoldersFirst(true);
    LmStylePool::Instance().Reload();
    LmResBuffer strings;
    if (!loader.LoadResource(60002, strings, L"xml", FALSE) || !LmString::Instance().LoadFromXml(strings.c_str()))
        return false;
    return LmSkinTable::Instance().LoadSkinsFromText(kSkins) && LmStylePool::Instance().LoadStylesFromText(kStyles);
}

// The back bitmap is bottom-up with premultiplied alpha; GDI+ reads it as such and writes straight alpha.
bool SavePng(const CLmBitmap& source, const std::wstring& path) {
    CLSID png{};
    if (!source.Bits() || !rz::FindPngEncoder(png)) return false;
    ::GdiFlush();
    const int stride = source.Width() * 4;
    auto* last = reinterpret_cast<BYTE*>(source.Bits()) + size_t(source.Height() - 1) * stride;
    Gdiplus::Bitmap view(source.Width(), source.Height(), -stride, PixelFormat32bppPARGB, last);
    Gdiplus::Bitmap copy(source.Width(), source.Height(), PixelFormat32bppARGB);
    {
        Gdiplus::Graphics graphics(&copy);
        graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        graphics.DrawImage(&view, 0, 0, source.Width(), source.Height());
    }
    return copy.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        HDC dc = ::BeginPaint(window, &paint);
        RECT client{};
        ::GetClientRect(window, &client);
        rz::UniqueBrush brush(::CreateSolidBrush(RGB(0x3B, 0xA0, 0xF2)));
        ::FillRect(dc, &client, brush.get());
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, RGB(255, 255, 255));
        wchar_t text[64]{};
        ::GetWindowTextW(window, text, 64);
        ::DrawTextW(dc, text, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ::EndPaint(window, &paint);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

HWND PlainWindow(HWND parent, DWORD style, const wchar_t* text, int id) {
    static const ATOM atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &PlainProc;
        wc.lpszClassName = L"LmGalleryPlain";
        return ::RegisterClassExW(&wc);
    }();
    (void)atom;
    return ::CreateWindowExW((style & WS_CHILD) ? 0 : WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"LmGalleryPlain", text,
                             style, 0, 0, 40, 20, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                             nullptr);
}

void PumpPending() {
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

// Keeps the window on screen for a while, serving its messages.
void Pump(DWORD milliseconds) {
    const ULONGLONG end = ::GetTickCount64() + milliseconds;
    for (;;) {
        MSG message{};
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        const ULONGLONG now = ::GetTickCount64();
        if (now >= end) return;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(end - now), QS_ALLINPUT);
    }
}

// Rows of the list with that id, each one text of the string table.
void AddRows(CLmDialogViewEx& view, uint32_t id, std::initializer_list<int> strings) {
    auto* list = dynamic_cast<CLmListWnd*>(view.FindChildByCmdID(id));
    if (!list) return;
    for (int string : strings) {
        TiXmlDocument row;
        const std::string xml = "<listitem height=\"16\"><text pos=\"0,0,-0,-0\" class=\"g_text\">%str" +
                                std::to_string(string) + "%</text></listitem>";
        row.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
        list->AddItem(row.RootElement());
    }
    list->Relayout(false);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fputs("usage: lmui_gallery OUTPUT.png [SECONDS]\n", stderr);
        return 2;
    }
    const std::wstring output = argv[1];
    const int seconds = argc > 2 ? _wtoi(argv[2]) : 0;
    const std::wstring folder = ProgramFolder() + L"\\gallery";
    (void)LmPngPool::Instance();
    if (!LoadTables(folder)) {
        std::fputs("lmui_gallery: the tables in the gallery folder do not load\n", stderr);
        return 1;
    }
    const int rows = int((std::size(kCells) + kColumns - 1) / kColumns);
    const int width = 8 + kColumns * kCellWidth;
    const int height = kTop + rows * kCellHeight;
    const std::string layout = Layout(width, height, rz::WideToUtf8(folder + L"\\9005.png"));

    CLmDialogViewEx view;
    if (!view.LoadLayer(layout.c_str()) || !view.CreateViewWnd(nullptr)) {
        std::fputs("lmui_gallery: the layout does not load\n", stderr);
        return 1;
    }
    HWND window = view.Hwnd();

    // What the program hands to the controls that take it from code: children, a picture, an icon,
    // list rows and a hosted top-level window.
    PlainWindow(window, WS_CHILD | WS_VISIBLE, L"child", 701);
    PlainWindow(window, WS_CHILD | WS_VISIBLE, L"child", 702);
    Gdiplus::Image picture((folder + L"\\9005.png").c_str());
    if (auto* memory = dynamic_cast<CLmMemoryImage*>(view.FindChildByCmdID(703))) memory->SetImage(&picture);
    HICON icon = ::LoadIconW(nullptr, IDI_INFORMATION);
    view.SetChildAttribute(704, "handle", std::to_string(reinterpret_cast<uintptr_t>(icon)).c_str());
    AddRows(view, 705, {500, 501, 503});
    AddRows(view, 707, {506});
    // A list scroll bar lives in a list's own coordinates: it is shown as the bar of a long list.
    AddRows(view, 708, {510, 511, 512, 513, 514, 515});
    if (auto* bar = dynamic_cast<LmScrollBarCore*>(view.FindChildByCmdID(709))) {
        bar->SetRange(48, 144);
        bar->SetPos(32);
    }

    // A product window makes its children before the layout places them; here they come after
    // it, so they are put where their controls lie.
    for (const int id : {701, 702}) {
        if (CLmWindow* control = view.FindChildByCmdID(id)) {
            const RECT& place = control->GetRect();
            ::SetWindowPos(::GetDlgItem(window, id), nullptr, place.left, place.top, place.right - place.left,
                           place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }

    HWND hosted = PlainWindow(window, WS_POPUP, L"hosted", 0);
    if (auto* real = dynamic_cast<CLmRealWndEx*>(view.FindChildByCmdID(706))) real->SetHostedWindow(hosted);

    ::SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The hosted window lies over the host, which stays above every other window.
    ::SetWindowPos(hosted, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpPending();

    const bool saved = SavePng(view.BackBitmap(), output);
    std::printf("%dx%d %s\n", view.BackBitmap().Width(), view.BackBitmap().Height(), saved ? "saved" : "not saved");
    if (seconds > 0) Pump(DWORD(seconds) * 1000);
    ::DestroyWindow(hosted);
    view.DestroyViewWnd();
    return saved ? 0 : 1;
}
