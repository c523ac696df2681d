// What olympic mode asks of the ball; the ball runs each request on its window thread while the
// mode's worker waits, and answers 1 when the skin was switched.
#pragma once

class KOlympicModeObserver {
public:
    // Switch to the event skin.
    virtual int OnStart() = 0;
    // Go back to the skin before the event skin unless the user changed the skin by hand.
    virtual int OnRevertChecked() = 0;
    // Go back to the skin before the event skin while the event skin is current.
    virtual int OnRevert() = 0;

protected:
    ~KOlympicModeObserver() = default;
};
