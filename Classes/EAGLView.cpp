/*
 * Runs the game's view: it owns the window of views, the framebuffer and the animation timer,
 * whose ticks draw the frames. A tick draws either the catalogue (drawVUV) or the game view
 * (drawView), which gives the screen to the social overlay, the logo movie or the game, in that
 * order. Touches enter through the touches* methods, are routed by the window and come back in
 * glViewTouch, which picks the receiver by the same application state. The context and framebuffer
 * are set up before the engine device, and drawing needs both.
 */
#include "EAGLView.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "CreateDevice.h"
#include "EAGLViewGlue.h"
#include "EngineDevice.h"
#include "Game/World/CCustomEngineFactory.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"
#include "LogoMovie.h"
#include "SEvent.h"
#include "VUV/VUV.h"
#include "glesext/GlCheck.h"
#include "gui/ICursorControl.h"
#include "io/IFileSystem.h"
#include "platform/log/Log.h"
#include "platform/window/DeviceInfo.h"
#include "platform/text/FixedTextMetrics.h"
#include "platform/text/FreeTypeTextMetrics.h"
#include "platform/window/GlExtensions.h"
#include "platform/window/GlesLayer.h"
#include "platform/runloop/RepeatingTimer.h"
#include "platform/runloop/RunLoop.h"
#include "platform/views/ViewLayerRenderer.h"
#include "video/IVideoDriver.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstdio>

// Indexed by the application's language, 0 to 5, and gives the number handed to the overlay's
// factory: language 1 becomes 3, while 0 and 5 both become 0.
const int EAGLView::LANGUAGE_ORVIX[6] = { 0, 3, 2, 5, 4, 0 };

namespace {

// Ortho orientations of the driver for the two landscape screens.
constexpr int ORTHO_LANDSCAPE_LEFT = 3;
constexpr int ORTHO_LANDSCAPE_RIGHT = 1;

// Null until the application has a device, so callers check the result.
engine::video::IVideoDriver* videoDriver()
{
    engine::EngineDevice* device = Application::GetInstance().m_device;
    return device ? device->getVideoDriver() : nullptr;
}

void clearTouchScreen()
{
    if (TouchScreenIPhone* screen = Application::GetInstance().m_touchScreen)
        screen->clear();
}

} // namespace

// The GL view takes its size from the window's frame, so m_window has to be constructed before
// m_glView. A game frame is Application::Update unless m_gameFrame is given something else.
EAGLView::EAGLView(platform::GlesLayer& layer, platform::RunLoop& loop, LinkRequests::Settings links)
    : m_layer(layer), m_loop(loop), m_glView(m_window.frame()), m_links(*this, loop, std::move(links)),
      m_gameFrame([] { Application::GetInstance().Update(); })
{
    m_window.makeKey();
    // Later subviews lie above earlier ones: the GL view goes in first so that the two login
    // fields cover it.
    m_window.addSubview(m_glView);
    m_window.addSubview(m_userFieldView);
    m_window.addSubview(m_passwordFieldView);
    // Called by GlView for every touch the window routes to the GL view
    // (Window::sendTouch, from the touches* entries below).
    m_glView.setTouchHandler([this](const platform::Touch& touch) { glViewTouch(touch); });
}

EAGLView::~EAGLView()
{
    // The timer's callback captures this, so it is dropped before anything it would draw with.
    stopAnimation();
    UninitYouTubeLogin();
    m_orvixInst.reset();
    // The installed text metrics point at m_viewFonts, which dies with this object, so they are
    // uninstalled first.
    if (m_viewFonts)
        platform::TextMetrics::install(nullptr);
    // Deleting GL objects needs their context to be current. If it cannot be made so, these calls
    // are left out.
    if (m_layer.makeCurrent()) {
        m_viewLayer.reset();
        destroyFramebuffer();
    }
}

// False means that the context could not be made current. An incomplete framebuffer does not fail
// the call: m_framebufferComplete stays false, and both draw methods then skip their frames.
bool EAGLView::initView()
{
    if (!m_layer.makeCurrent()) {
        Logs::errorf("the OpenGL ES context cannot be made current");
        return false;
    }
    m_animationInterval = DEFAULT_INTERVAL;
    createFramebuffer();
    return true;
}

