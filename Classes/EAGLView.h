#pragma once
// The game's OpenGL ES view: a 320x480 framebuffer drawn by a repeating
// frame timer and presented in landscape (upright while the status bar is
// portrait), the routing of touches to the catalogue, the social overlay or
// the game's touch screen, the landscape orientation, and the account fields
// and link requests over the game.
//
// The GL view is a view of the window's view tree, where the catalogue's
// pages lie over it: every touch goes through the window, and those that
// reach the GL view take the routes above.
//
// Frames: while a catalogue is open the timer runs drawVUV (the catalogue
// draws instead of the game, or the frame is cleared while it does not
// render, and the window's views are drawn over it); otherwise drawView,
// where an open social overlay owns the frame, the logo movie shows its
// frame over black, and else the application runs its frame.

#include "Core/IApplicationView.h"
#include "ISocialOverlay.h"
#include "LinkRequests.h"
#include "LoginControls.h"
#include "LoginFieldView.h"
#include "OverlayGlState.h"
#include "platform/views/GlView.h"
#include "platform/window/Presentation.h"
#include "platform/window/StatusBar.h"
#include "platform/window/Touch.h"
#include "platform/views/Window.h"

#include <functional>
#include <memory>

namespace platform {
class GlesLayer;
class RepeatingTimer;
class RunLoop;
class TextMetrics;
class ViewLayerRenderer;
} // namespace platform

class LogoMovie;

class EAGLView : public IApplicationView, public LinkRequests::View
{
public:
    static constexpr int WIDTH = 320;
    static constexpr int HEIGHT = 480;
    static constexpr double DEFAULT_INTERVAL = 1.0 / 60.0;
    // Language slot of the overlay per language index.
    static const int LANGUAGE_ORVIX[6];

    struct Point
    {
        float x;
        float y;
    };

    EAGLView(platform::GlesLayer& layer, platform::RunLoop& loop, LinkRequests::Settings links);
    ~EAGLView() override;
    EAGLView(const EAGLView&) = delete;
    EAGLView& operator=(const EAGLView&) = delete;

    // Start-up: the context and framebuffer, the controls, then the engine
    // device and the application. False when the context cannot be made
    // current or the device cannot be made.
    bool initWithCoder();
    // The first half alone: context, framebuffer and controls.
    bool initView();

    // The framebuffer, re-made: one frame is drawn at once.
    void layoutSubviews();
    bool createFramebuffer();
    void destroyFramebuffer();
    bool isFramebufferComplete() const { return m_framebufferComplete; }

    void startAnimation();
    void stopAnimation();
    void setAnimationInterval(double seconds);
    double animationInterval() const { return m_animationInterval; }
    bool isAnimating() const { return m_animationTimer != nullptr; }
    bool isDrawingCatalogue() const { return m_timerDrawsVUV; }

    void drawView();
    void drawVUV();
    // Timer ticks so far, drawn or not.
    long frameCount() const { return m_frames; }
    // Binds the view's framebuffer in the current context.
    void bindFramebuffer();

    void touchesBegan(const platform::Touch* touches, int count);
    void touchesMoved(const platform::Touch* touches, int count);
    void touchesEnded(const platform::Touch* touches, int count);
    void touchesCancelled(const platform::Touch* touches, int count);

    // A portrait view point in the game's 480x320 landscape coordinates.
    static Point ConvertCoordP(float x, float y, bool landscapeRight);
    // Its inverse: the portrait view point of a game landscape point.
    static Point ViewPointOf(float x, float y, bool landscapeRight);

    // IApplicationView.
    void SetStatusBarOrientation(bool right) override;
    void UpdateAutoOrientation() override;
    void ShowStatusBar(bool show) override { m_statusBar.setHidden(!show); }
    void EnableAccelerator(bool on) override;
    void GetYouTubeUser(char* buf, int size) override;
    void GetYouTubePassword(char* buf, int size) override;
    void InitYouTubeLogin() override;
    void UninitYouTubeLogin() override;
    void ShowYouTubeLoginFields() override { m_login.showYouTubeLoginFields(); }
    void HideYouTubeLoginFields() override { m_login.hideYouTubeLoginFields(); }
    void ShowActivityIndicator(bool show) override { m_login.showActivityIndicator(show); }
    void ShowYouTubeActivity(bool show) override
    {
        show ? m_login.showYouTubeActivity() : m_login.hideYouTubeActivity();
    }
    // The catalogue over the window and the GL view, on the view's run loop.
    bool CanCreateVUV() const override { return true; }
    VUV* CreateVUV(int language) override;
    void SetStatusBarPortrait() override { m_statusBar.setOrientation(platform::StatusBar::PORTRAIT); }
    void SetAnimationInterval(double seconds) override { setAnimationInterval(seconds); }
    void StartBuyFull() override { startBuyFull(); }

