/*
 * Turns the platform's life cycle, touch, tilt and keyboard events into calls on the game view and
 * the Application singleton. Launch starts the view's timer, losing and gaining the foreground
 * pause and resume the game, and termination unhooks everything once. Touches go to the view by
 * phase, and tilt readings go to the application's accelerometer while they are switched on. Keys
 * go first to a text control being edited and reach the engine as events only when no control took
 * them and the run has developer keys.
 */
#include "Brevanto2AppDelegate.h"

#include "Core/Application.h"
#include "EAGLView.h"
#include "EngineDevice.h"
#include "IO/Accelerometer/AccelerometerIPhone.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"
#include "LogoMovie.h"
#include "SEvent.h"
#include "VUV/VUV.h"
#include "platform/window/Accelerometer.h"
#include "platform/views/TextInput.h"
#include "video/IVideoDriver.h"

Brevanto2AppDelegate* Brevanto2AppDelegate::s_shared = nullptr;

namespace {

constexpr unsigned KEY_BACKSPACE = 8;
constexpr unsigned KEY_TAB = 9;
constexpr unsigned KEY_RETURN = 13;

// The catalogue hears of the life cycle instead of the touch screen being cleared.
void notifyCatalogueOrClearTouches(bool becomingActive)
{
    Application& app = Application::GetInstance();
    if (app.m_vuv) {
        if (becomingActive)
            app.m_vuv->ShowNotify();
        else
            app.m_vuv->HideNotify();
    } else if (app.m_touchScreen) {
        app.m_touchScreen->clear();
    }
}

} // namespace

Brevanto2AppDelegate::Brevanto2AppDelegate(EAGLView& view, LogoMovie& movie, platform::Accelerometer& accelerometer,
                                           bool developerKeys)
    : m_view(view), m_movie(movie), m_accelerometer(accelerometer), m_developerKeys(developerKeys)
{
    // The delegate built last becomes the shared one. The destructor clears the pointer only if it
    // still names itself, so destroying an older delegate leaves a newer one in place.
    s_shared = this;
    m_view.setLogoMovie(&m_movie);
}

Brevanto2AppDelegate::~Brevanto2AppDelegate()
{
    // The tilt callback captures this, so it has to be gone before the object is.
    m_accelerometer.setDelegate(nullptr);
    if (s_shared == this)
        s_shared = nullptr;
}

void Brevanto2AppDelegate::applicationDidFinishLaunching()
{
    // Tilt starts switched off, in step with m_accelerationEnabled, which begins false: a first
    // EnableAccelerator(false) returns without touching the sensor.
    m_accelerometer.setUpdateInterval(0.0);
    m_accelerometer.setDelegate(nullptr);
    // No timer runs yet, so this only stores the interval that startAnimation then builds the
    // timer with.
    m_view.setAnimationInterval(EAGLView::DEFAULT_INTERVAL);
    m_view.startAnimation();
    Application& app = Application::GetInstance();
    if (app.m_device && app.m_device->getVideoDriver())
        app.m_device->getVideoDriver()->setOrthoOrientation(engine::video::EOO_270);
    app.m_landscapeRight = false;
    app.LoadOrientationStyle();
}

void Brevanto2AppDelegate::applicationWillResignActive()
{
    // A running timer is rebuilt by this call, and startAnimation then chooses afresh between
    // catalogue frames and game frames.
    m_view.setAnimationInterval(EAGLView::DEFAULT_INTERVAL);
    notifyCatalogueOrClearTouches(false);
    Application::GetInstance().Pause();
    m_movie.applicationWillResignActive();
}

void Brevanto2AppDelegate::applicationDidBecomeActive()
{
    m_view.setAnimationInterval(EAGLView::DEFAULT_INTERVAL);
    notifyCatalogueOrClearTouches(true);
    Application::GetInstance().Resume();
    m_movie.applicationDidBecomeActive();
}

