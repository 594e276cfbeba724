#pragma once
// What the application asks of the platform's main view: the landscape
// orientation and status bar, the tilt sensor, the video-site login fields, and the
// promotion catalogue over the view. The platform shell installs its view
// with Application::SetView.

class VUV;

class IApplicationView
{
public:
    virtual ~IApplicationView() = default;

    // One of the two landscape orientations: true the status bar on the left.
    // A change that is made ends with Application::OnOrientationChanged.
    virtual void SetStatusBarOrientation(bool right) = 0;
    // Follows the device's orientation.
    virtual void UpdateAutoOrientation() = 0;
    virtual void ShowStatusBar(bool show) = 0;
    // Switches the tilt sensor on (samples every 0.05 s) or off.
    virtual void EnableAccelerator(bool on) = 0;

    // Copy the field's text into buf, at most size bytes with the terminator.
    virtual void GetYouTubeUser(char* buf, int size) = 0;
    virtual void GetYouTubePassword(char* buf, int size) = 0;
    virtual void InitYouTubeLogin() = 0;
    virtual void UninitYouTubeLogin() = 0;
    virtual void ShowYouTubeLoginFields() = 0;
    virtual void HideYouTubeLoginFields() = 0;
    // The spinner over the game while slow work runs; a view without one
    // shows nothing.
    virtual void ShowActivityIndicator(bool show) { (void)show; }
    // The spinner of a video-site login or upload under way.
    virtual void ShowYouTubeActivity(bool show) { (void)show; }

    // Makes the catalogue (language index 0 to 5) in the view's window over
    // its GL view; the caller owns it (Application::m_vuv). A view that
    // cannot show one answers false to CanCreateVUV and null here, as this
    // one does.
    virtual bool CanCreateVUV() const { return false; }
    virtual VUV* CreateVUV(int language)
    {
        (void)language;
        return nullptr;
    }
    // The status bar turns upright, as the catalogue's pages stand.
    virtual void SetStatusBarPortrait() { }

    // The frame timer's interval in seconds (the main menu loads at 10
    // frames a second); a view without a timer of its own ignores it.
    virtual void SetAnimationInterval(double seconds) { (void)seconds; }
    // Opens the full edition's store page.
    virtual void StartBuyFull() { }
};
