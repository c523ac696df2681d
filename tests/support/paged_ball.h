// The product's ball with a test's own page served in place of its page, so that a test sees what
// the ball tells its page and makes the page answer as it needs.
#pragma once

#include "glidepad/small_glide_pad.h"

#include <string_view>

namespace rz::test {

class PagedBall : public KSmallGlidePad {
public:
    // `page` is the SVG text; it must outlive the ball.
    explicit PagedBall(std::string_view page, KWeatherMgrEx* weather = nullptr)
        : KSmallGlidePad(weather, nullptr), m_page(page) {}

    int OnLoadRes(XrPage* page, const wchar_t* url, IXrResSink* sink) override {
        if (std::wstring_view(url) != L"res:///smallfloatwndmain2_60.svg") return KXrWin::OnLoadRes(page, url, sink);
        sink->Write(m_page.data(), m_page.size());
        return 0;
    }

private:
    std::string_view m_page;
};

}  // namespace rz::test
