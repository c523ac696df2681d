// The display scale, as the suite's skin-manager library reports it; 1.0 without that library.
#pragma once

#include "common/win.h"

#include <atomic>
#include <string>
#include <vector>

// What the skin-manager library offers us: reached through its class object with three ids.
class ILmSkinScale {
public:
    virtual float GetScale() = 0;
    // The supported scales as numbers separated by "|"; answers the characters written.
    virtual int GetScaleList(wchar_t* buffer, int capacity) = 0;
    virtual int ScaleLength(int length) = 0;
    virtual ULONG Release() = 0;

protected:
    ~ILmSkinScale() = default;
};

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
    // nothing of that name is taken from the current folder or the Path.
    void Load(const std::wstring& folder);

    // Parses a "|"-separated list of scales.
    [[nodiscard]] static std::vector<double> ParseScaleList(const std::wstring& text);

private:
    LmDpiScale() = default;

    std::atomic<int> m_loaded{0};
    std::vector<double> m_scales;
    bool m_scalesRead = false;
    HMODULE m_library = nullptr;
    ILmSkinScale* m_scale = nullptr;
};
