// One report of the pop channel about a pushed item: whether it was shown (or why not), or that
// it was clicked and where.
#pragma once

#include <cstdint>
#include <string>

struct VtReportItem {
    std::wstring sence;  // scene id, decimal
    std::wstring contentid;
    std::wstring ruleid;
    std::wstring clickpos;  // the click position, or on a show record the reason it was not shown
    std::wstring userdata;
    std::wstring userdata2;
    std::wstring userdata3;
    std::wstring userdata4;
    uint8_t clicked = 0;  // clicked, or on a show record shown
};
