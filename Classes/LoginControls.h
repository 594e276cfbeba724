#pragma once
// The video-site account fields and the activity spinner over the game view.
// The in-game menu shows, hides and reads the fields for the replay upload;
// the link requests and uploads show the spinner. The controls turn with the
// screen between the two landscape orientations.

#include "platform/views/ActivityIndicator.h"
#include "platform/views/TextField.h"

class LoginControls : public platform::TextFieldDelegate
{
public:
    static const platform::ViewFrame USER_FRAME;
    static const platform::ViewFrame PASSWORD_FRAME;
    // Where a field moves while it is edited, above the keyboard.
    static const platform::ViewFrame EDITING_FRAME;

    // Places the fields and the spinner (centred on the landscape screen's middle).
    LoginControls();

    // The driver's ortho orientation decides how the controls turn: 3 and 1
    // are the two landscape orientations; any other leaves them.
    void initYouTubeLogin(int orthoOrientation);
    void uninitYouTubeLogin();
    void showYouTubeLoginFields();
    void hideYouTubeLoginFields();
    void showYouTubeActivity() { m_activity.startAnimating(); }
    void hideYouTubeActivity() { m_activity.stopAnimating(); }
    void showActivityIndicator(bool show);

    // Turns the three controls with the screen (right: landscape right).
    void setViewsOrientation(bool right);
    // Copies a field's text as ASCII into buf, at most size bytes with the terminator.
    static void copyText(const platform::TextField& field, char* buf, int size);

    void keyboardWasShown() { m_keyboardShown = true; }
    void keyboardWillHide() { m_keyboardShown = false; }
    bool isKeyboardShown() const { return m_keyboardShown; }

    bool textFieldShouldReturn(platform::TextField& field) override;
    void textFieldDidBeginEditing(platform::TextField& field) override;
    void textFieldDidEndEditing(platform::TextField& field) override;

    // The field being edited, or null.
    platform::TextField* firstResponder();
    // Moves editing to the next shown field (the desktop's tab key).
    void focusNextField();

    platform::TextField& userField() { return m_user; }
    platform::TextField& passwordField() { return m_password; }
    platform::ActivityIndicator& activity() { return m_activity; }

private:
    void align();
    static void turn(platform::ViewControl& control, const platform::AffineTransform& landscape);

    platform::TextField m_user;
    platform::TextField m_password;
    platform::ActivityIndicator m_activity;
    bool m_keyboardShown = false;
    int m_orthoOrientation = 3;
};
