#pragma once
// Prints what the skater does, for players of scripted runs and for tests
// that drive the game as a player: "skate: trick NAME POINTS" as it does a
// trick (the name the HUD shows, in the current language; a timed trick's
// points are a second's), "skate: landed" as it banks a combo and
// "skate: bail" as it falls. It hears the game's event bus, and attaches
// again after each frame, since leaving a game clears the bus. One at a
// time, while it lives.

#include "EventManager/IEventReceiver.h"

class TrickLog : public IEventReceiver
{
public:
    TrickLog() = default;
    ~TrickLog() override;
    TrickLog(const TrickLog&) = delete;
    TrickLog& operator=(const TrickLog&) = delete;

    // After each view frame.
    void frameDone();

    void onEvent(const IEvent* event, const EventManager* bus) override;
};
