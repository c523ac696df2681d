#include "glidepad/speed_up_result_tip_rules.h"

#include "common/ball_clients.h"
#include "common/cmd_line_parser.h"
#include "common/safe_path.h"
#include "common/telvo/report_values.h"
#include "common/text_util.h"

#include <cerrno>
#include <cstdint>
#include <cwchar>

namespace rz {

namespace {

constexpr size_t kShownCharacters = 16;
constexpr int kShareTypeDefault = 4;
constexpr int kShareTypeLast = 5;
constexpr int kShareSourceAbsent = -1;
constexpr int kShareSourceNoValue = 10;
constexpr int kReportVersion = 7;
constexpr int kPageType = 1;
constexpr int kOptimisePageType = 10;

// The leading number of `text`, as the product reads a number from a command: 0 for none.
int LeadingNumber(const std::wstring& text) {
    wchar_t* end = nullptr;
    const long long value = std::wcstoll(text.c_str(), &end, 10);
    return value < INT32_MIN || value > INT32_MAX ? 0 : static_cast<int>(value);
}

ResultTipAction ReadShare(const CCmdLineParser& parser, const std::wstring& value, const std::wstring& moduleFolder,
                          const std::wstring& defaultLink) {
    ResultTipAction action;
    std::wstring image;
    if (parser.GetValueTo(L"img", image) && !image.empty()) {
        // The share tool would hand any file it is given to the network.
        auto confined = ConfinePath(JoinPath(moduleFolder, L"data"), image);
        if (!confined) return action;
        action.image = std::move(*confined);
    }
    action.kind = ResultTipAction::Kind::Share;
    const auto type = WholeNumber(value);
    action.shareType = type && *type >= 0 && *type <= kShareTypeLast ? *type : kShareTypeDefault;
    action.text = PickShareContent([&parser](const std::wstring& key) { return parser.GetValue(key); });
    if (!parser.GetValueTo(L"linkurl", action.linkText)) action.linkText = defaultLink;
    parser.GetValueTo(L"qqfriendurl", action.linkAddress);
    std::wstring product;
    if (parser.GetValueTo(L"product", product)) action.product = LeadingNumber(product);
    std::wstring source;
    if (!parser.GetValueTo(L"source", source))
        action.source = kShareSourceAbsent;
    else
        action.source = source.empty() ? kShareSourceNoValue : LeadingNumber(source);
    return action;
}

}  // namespace

std::wstring ResultTipText(const std::wstring& text) {
    if (text.size() <= kShownCharacters) return text;
    return text.substr(0, kShownCharacters) + L"...";
}

ResultTipPlace PlaceResultTip(const std::optional<RECT>& ball, const std::optional<RECT>& workArea, int width,
                              int height) {
    ResultTipPlace place;
    if (!ball || !workArea) {
        place.at = {-kResultTipOverlap, -height / 2};
        return place;
    }
    place.right = ball->right + width <= workArea->right;
    place.at.x = place.right ? ball->right - kResultTipOverlap : ball->left - kResultTipWidth + kResultTipOverlap;
    place.at.y = ball->top + ((ball->bottom - ball->top) - height) / 2;
    return place;
}

float ResultTipOpacity(int mode) {
    switch (mode) {
        case 2:
            return 0.75f;
        case 3:
            return 0.55f;
        case 4:
            return 0.35f;
        case 5:
            return 0.15f;
        default:
            return 1.0f;
    }
}

ResultTipAction ReadResultTipCommand(const std::wstring& command, const std::wstring& moduleFolder,
                                     const std::wstring& defaultLink) {
    using Kind = ResultTipAction::Kind;
    ResultTipAction action;
    CCmdLineParser parser;
    if (!parser.Parse(command.c_str())) return action;
    std::wstring value;
    if (parser.HasKey(L"deepopt")) {
        action.kind = Kind::DeepOpt;
    } else if (parser.GetValueTo(L"url", value)) {
        action.kind = Kind::Url;
        action.target = value;
    } else if (parser.GetValueTo(L"velmexe", value)) {
        // Opened by the shell: a path that leaves the module's folder could start any program.
        if (value.empty() || !ConfinePath(moduleFolder, value)) return action;
        action.kind = Kind::ModuleFile;
        action.target = value;
        parser.GetValueTo(L"param", action.parameters);
    } else if (parser.GetValueTo(L"weatherband", value)) {
        action.kind = Kind::WeatherBand;
        action.number = LeadingNumber(value);
    } else if (parser.GetValueTo(L"share", value)) {
        return ReadShare(parser, value, moduleFolder, defaultLink);
    } else if (parser.GetValueTo(L"cancelintercept", value)) {
        action.kind = Kind::CancelIntercept;
        action.target = value;
    } else if (parser.GetValueTo(L"cancelautoclean", value)) {
        action.kind = Kind::CancelAutoClean;
        action.number = LeadingNumber(value);
    }
    return action;
}

int ResultTipClickKind(const std::wstring& what) {
    if (what == L"btn") return 1;
    if (what == L"link") return 2;
    if (what == L"icon") return 3;
    return 0;
}

int ResultTipNewsClickKind(const std::wstring& what) {
    if (what == L"btn") return 2;
    if (what == L"link") return 1;
    return 0;
}

std::wstring ResultTipReportValues(const ResultTipReport& report) {
    const bool optimisePage = report.pageName == L"kacmeopt";
    return KReportValues()
        .Add(L"pagetype", optimisePage ? kOptimisePageType : kPageType)
        .Add(L"click", report.click)
        .Add(L"name", report.pageName + std::to_wstring(report.type))
        .Add(L"hover", report.hover)
        .Add(L"memory", report.memoryLoad)
        .Add(L"clicktimes", report.clickTimes)
        .Add(L"ver", kReportVersion)
        .Add(L"newscontent", L"")
        .Add(L"pagetypetest", report.testPageType)
        .Add(L"skin_id", report.skinId)
        .Text();
}

}  // namespace rz
