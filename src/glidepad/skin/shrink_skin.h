// The shrunk-look manager's observer: told on the manager's thread, applied on the window's.
#pragma once

class IShrinkSkin {
public:
    virtual void OnShrinkSkinChanged(const wchar_t* name) = 0;
    virtual void ApplyShrinkSkinChange(const wchar_t* name) = 0;

protected:
    ~IShrinkSkin() = default;
};
