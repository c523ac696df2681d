// A Windows icon from the module's own resources or, with "oem", one of the system's ("icon").
#pragma once

#include "common/handle.h"
#include "lmui/lm_window.h"

class CLmIconWnd : public CLmWindow {
public:
    const char* GetObjectClass() const override { return "icon"; }
    BOOL Load(const TiXmlElement* element) override;
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    [[nodiscard]] HICON Icon() const { return m_owned ? m_owned.get() : m_shared; }

private:
    void ReloadIcon();

    // A module icon is ours to destroy; a system icon is shared and never destroyed.
    rz::UniqueIcon m_owned;
    HICON m_shared = nullptr;
    int m_iconId = -1;
    int m_loadedId = -1;
    int m_size = 16;
    int m_oem = 0;
};
