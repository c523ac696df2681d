// One parameter bag of the messaging library: made here and released on destruction, or borrowed
// from the library (a served method's or an event's bag) and left alone.
#pragma once

#include "suite/pellix.h"

#include <string>

// A new, empty bag; null when the library is missing. The caller releases it.
[[nodiscard]] pellix::IParamBag* CreatePellixParamBag();

class KPellixParams {
public:
    KPellixParams();
    explicit KPellixParams(pellix::IParamBag* borrowed);
    ~KPellixParams();
    KPellixParams(const KPellixParams&) = delete;
    KPellixParams& operator=(const KPellixParams&) = delete;

    [[nodiscard]] pellix::IParamBag* Bag() const { return m_bag; }
    [[nodiscard]] bool Owned() const { return m_owned; }
    // A text the wrapper's users keep beside the bag.
    [[nodiscard]] std::wstring& Text() { return m_text; }

    // The bag's values, or `fallback` without a bag or without that value.
    [[nodiscard]] int GetInt(const wchar_t* name, int fallback = 0) const;
    [[nodiscard]] std::wstring GetString(const wchar_t* name, const wchar_t* fallback = L"") const;

private:
    pellix::IParamBag* m_bag;
    bool m_owned;
    std::wstring m_text;
};