bool EAGLView::initWithCoder()
{
    if (!initView())
        return false;
    // The device asks the factory in force for its scene manager: the world's.
    if (!CCustomEngineFactory::IsInForce())
        Logs::errorf("the world's engine factory is not in force");
    engine::SEngineCreationParameters params;
    params.DriverType = engine::video::EDT_OGLES1;
    params.WindowSize = engine::core::dimension2d<engine::s32>(WIDTH, HEIGHT);
    // The driver fetches the view's own extension functions.
    params.GLLoader = platform::GlExtensions::loader();
    engine::EngineDevice* device = engine::createDeviceEx(params);
    if (!device) {
        Logs::errorf("the OpenGL ES 1.1 driver could not start");
        return false;
    }
    // Relative paths in the engine's file system resolve against the bundle from here on, which
    // has to hold before InitIPhone starts the game.
    device->getFileSystem()->changeWorkingDirectoryTo(FileSystemIPhone::getBundlePath().c_str());
    Application& app = Application::GetInstance();
    // The application gets the view and the run loop ahead of InitIPhone, so that its start-up can
    // already reach them.
    app.SetView(this);
    app.SetRunLoop(&m_loop);
    return app.InitIPhone(device, 0.0f, 0.0f, static_cast<float>(WIDTH), static_cast<float>(HEIGHT));
}

bool EAGLView::createFramebuffer()
{
    const glesext::GlesExtensions& gl = platform::GlExtensions::get();
    // Cleared first, so that every early return below leaves drawing disabled.
    m_framebufferComplete = false;
    if (!gl.hasFramebufferObject()) {
        Logs::errorf("failed to make complete framebuffer object: no framebuffer objects");
        return false;
    }
    gl.genFramebuffers(1, &m_viewFramebuffer);
    gl.bindFramebuffer(GL_FRAMEBUFFER_OES, m_viewFramebuffer);
    // The colour storage settles the backing size, which the depth buffer and the viewport then
    // use, since attachments of an OES framebuffer must have equal sizes. Without it no depth
    // buffer is made, and the completeness check below has the last word.
    if (m_layer.attachColourStorage(m_backingWidth, m_backingHeight)) {
        gl.genRenderbuffers(1, &m_depthRenderbuffer);
        gl.bindRenderbuffer(GL_RENDERBUFFER_OES, m_depthRenderbuffer);
        gl.renderbufferStorage(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, m_backingWidth, m_backingHeight);
        gl.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                   m_depthRenderbuffer);
    }
    const GLenum status = gl.checkFramebufferStatus(GL_FRAMEBUFFER_OES);
    if (status != GL_FRAMEBUFFER_COMPLETE_OES) {
        platform::Log::system("failed to make complete framebuffer object %x", status);
        return false;
    }
    GL_CHECK(glViewport(0, 0, m_backingWidth, m_backingHeight));
    m_framebufferComplete = true;
    return true;
}

void EAGLView::destroyFramebuffer()
{
    const glesext::GlesExtensions& gl = platform::GlExtensions::get();
    if (!gl.hasFramebufferObject())
        return;
    if (m_viewFramebuffer)
        gl.deleteFramebuffers(1, &m_viewFramebuffer);
    m_layer.releaseColourStorage();
    if (m_depthRenderbuffer)
        gl.deleteRenderbuffers(1, &m_depthRenderbuffer);
    // The names go back to zero so that a repeated call deletes nothing twice and
    // createFramebuffer starts afresh.
    m_viewFramebuffer = m_depthRenderbuffer = 0;
    m_framebufferComplete = false;
}

void EAGLView::layoutSubviews()
{
    if (!m_layer.makeCurrent())
        return;
    // The storage is tied to the layer's size, so a new layout rebuilds the framebuffer. A frame
    // is drawn at once, instead of leaving the new storage empty until the next tick.
    destroyFramebuffer();
    createFramebuffer();
    if (Application::GetInstance().m_vuv)
        drawVUV();
    else
        drawView();
}

void EAGLView::startAnimation()
{
    // The choice of frame is fixed when the timer is made: the callback keeps its own copy.
    // Opening or closing the catalogue therefore takes effect on the timer only after a restart,
    // which setAnimationInterval brings about.
    m_timerDrawsVUV = Application::GetInstance().m_vuv != nullptr;
    const bool vuv = m_timerDrawsVUV;
    // Fired by RunLoop::fireTimers in the shell's loop, once an interval.
    m_animationTimer = std::make_unique<platform::RepeatingTimer>(m_loop, m_animationInterval, [this, vuv] {
        if (vuv)
            drawVUV();
        else
            drawView();
    });
}

void EAGLView::stopAnimation()
{
    m_animationTimer.reset();
}

