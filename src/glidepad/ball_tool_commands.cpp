#include "glidepad/ball_tool_commands.h"

#include "common/ball_clients.h"
#include "common/cmd_line_parser.h"
#include "common/product_call/product_call_mgr.h"
#include "common/safe_path.h"
#include "common/text.h"
#include "common/text_util.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <iterator>

namespace rz {
namespace {

constexpr ULONG_PTR kCommandLineData = 1;
constexpr DWORD kLeastCommandBytes = 3;
constexpr int kShareTypeDefault = 4;
constexpr int kShareTypeLast = 5;
constexpr int kShareSourceNoValue = 10;
constexpr int kShareSourceAbsent = -1;

}  // namespace

ProductLaunch DesktopToolLaunch(const wchar_t* parameters) {
    return {L"Product_KVornPell", 1, parameters ? parameters : L"", L"Tessamor.exe"};
}

ProductLaunch WeatherPanelLaunch(const wchar_t* parameters) {
    return {L"Product_Merrowin", 1, parameters ? parameters : L"", L"Sepolin.exe"};
}

ProductLaunch ScreenCaptureLaunch() { return {L"Product_Quenlow", 1, L"glidepadmenu", L"Quenlow.exe"}; }

OrganiserLaunch DecideOrganiserLaunch(int osKind, bool entryOn, bool suppressed, bool shellAdmin, bool tryNoInRange,
                                      bool starterExists) {
    // XP, 7, 8, 8.1, 10 and 11 workstations.
    constexpr int kOrganiserOsKinds[] = {6, 8, 10, 11, 12, 13};
    if (std::find(std::begin(kOrganiserOsKinds), std::end(kOrganiserOsKinds), osKind) == std::end(kOrganiserOsKinds))
        return OrganiserLaunch::None;
    if (!entryOn || suppressed || !shellAdmin) return OrganiserLaunch::None;
    return tryNoInRange || starterExists ? OrganiserLaunch::Start : OrganiserLaunch::ShowError;
}

ProductLaunch OrganiserErrorLaunch() { return {L"Product_Pimvale", 0, L"/showlaucherrordlg /src:19", nullptr}; }

int CallProductLaunch(KProductCallMgr* manager, const ProductLaunch& launch) {
    if (!manager) return -1;
    return manager->CallProduct(launch.productKey, nullptr, launch.mode, launch.parameters.c_str(), launch.exeOverride);
}

std::optional<std::wstring> ReadCopyDataCommand(ULONG_PTR kind, DWORD bytes, const void* data) {
    if (kind != kCommandLineData || !data || bytes < kLeastCommandBytes) return std::nullopt;
    std::wstring text(bytes / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), data, text.size() * sizeof(wchar_t));
    text.resize(std::wcslen(text.c_str()));
    return text;
}

CopyDataFunction CopyDataFunctionOf(const std::wstring& commandLine, std::wstring& name) {
    CCmdLineParser parser;
    parser.Parse(commandLine.c_str());
    if (!parser.GetValueTo(L"glidepad_func", name)) return CopyDataFunction::None;
    const std::wstring lower = LowerCase(name);
    if (lower == L"isnetskin") return CopyDataFunction::IsNetSkin;
    if (lower == L"notifymainwinclose") return CopyDataFunction::PanelClosed;
    if (lower == L"restorewidthanim") return CopyDataFunction::RestoreWidth;
    return CopyDataFunction::Other;
}

std::optional<std::wstring> WeatherPanelParameters(std::wstring_view cmd, int from) {
    if (cmd.find(L'"') != std::wstring_view::npos) return std::nullopt;
    std::wstring value(cmd);
    if (value.find_first_of(L" \t") != std::wstring::npos) value = L"\"" + value + L"\"";
    return L"/weatherpanel:" + value + L" /src:" + std::to_wstring(from);
}

PendantLink ReadPendantLink(const wchar_t* text, const std::wstring& hostFolder, const std::wstring& defaultLink) {
    PendantLink link;
    CCmdLineParser parser;
    if (!parser.Parse(text)) return link;
    std::wstring value;
    if (parser.GetValueTo(L"url", value)) {
        link.kind = PendantLink::Kind::Url;
        link.target = value;
        return link;
    }
    if (parser.GetValueTo(L"velmexe", value)) {
        if (!ConfinePath(hostFolder, value)) return link;
        link.kind = PendantLink::Kind::ModuleFile;
        link.target = value;
        parser.GetValueTo(L"param", link.parameters);
        return link;
    }
    if (!parser.GetValueTo(L"share", value)) return link;
    const auto type = WholeNumber(value);
    link.type = type && *type >= 0 && *type <= kShareTypeLast ? *type : kShareTypeDefault;
    std::wstring image;
    if (parser.GetValueTo(L"img", image)) {
        auto confined = ConfinePath(JoinPath(hostFolder, L"data"), image);
        if (!confined) return link;
        link.image = std::move(*confined);
    }
    link.kind = PendantLink::Kind::Share;
    link.text = PickShareContent([&parser](const std::wstring& key) { return parser.GetValue(key); });
    parser.GetValueTo(L"linkurl", link.linkText);
    if (!parser.GetValueTo(L"qqfriendurl", link.linkAddress)) link.linkAddress = defaultLink;
    std::wstring product;
    if (parser.GetValueTo(L"product", product) && !product.empty()) link.product = WholeNumber(product).value_or(0);
    std::wstring source;
    if (!parser.GetValueTo(L"source", source)) {
        link.source = kShareSourceAbsent;
    } else {
        link.source = source.empty() ? kShareSourceNoValue : WholeNumber(source).value_or(0);
    }
    return link;
}

DesktopToggle DecideDesktopToggle(WPARAM wParam, bool shown, bool topmost, int elapse, bool organiserRunning) {
    DesktopToggle toggle;
    if (!shown) return toggle;
    if (wParam == 1) {
        if (!topmost && elapse > 0 && organiserRunning) toggle.startTimerMs = static_cast<UINT>(elapse);
        toggle.raise = DesktopToggle::Raise::TopMost;
    } else if (wParam == 0) {
        toggle.killTimer = true;
        if (!topmost) toggle.raise = DesktopToggle::Raise::Bottom;
    }
    return toggle;
}

std::wstring OrganiserMutexName(uint32_t userHash) {
    return L"PIMVALE{A443BD22-A738-4f84-BD19-3650EC8E3E39}_" + std::to_wstring(userHash);
}

}  // namespace rz