    void setViewsOrientation(bool right) { m_login.setViewsOrientation(right); }
    void didRotate();

    bool startBuyFull() { return m_links.startBuyFull(); }
    void buttonEventGet(int kind) { m_links.buttonEventGet(kind); }

    // LinkRequests::View.
    bool isUserInteractionEnabled() const override { return m_glView.isUserInteractionEnabled(); }
    void setUserInteractionEnabled(bool enabled) override { m_glView.setUserInteractionEnabled(enabled); }
    platform::ActivityIndicator& activity() override { return m_login.activity(); }

    LoginControls& login() { return m_login; }
    LinkRequests& links() { return m_links; }
    int statusBarOrientation() const { return m_statusBar.orientation(); }
    // The status bar alone, turned to a phone orientation (1 portrait, 3 or 4
    // landscape); the game's orientation stays.
    void placeStatusBar(int orientation) { m_statusBar.setOrientation(orientation); }
    bool isStatusBarShown() const { return !m_statusBar.isHidden(); }
    platform::StatusBar& statusBar() { return m_statusBar; }
    // How the framebuffer shows: upright while the status bar is portrait,
    // else turned to the game's landscape.
    platform::Presentation presentation() const;

    // The window of native views (the key window) and the GL view in it.
    platform::Window& window() { return m_window; }
    platform::GlView& glView() { return m_glView; }
    bool hasOverlay() const { return m_orvixInst != nullptr; }
    // The open social overlay, or null.
    const ISocialOverlay* overlay() const { return m_orvixInst.get(); }

    void setLogoMovie(LogoMovie* movie) { m_movie = movie; }
    // Whether the logo movie is on the screen (a frame shows it, not the game).
    bool isMoviePlaying() const;
    void setSocialOverlayFactory(SocialOverlayFactory factory) { m_overlayFactory = std::move(factory); }
    // What the game branch of a frame runs; Application::Update by default.
    void setGameFrame(std::function<void()> frame) { m_gameFrame = std::move(frame); }
    // The orientation the driver last had or was given (3 or 1).
    int orthoOrientation() const;

private:
    void sendTouches(platform::TouchPhase phase, const platform::Touch* touches, int count);
    // A touch that reached the GL view.
    void glViewTouch(const platform::Touch& touch);
    void drawViewLayer();
    // The login fields over the game's frame, while they show.
    void drawLoginFields();
    void postCursorMove(const platform::Touch& touch);
    void overlayFrame();
    void openOverlay();
    void closeOverlay();
    void setOrthoOrientation(int orientation);
    void present();
    // False, reported, when the frame cannot draw: the frame is skipped.
    bool makeFrameContextCurrent();

    platform::GlesLayer& m_layer;
    platform::RunLoop& m_loop;
    platform::Window m_window;
    platform::GlView m_glView;
    platform::StatusBar m_statusBar;
    // The fonts the views are set in and their renderer, made with the first
    // frame that draws them.
    std::unique_ptr<platform::TextMetrics> m_viewFonts;
    std::unique_ptr<platform::ViewLayerRenderer> m_viewLayer;
    LoginControls m_login;
    // The login fields as the view tree shows and touches them.
    LoginFieldView m_userFieldView{ m_login.userField() };
    LoginFieldView m_passwordFieldView{ m_login.passwordField() };
    LinkRequests m_links;

    unsigned m_viewFramebuffer = 0;
    unsigned m_depthRenderbuffer = 0;
    int m_backingWidth = 0;
    int m_backingHeight = 0;
    bool m_framebufferComplete = false;
    bool m_contextLost = false;

    std::unique_ptr<platform::RepeatingTimer> m_animationTimer;
    double m_animationInterval = DEFAULT_INTERVAL;
    bool m_timerDrawsVUV = false;

    long m_frames = 0;
    Point m_cursorStartPos{ 0.0f, 0.0f };
    int m_orthoOrientation = 3;

    std::unique_ptr<ISocialOverlay> m_orvixInst;
    SocialOverlayFactory m_overlayFactory;
    // GL as the game left it when the overlay opened.
    OverlayGlState m_gameGlState;
    LogoMovie* m_movie = nullptr;
    std::function<void()> m_gameFrame;
};