void EAGLView::setAnimationInterval(double seconds)
{
    m_animationInterval = seconds;
    // The timer gets its interval when it is built, so a running one is replaced. With none
    // running, the value waits for startAnimation.
    if (m_animationTimer) {
        stopAnimation();
        startAnimation();
    }
}

void EAGLView::bindFramebuffer()
{
    GL_CHECK(platform::GlExtensions::get().bindFramebuffer(GL_FRAMEBUFFER_OES, m_viewFramebuffer));
}

platform::Presentation EAGLView::presentation() const
{
    // A portrait status bar wins over the landscape side held by the application.
    if (m_statusBar.isPortrait())
        return platform::Presentation::Portrait;
    return Application::GetInstance().m_landscapeRight ? platform::Presentation::LandscapeRight
                                                       : platform::Presentation::LandscapeLeft;
}

void EAGLView::present()
{
    m_layer.present(presentation());
}

bool EAGLView::isMoviePlaying() const
{
    return m_movie && m_movie->isMoviePlaying();
}

void EAGLView::drawView()
{
    ++m_frames;
    Application& app = Application::GetInstance();
    // The tests run in this order, so the device's run() is called on each tick that has a device,
    // even when the framebuffer or the context then prevents a frame.
    if (!app.m_device || !app.m_device->run() || !m_framebufferComplete || !makeFrameContextCurrent())
        return;
    bindFramebuffer();
    if (app.GetOrvixState()) {
        overlayFrame();
    } else {
        if (app.m_shareLinkPending) {
            // Cleared before the call, so one pending request leads to one call.
            app.m_shareLinkPending = false;
            buttonEventGet(0);
        }
        // Asked before the test below, so a movie that starts here takes the screen in this same
        // frame and the game is not updated under it.
        if (m_movie)
            m_movie->checkPlayMovie();
        if (isMoviePlaying()) {
            GL_CHECK(glClearColor(0.0f, 0.0f, 0.0f, 1.0f));
            GL_CHECK(glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
            m_movie->draw(presentation(), WIDTH, HEIGHT);
        } else {
            m_gameFrame();
            // Drawn after the game's frame, so that the fields lie on top of it.
            drawLoginFields();
        }
    }
    present();
}

void EAGLView::drawLoginFields()
{
    m_userFieldView.follow();
    m_passwordFieldView.follow();
    // With both fields hidden the view layer is left alone, so a run that never shows them or the
    // catalogue does not load its fonts.
    if (!m_userFieldView.isHidden() || !m_passwordFieldView.isHidden())
        drawViewLayer();
}

bool EAGLView::makeFrameContextCurrent()
{
    const bool current = m_layer.makeCurrent();
    // Reported once for each run of failing frames, not 60 times a second.
    if (!current && !m_contextLost)
        Logs::errorf("the OpenGL ES context cannot be made current; frames are skipped");
    m_contextLost = !current;
    return current;
}

void EAGLView::overlayFrame()
{
    Application& app = Application::GetInstance();
    // The first frame in the overlay state only opens the overlay; its updates begin with the next
    // one.
    if (!m_orvixInst) {
        openOverlay();
        return;
    }
    // Any result but zero ends the overlay.
    if (m_orvixInst->Update() != 0) {
        closeOverlay();
    } else if (app.m_orientationStyle == Application::ORIENTATION_AUTO) {
        // The overlay takes 1 for landscape right and 0 for left. When the device reports neither,
        // as when held upright, it keeps the side the application has.
        const int device = platform::DeviceInfo::orientation();
        if (device == platform::DeviceInfo::ORIENTATION_LANDSCAPE_RIGHT)
            m_orvixInst->SetOrientation(1);
        else if (device == platform::DeviceInfo::ORIENTATION_LANDSCAPE_LEFT)
            m_orvixInst->SetOrientation(0);
        else
            m_orvixInst->SetOrientation(app.m_landscapeRight ? 1 : 0);
    }
}

void EAGLView::openOverlay()
{
    Application& app = Application::GetInstance();
    // Keeps the table index in range: a language of 7 is treated as 5, which gives 0.
    const int language = std::clamp(app.m_language, 0, 5);
    m_orvixInst = m_overlayFactory ? m_overlayFactory(LANGUAGE_ORVIX[language]) : nullptr;
    if (!m_orvixInst) {
        Logs::warningf("the social overlay is not part of this build");
        // Leaving the overlay state hands the next frame back to the game; otherwise each frame
        // would try to open the overlay again.
        app.SetOrvixState(false);
        return;
    }
    // The overlay draws into the game's context until it closes.
    m_gameGlState.capture();
    // Has to follow the capture, or the state saved for the game would be the overlay's.
    OverlayGlState::prepareForOverlay();
    m_orvixInst->SetInviteToPlay(false);
    // A fixed orientation is passed on once, here: 3 becomes 0 and 1 becomes 1, and any other
    // value leaves the overlay as it is. The automatic style is handled in overlayFrame on each
    // update.
    if (app.m_orientationStyle != Application::ORIENTATION_AUTO) {
        const int ortho = orthoOrientation();
        if (ortho == ORTHO_LANDSCAPE_LEFT)
            m_orvixInst->SetOrientation(0);
        else if (ortho == ORTHO_LANDSCAPE_RIGHT)
            m_orvixInst->SetOrientation(1);
    }
}

void EAGLView::closeOverlay()
{
    Application& app = Application::GetInstance();
    app.SetOrvixState(false);
    // The overlay is destroyed before the game's GL state is restored, so whatever its teardown
    // changes in the context is put right afterwards.
    m_orvixInst.reset();
    m_gameGlState.restore();
    // While the overlay was open, glViewTouch kept touches from the touch screen, so a finger
    // lifted in that time would still count as down there.
    clearTouchScreen();
    SetStatusBarOrientation(app.m_landscapeRight);
}

void EAGLView::drawVUV()
{
    ++m_frames;
    // Frames are counted per tick, including those that are skipped below.
    Application& app = Application::GetInstance();
    VUV* vuv = app.m_vuv;
    if (!vuv || !m_framebufferComplete || !makeFrameContextCurrent())
        return;
    bindFramebuffer();
    // A table page or the review form covers the catalogue, which does not
    // render then: its pages draw over a cleared frame.
    int closed = 0;
    if (vuv->MustRender()) {
        closed = vuv->PaintVUV();
    } else {
        GL_CHECK(glClearColor(0.0f, 0.0f, 0.0f, 1.0f));
        GL_CHECK(glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
    }
    // The views are laid over what the catalogue painted, or over the cleared frame.
    drawViewLayer();
    present();
    if (closed == 0)
        return;
    // The frame that reports the close is still presented; the catalogue goes only after that.
    DestroyVUV(vuv);
    // Must be null before the orientation calls below, because SetStatusBarOrientation does
    // nothing while a catalogue is open.
    app.m_vuv = nullptr;
    // The catalogue took all touches while it was open, so the touch screen may still hold one
    // whose end it never saw.
    clearTouchScreen();
    if (app.m_orientationStyle == Application::ORIENTATION_AUTO) {
        std::puts("---------UpdateAutoOrientation()");
        UpdateAutoOrientation();
    } else {
        std::puts("---------SetStatusBarOrientation(false)");
        SetStatusBarOrientation(false);
    }
    // The interval may not change, but the restart does matter: the timer now picks game frames
    // instead of catalogue frames.
    setAnimationInterval(DEFAULT_INTERVAL);
}

VUV* EAGLView::CreateVUV(int language)
{
    // The caller owns the new catalogue. Once it is set as the application's m_vuv, drawVUV
    // destroys it when it closes.
    return new VUV(VUV::Host{ m_loop, m_statusBar, m_window, m_glView }, language);
}

void EAGLView::drawViewLayer()
{
    // Built on first use, which happens inside a frame with the context current. The order counts:
    // the metrics are installed before the first layout, which needs them to measure text, and the
    // renderer refers to the fonts, so they have to outlive it.
    if (!m_viewLayer) {
        const std::string fonts = FileSystemIPhone::getBundlePath() + "_packMac/";
        auto freeType = std::make_unique<platform::FreeTypeTextMetrics>();
        // If the bundle's fonts cannot be loaded, fixed metrics take their place, so text can
        // still be measured and laid out.
        if (freeType->load(fonts))
            m_viewFonts = std::move(freeType);
        else
            m_viewFonts = std::make_unique<platform::FixedTextMetrics>();
        platform::TextMetrics::install(m_viewFonts.get());
        m_viewLayer = std::make_unique<platform::ViewLayerRenderer>(*m_viewFonts);
        m_window.layoutIfNeeded();
        m_viewLayer->warmUp(m_window, m_backingWidth, m_backingHeight);
    }
    // Laid out again before each drawing, so changes made to the views since the last frame are in
    // place.
    m_window.layoutIfNeeded();
    m_viewLayer->draw(m_window, m_backingWidth, m_backingHeight);
}

// Turns a point of the upright view into the game's landscape space. The view point (20, 10)
// becomes (HEIGHT - 10, 20) with landscapeRight and (10, WIDTH - 20) without.
EAGLView::Point EAGLView::ConvertCoordP(float x, float y, bool landscapeRight)
{
    // The horizontal coordinate passes through a signed 16-bit value.
    const short xs = TouchScreenIPhone::toCoordinate(x);
    if (landscapeRight)
        return Point{ static_cast<float>(HEIGHT) - y, static_cast<float>(xs) };
    return Point{ y, static_cast<float>(WIDTH - xs) };
}

// The inverse of ConvertCoordP for whole coordinates: without landscapeRight, (10, WIDTH - 20)
// gives back (20, 10). A fraction in the view's x is not recovered, as it was lost in the 16-bit
// value.
EAGLView::Point EAGLView::ViewPointOf(float x, float y, bool landscapeRight)
{
    if (landscapeRight)
        return Point{ y, static_cast<float>(HEIGHT) - x };
    return Point{ static_cast<float>(WIDTH) - y, x };
}

void EAGLView::touchesBegan(const platform::Touch* touches, int count)
{
    sendTouches(platform::TouchPhase::Began, touches, count);
}

void EAGLView::touchesMoved(const platform::Touch* touches, int count)
{
    sendTouches(platform::TouchPhase::Moved, touches, count);
}

void EAGLView::touchesEnded(const platform::Touch* touches, int count)
{
    sendTouches(platform::TouchPhase::Ended, touches, count);
}

void EAGLView::touchesCancelled(const platform::Touch* touches, int count)
{
    sendTouches(platform::TouchPhase::Cancelled, touches, count);
}

void EAGLView::sendTouches(platform::TouchPhase phase, const platform::Touch* touches, int count)
{
    // A null array or a count of zero sends nothing. Each touch is copied, as the caller's are
    // const, and gets the phase of the entry it came through, whatever phase it carried.
    for (int i = 0; touches && i < count; ++i) {
        platform::Touch touch = touches[i];
        touch.phase = phase;
        m_window.sendTouch(touch);
    }
}

void EAGLView::glViewTouch(const platform::Touch& t)
{
    Application& app = Application::GetInstance();
    // An open catalogue takes every touch, in the view's own coordinates and with the phase as a
    // number.
    if (app.m_vuv) {
        app.m_vuv->handleTouch(VUV::Touch{ static_cast<int>(t.phase), t.previousX, t.previousY, t.x, t.y, t.tapCount });
        return;
    }
    const bool began = t.phase == platform::TouchPhase::Began;
    const bool ended = t.phase == platform::TouchPhase::Ended;
    const bool cancelled = t.phase == platform::TouchPhase::Cancelled;
    // Touches in the overlay state end here even before the overlay exists, so the game does not
    // react to them. The last argument is true while the finger is down and false once it has
    // lifted or was cancelled.
    if (app.GetOrvixState()) {
        if (m_orvixInst)
            m_orvixInst->handleTouch(t.x, t.y, !ended && !cancelled);
        return;
    }
    if (began) {
        m_cursorStartPos = Point{ t.x, t.y };
        std::puts("+++++++++touchBegan");
    } else if (ended) {
        m_cursorStartPos = Point{ 0.0f, 0.0f };
        std::puts("+++++++++touchEnded");
    } else if (!cancelled) {
        // Reached by moves alone: a cancelled touch neither moves the cursor nor resets its start
        // point.
        postCursorMove(t);
    }
    TouchScreenIPhone* screen = app.m_touchScreen;
    if (!screen)
        return;
    using Entry = void (TouchScreenIPhone::*)(float, float, double, int, float, float, TouchScreenBase::Key);
    // The four entries share one signature, so the phase only selects the method and the
    // conversion below is written once.
    const Entry entry = began ? static_cast<Entry>(&TouchScreenIPhone::touchBegan)
        : ended               ? static_cast<Entry>(&TouchScreenIPhone::touchEnded)
        : cancelled           ? static_cast<Entry>(&TouchScreenIPhone::touchCancelled)
                              : static_cast<Entry>(&TouchScreenIPhone::touchMoved);
    // Read once, so that the current and the previous point are turned by the same side.
    const bool right = app.m_landscapeRight;
    const Point p = ConvertCoordP(t.x, t.y, right);
    const Point prev = ConvertCoordP(t.previousX, t.previousY, right);
    (screen->*entry)(p.x, p.y, t.timestamp, t.tapCount, prev.x, prev.y, t.identity);
}

// The engine's cursor follows a moving touch, relative to the view's middle.
void EAGLView::postCursorMove(const platform::Touch& touch)
{
    engine::EngineDevice* device = Application::GetInstance().m_device;
    const float x = touch.x, y = touch.y;
    // The offset is subtracted, so the cursor goes against the finger: a move from x 100 to 110
    // puts it 10 left of the middle. It is measured from the last move, not from where the touch
    // began.
    const int px = static_cast<int>(WIDTH / 2.0f - (x - m_cursorStartPos.x));
    const int py = static_cast<int>(HEIGHT / 2.0f - (y - m_cursorStartPos.y));
    // Updated even without a device, so that a later event does not carry the distance of this one
    // as well.
    m_cursorStartPos = Point{ x, y };
    if (!device)
        return;
    engine::SEvent event{};
    event.EventType = engine::EET_MOUSE_INPUT_EVENT;
    event.MouseInput.Event = engine::EMIE_MOUSE_MOVED;
    event.MouseInput.X = px;
    event.MouseInput.Y = py;
    device->postEventFromUser(event);
    if (engine::gui::ICursorControl* cursor = device->getCursorControl())
        cursor->setPosition(px, py);
}

int EAGLView::orthoOrientation() const
{
    engine::video::IVideoDriver* driver = videoDriver();
    // The driver's own value counts when there is one; the remembered value stands in until then.
    return driver ? static_cast<int>(driver->getOrthoOrientation()) : m_orthoOrientation;
}

void EAGLView::setOrthoOrientation(int orientation)
{
    m_orthoOrientation = orientation;
    if (engine::video::IVideoDriver* driver = videoDriver())
        driver->setOrthoOrientation(static_cast<engine::video::E_ORTHO_ORIENTATION>(orientation));
}

void EAGLView::SetStatusBarOrientation(bool right)
{
    Application& app = Application::GetInstance();
    // The side stays as it is without a driver, under the catalogue, during a movie, while the
    // application is paused, and in play unless the in-game menu shows or the HUD is paused. The
    // request is dropped, not kept for later.
    if (!videoDriver() || app.m_vuv || (app.m_inGame && !app.m_inGameMenuShown && !app.m_hudPaused) ||
        isMoviePlaying() || app.m_paused)
        return;
    // Views, projection, flag and status bar change together, since touch conversion and
    // presentation read the same flag. OnOrientationChanged comes last and finds all of them on
    // the new side.
    setViewsOrientation(right);
    setOrthoOrientation(right ? ORTHO_LANDSCAPE_RIGHT : ORTHO_LANDSCAPE_LEFT);
    app.m_landscapeRight = right;
    // The names are crossed on purpose: the platform names interface orientations opposite to
    // device orientations, so a device turned landscape right has a landscape left interface.
    m_statusBar.setOrientation(right ? platform::StatusBar::LANDSCAPE_LEFT : platform::StatusBar::LANDSCAPE_RIGHT);
    app.OnOrientationChanged();
}

void EAGLView::UpdateAutoOrientation()
{
    const int device = platform::DeviceInfo::orientation();
    if (device == platform::DeviceInfo::ORIENTATION_LANDSCAPE_LEFT)
        SetStatusBarOrientation(false);
    else if (device == platform::DeviceInfo::ORIENTATION_LANDSCAPE_RIGHT)
        SetStatusBarOrientation(true);
    else
        SetStatusBarOrientation(Application::GetInstance().m_landscapeRight);
}

void EAGLView::EnableAccelerator(bool on)
{
    // The sensor belongs to the application delegate.
    ::EnableAccelerator(on);
}

void EAGLView::didRotate()
{
    // A turn is ignored while the login keyboard is up, so the fields do not flip under the user's
    // typing.
    if (Application::GetInstance().m_orientationStyle == Application::ORIENTATION_AUTO && !m_login.isKeyboardShown())
        UpdateAutoOrientation();
}

void EAGLView::GetYouTubeUser(char* buf, int size)
{
    LoginControls::copyText(m_login.userField(), buf, size);
}

void EAGLView::GetYouTubePassword(char* buf, int size)
{
    LoginControls::copyText(m_login.passwordField(), buf, size);
}

void EAGLView::InitYouTubeLogin()
{
    // The login fields are set up for the driver's present orientation, or for the remembered one
    // when there is no driver.
    m_login.initYouTubeLogin(orthoOrientation());
}

void EAGLView::UninitYouTubeLogin()
{
    m_login.uninitYouTubeLogin();
}
