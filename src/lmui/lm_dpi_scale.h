// The display scale, as the suite's skin-manager library reports it; 1.0 without that library.
#pragma once

#include "common/win.h"
#include "suite/welkery.h"

#include <atomic>
#include <string>
#include <vector>

class LmDpiScale {
public:
    static LmDpiScale& Instance();

    [[nodiscard]] float GetScale();
    [[nodiscard]] const std::vector<double>& GetScaleList();
    // Lengths of DPI-aware controls; unchanged without the library.
    [[nodiscard]] int ScaleLength(int length);
    // Scaling is on whenever the library's interface exists.
    [[nodiscard]] bool IsScalingOn();

    // Loads "Welkery.dll" from `folder` once; an empty folder counts as a missing library, so that
    // nothing of that name is taken from the current folder or the Path. The getters load it from
    // the skin manager's folder when nobody did.
    void Load(const std::wstring& folder);

    // Parses a "|"-separated list of scales.
    [[nodiscard]] static std::vector<double> ParseScaleList(const std::wstring& text);

private:
    LmDpiScale() = default;
    void EnsureLoaded();

    std::atomic<int> m_loaded{0};
    std::vector<double> m_scales;
    bool m_scalesRead = false;
    HMODULE m_library = nullptr;
    suite::ISkinScale* m_scale = nullptr;
};
