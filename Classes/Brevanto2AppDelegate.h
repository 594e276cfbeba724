#pragma once
// The application's delegate: it starts the game view once the process has
// launched, and turns the platform's life cycle, rotation, tilt, keys and
// typed text into calls on the view and the application. The view glue
// finds the view through the one delegate of the process.

#include "platform/window/ViewEvents.h"

class EAGLView;
class LogoMovie;

namespace platform {
class Accelerometer;
}

class Brevanto2AppDelegate : public platform::ViewEvents
{
public:
    // Tilt reads every 0.05 s while switched on.
    static constexpr double ACCELEROMETER_INTERVAL = 0.05;

    // developerKeys: keys reach the game as engine key events.
    Brevanto2AppDelegate(EAGLView& view, LogoMovie& movie, platform::Accelerometer& accelerometer, bool developerKeys);
    ~Brevanto2AppDelegate() override;
    Brevanto2AppDelegate(const Brevanto2AppDelegate&) = delete;
    Brevanto2AppDelegate& operator=(const Brevanto2AppDelegate&) = delete;

    // The process's delegate, or null.
    static Brevanto2AppDelegate* shared() { return s_shared; }

    void applicationDidFinishLaunching();
    void applicationWillResignActive() override;
    void applicationDidBecomeActive() override;
    void applicationWillTerminate() override;
    void deviceDidRotate() override;
    void touches(platform::TouchPhase phase, const platform::Touch* touches, int count) override;
    void accelerometerDidAccelerate(double x, double y, double z) override;
    void key(unsigned character, unsigned code, bool pressed, bool shift, bool control) override;
    void textInput(const char* utf8) override;

    // An engine key event to the game, whatever the run (scripted keys).
    static void PostKey(unsigned character, unsigned code, bool pressed, bool shift, bool control);

    void EnableAccelerator(bool on);
    bool isAccelerationEnabled() const { return m_accelerationEnabled; }
    bool isTerminated() const { return m_terminated; }

    EAGLView& glView() { return m_view; }
    LogoMovie& movie() { return m_movie; }

private:
    bool editText(unsigned character, bool pressed);

    EAGLView& m_view;
    LogoMovie& m_movie;
    platform::Accelerometer& m_accelerometer;
    bool m_developerKeys;
    bool m_accelerationEnabled = false;
    bool m_terminated = false;

    static Brevanto2AppDelegate* s_shared;
};
