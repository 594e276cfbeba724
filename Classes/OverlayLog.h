#pragma once
// Prints the social overlay's screens as the player meets them, for players
// of scripted runs and their tests: "skate: overlay N" each time the state
// of the overlay's top screen changes (looked at after each view frame),
// and again for the first screen of an overlay opened anew.

class ISocialOverlay;

class OverlayLog
{
public:
    // After each view frame, with the open overlay or null.
    void frameDone(const ISocialOverlay* overlay);

private:
    // The state last printed; NONE while no screen is shown.
    static constexpr int NONE = -1;
    int m_state = NONE;
};
