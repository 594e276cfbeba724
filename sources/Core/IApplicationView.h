#pragma once
// What the application asks of the platform's main view: the landscape
// orientation and status bar, and the video-site login fields. The platform
// shell installs its view with Application::SetView.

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

    // Copy the field's text into buf, at most size bytes with the terminator.
    virtual void GetYouTubeUser(char* buf, int size) = 0;
    virtual void GetYouTubePassword(char* buf, int size) = 0;
    virtual void InitYouTubeLogin() = 0;
    virtual void UninitYouTubeLogin() = 0;
    virtual void ShowYouTubeLoginFields() = 0;
    virtual void HideYouTubeLoginFields() = 0;
};