void Brevanto2AppDelegate::applicationWillTerminate()
{
    if (m_terminated)
        return;
    // Set before the teardown, so a second call returns at once and Quit runs at most once.
    m_terminated = true;
    // The timer goes first, so that no further frame is fired into an application that is
    // quitting.
    m_view.stopAnimation();
    EnableAccelerator(false);
    Application& app = Application::GetInstance();
    if (app.m_device)
        app.Quit();
    // The application was given plain pointers to the view and the run loop; they are withdrawn so
    // that it keeps none past the end.
    app.SetView(nullptr);
    app.SetRunLoop(nullptr);
}

void Brevanto2AppDelegate::deviceDidRotate()
{
    m_view.didRotate();
}

void Brevanto2AppDelegate::touches(platform::TouchPhase phase, const platform::Touch* touches, int count)
{
    switch (phase) {
    case platform::TouchPhase::Began:
        m_view.touchesBegan(touches, count);
        break;
    case platform::TouchPhase::Moved:
    // A resting finger counts as a move: the view stamps these touches with the Moved phase.
    case platform::TouchPhase::Stationary:
        m_view.touchesMoved(touches, count);
        break;
    case platform::TouchPhase::Ended:
        m_view.touchesEnded(touches, count);
        break;
    case platform::TouchPhase::Cancelled:
        m_view.touchesCancelled(touches, count);
        break;
    }
}

void Brevanto2AppDelegate::accelerometerDidAccelerate(double x, double y, double z)
{
    if (AccelerometerIPhone* tilt = Application::GetInstance().m_accelerometer)
        tilt->moved(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

void Brevanto2AppDelegate::EnableAccelerator(bool on)
{
    // Asking for the state already in force does nothing, so repeated calls neither reset the
    // interval nor replace the callback.
    if (on == m_accelerationEnabled)
        return;
    m_accelerationEnabled = on;
    m_accelerometer.setUpdateInterval(on ? ACCELEROMETER_INTERVAL : 0.0);
    if (on)
        m_accelerometer.setDelegate([this](double x, double y, double z) { accelerometerDidAccelerate(x, y, z); });
    else
        m_accelerometer.setDelegate(nullptr);
}

// Keys edit the text control being edited (a login field or the overlay's
// text entry); the tab key moves between the login fields. True when a
// control took the key.
bool Brevanto2AppDelegate::editText(unsigned character, bool pressed)
{
    LoginControls& login = m_view.login();
    platform::TextInput* input = platform::TextInput::firstResponder();
    // Tab is taken even when no field is being edited, as long as the user field shows, so it can
    // start the editing too. Its release does not match here and falls through to the check below.
    if (character == KEY_TAB && pressed && (login.firstResponder() || login.userField().isVisible())) {
        login.focusNextField();
        return true;
    }
    if (!input)
        return false;
    if (pressed && character == KEY_RETURN)
        input->returnKey();
    else if (pressed && character == KEY_BACKSPACE)
        input->deleteBackward();
    // While a control is edited every other key counts as taken too, releases included, so typing
    // never reaches the engine as key events. The characters themselves arrive through textInput.
    return true;
}

void Brevanto2AppDelegate::key(unsigned character, unsigned code, bool pressed, bool shift, bool control)
{
    // editText is asked first in every run, because the developer flag decides only about keys
    // that no control took.
    if (!editText(character, pressed) && m_developerKeys)
        PostKey(character, code, pressed, shift, control);
}

void Brevanto2AppDelegate::PostKey(unsigned character, unsigned code, bool pressed, bool shift, bool control)
{
    engine::EngineDevice* device = Application::GetInstance().m_device;
    if (!device)
        return;
    engine::SEvent event{};
    event.EventType = engine::EET_KEY_INPUT_EVENT;
    event.KeyInput.Char = static_cast<wchar_t>(character);
    event.KeyInput.Key = code;
    event.KeyInput.PressedDown = pressed;
    event.KeyInput.Shift = shift;
    event.KeyInput.Control = control;
    device->postEventFromUser(event);
}

void Brevanto2AppDelegate::textInput(const char* utf8)
{
    if (platform::TextInput* input = platform::TextInput::firstResponder())
        input->insertText(utf8);
}
