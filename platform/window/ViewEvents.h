#pragma once
// What the platform's hosts deliver to the application: the life cycle,
// touches on the view, device rotation, tilt, keys and typed text.

#include "platform/window/Touch.h"

namespace platform {

class ViewEvents
{
public:
    virtual ~ViewEvents() = default;

    virtual void applicationWillResignActive() = 0;
    virtual void applicationDidBecomeActive() = 0;
    virtual void applicationWillTerminate() = 0;
    virtual void deviceDidRotate() = 0;

    // All touches of one event share the phase.
    virtual void touches(TouchPhase phase, const Touch* touches, int count) = 0;
    // A tilt reading in units of gravity, in the platform's axes.
    virtual void accelerometerDidAccelerate(double x, double y, double z) = 0;
    // A key with its character (0 when none) and the platform's key code.
    virtual void key(unsigned character, unsigned code, bool pressed, bool shift, bool control) = 0;
    // Typed text, for the text field being edited.
    virtual void textInput(const char* utf8) = 0;
};

} // namespace platform
