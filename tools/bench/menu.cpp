// Times the ball's right-click menu from the right click to the painted menu: creating its window
// and sub-menus, filling its rows, placing it at the cursor and pushing its first frame. The first
// opening also fills the library's pools and is shown apart.
//   bench_menu [OPENINGS]     prints the figures as one line: first, median and worst in ms;
//                              exit code 1 when a later opening is slower than the limit
#include "glidepad/menu/k_main_wnd_menu.h"
#include "lmui/lm_res_manager.h"
#include "lmui/lm_resource_ids.h"
#include "lmui/lm_skin_table.h"
#include "lmui/lm_string.h"
#include "lmui/lm_style_pool.h"
#include "scripthost/xr_engine_api.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr double kLimitMs = 60;

double Now() {
    static const double frequency = [] {
        LARGE_INTEGER f{};
        ::QueryPerformanceFrequency(&f);
        return double(f.QuadPart);
    }();
    LARGE_INTEGER t{};
    ::QueryPerformanceCounter(&t);
    return double(t.QuadPart) * 1000.0 / frequency;
}

// Serves the thread's windows until `done` holds or 10 s have passed.
template <typename Done>
void Serve(Done done) {
    const ULONGLONG end = ::GetTickCount64() + 10000;
    while (!done() && ::GetTickCount64() < end) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            rz::KXrEngineApi::Instance().XrFireSharedTimer();
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

// The tables from the program's own resources, as the module's UI thread loads them.
bool LoadTables() {
    LmResManager& loader = LmResManager::Instance();
    if (!LmSkinTable::Instance().Reload() || !LmStylePool::Instance().Reload()) return false;
    std::vector<LmResBuffer> strings;
    if (!loader.LoadXmlAll(lm::kStringsXml, strings)) return false;
    for (const LmResBuffer& copy : strings) LmString::Instance().LoadFromXml(copy.c_str());
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int openings = std::max(2, argc > 1 ? _wtoi(argv[1]) : 30);
    if (!rz::LoadXrEngine() || !LoadTables()) {
        std::fprintf(stderr, "bench_menu: the engine or the menu's tables are missing\n");
        return 2;
    }
    rz::KXrEngineApi::Instance().XrInitThread();
    KMainWndMenu menu;
    std::vector<double> times;
    for (int i = 0; i < openings; ++i) {
        ::SetCursorPos(400 + i % 5, 500);
        const double start = Now();
        if (!menu.CreateMenuWnd(nullptr)) {
            std::fprintf(stderr, "bench_menu: no menu window\n");
            return 2;
        }
        menu.ShowMenu(nullptr);
        times.push_back(Now() - start);
        Serve([&] { return menu.OpacityMenu().IsPageReady() && menu.CloseOptionsMenu().IsPageReady(); });
        menu.CloseMenu();
        // What the closing posted is handled before the next right click.
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    }
    std::vector<double> later(times.begin() + 1, times.end());
    std::sort(later.begin(), later.end());
    const double median = later[later.size() / 2], worst = later.back();
    std::printf("%.1f %.1f %.1f\n", times.front(), median, worst);
    return worst <= kLimitMs ? 0 : 1;
}
