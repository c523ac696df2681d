// What the automatic skin-change tip reads of the skins. The skin manager and the automatic skin
// changer belong to the ball's side, which hands the tip this view of them while the ball runs;
// every operation is called on the tip manager's thread.
#pragma once

#include <string>

class IAutoSkinTipSource {
public:
    // The skin the automatic skin changer offers; "" when none.
    virtual std::wstring AutoChangeSkin() = 0;
    // Whether the skin manager lists that skin among its season skins.
    virtual bool IsAutoChangeSkinKnown() = 0;
    // Whether the tip plays the ball's animation.
    virtual int BallAnimFlag() = 0;
    // What the tip records as shown for this offer.
    virtual std::wstring TipMarker() = 0;
    // A configuration value, and a stream, of the offered skin's package; "" and false when missing.
    virtual std::wstring AutoSkinConfig(const std::wstring& section, const std::wstring& key) = 0;
    virtual bool ReadAutoSkinStream(const std::wstring& path, std::string& bytes) = 0;
    // The current skin, its configuration and its streams.
    virtual void CurrentSkin(std::wstring& id, int& single) = 0;
    virtual std::wstring CurrentSkinConfig(const std::wstring& section, const std::wstring& key) = 0;
    virtual bool ReadCurrentSkinStream(const std::wstring& path, std::string& bytes) = 0;
    virtual bool IsSkinPresent(const std::wstring& name) = 0;
    virtual std::wstring PreviousSkin() = 0;

protected:
    ~IAutoSkinTipSource() = default;
};

// The ball's view, or null while no ball runs.
void SetAutoSkinTipSource(IAutoSkinTipSource* source);
[[nodiscard]] IAutoSkinTipSource* AutoSkinTipSource();
