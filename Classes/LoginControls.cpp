/*
 * Keeps two text fields and a spinner placed and turned over a landscape screen. Frames are given
 * in landscape coordinates, and align() turns all three controls by the remembered orientation.
 * Editing moves a field to a shared frame and ending it moves the field back; both callbacks reset
 * the transform, change the frame and then call align(). initYouTubeLogin() sets the delegate that
 * these callbacks need, and uninitYouTubeLogin() takes it away.
 */
#include "LoginControls.h"
#include "core/engineMath.h"

#include <cstring>

namespace {

constexpr float FIELD_FONT_SIZE = 18.0f;
constexpr float SPINNER_SIZE = 40.0f;
constexpr float SPINNER_CENTRE_X = 240.0f;
constexpr float SPINNER_CENTRE_Y = 160.0f;
// Driver ortho orientations of the two landscape screens.
constexpr int LOGIN_ORTHO_LANDSCAPE_LEFT = 3;
constexpr int LOGIN_ORTHO_LANDSCAPE_RIGHT = 1;

} // namespace

const platform::ViewFrame LoginControls::USER_FRAME{ 257, 168, 186, 28 };
const platform::ViewFrame LoginControls::PASSWORD_FRAME{ 257, 208, 186, 28 };
// Centred across the 480-wide screen: 147 + 186 / 2 = 240.
const platform::ViewFrame LoginControls::EDITING_FRAME{ 147, 110, 186, 28 };

LoginControls::LoginControls()
{
    m_user.setFrame(USER_FRAME);
    m_password.setFrame(PASSWORD_FRAME);
    // The frame wants the top left corner, so half the size comes off the centre: 240 - 20 = 220
    // and 160 - 20 = 140.
    m_activity.setFrame(platform::ViewFrame{ SPINNER_CENTRE_X - SPINNER_SIZE / 2, SPINNER_CENTRE_Y - SPINNER_SIZE / 2,
                                             SPINNER_SIZE, SPINNER_SIZE });
}

void LoginControls::initYouTubeLogin(int orthoOrientation)
{
    m_orthoOrientation = orthoOrientation;
    for (platform::TextField* field : { &m_user, &m_password }) {
        field->setBorder(platform::TextField::Border::None);
        field->setFontSize(FIELD_FONT_SIZE);
        field->setDelegate(this);
        field->setHidden(true);
        field->addToView();
    }
    m_user.setKeyboard(platform::TextField::Keyboard::Email);
    m_password.setKeyboard(platform::TextField::Keyboard::Default);
    m_password.setSecure(true);
    // As a phone's password field, editing it again starts it anew.
    m_password.setClearsOnBeginEditing(true);
    m_activity.setAlpha(1.0f);
    m_activity.stopAnimating();
    m_activity.addToView();
    align();
}

void LoginControls::uninitYouTubeLogin()
{
    // Editing ends while the delegate is still set, so that textFieldDidEndEditing can put an
    // edited field back in its own frame.
    m_user.resignFirstResponder();
    m_password.resignFirstResponder();
    m_keyboardShown = false;
    m_user.setDelegate(nullptr);
    m_password.setDelegate(nullptr);
    m_user.removeFromView();
    m_password.removeFromView();
    m_activity.stopAnimating();
    m_activity.removeFromView();
}

void LoginControls::showYouTubeLoginFields()
{
    m_user.setHidden(false);
    m_password.setHidden(false);
}

void LoginControls::hideYouTubeLoginFields()
{
    m_user.setHidden(true);
    m_password.setHidden(true);
    m_user.resignFirstResponder();
    m_password.resignFirstResponder();
}

void LoginControls::showActivityIndicator(bool show)
{
    if (!show) {
        // Only takes the spinner out of the view; its animation is not stopped here.
        m_activity.removeFromView();
        return;
    }
    m_activity.startAnimating();
    m_activity.setAlpha(1.0f);
    m_activity.addToView();
}

void LoginControls::align()
{
    // With any other orientation nothing is turned, so a field that the editing callbacks reset to
    // identity stays that way.
    if (m_orthoOrientation == LOGIN_ORTHO_LANDSCAPE_LEFT)
        setViewsOrientation(false);
    else if (m_orthoOrientation == LOGIN_ORTHO_LANDSCAPE_RIGHT)
        setViewsOrientation(true);
}

void LoginControls::setViewsOrientation(bool right)
{
    using platform::AffineTransform;
    // A quarter turn about the origin swings the 480 x 320 landscape area off the portrait screen;
    // the shift by its width (right, 270 degrees) or its height (left, 90 degrees) brings it back.
    const AffineTransform landscape = right
        ? AffineTransform::translate(AffineTransform::rotate(AffineTransform::identity(), 3 * engine::core::PI / 2),
                                     -480, 0)
        : AffineTransform::translate(AffineTransform::rotate(AffineTransform::identity(), engine::core::PI / 2), 0,
                                     -320);
    // Remembered so that align() repeats this turn after a field's frame changes.
    m_orthoOrientation = right ? LOGIN_ORTHO_LANDSCAPE_RIGHT : LOGIN_ORTHO_LANDSCAPE_LEFT;
    turn(m_user, landscape);
    turn(m_password, landscape);
    turn(m_activity, landscape);
}

// Turns the control about its centre.
void LoginControls::turn(platform::ViewControl& control, const platform::AffineTransform& landscape)
{
    using platform::AffineTransform;
    // The centre comes from the frame, so the frame must be set before the turn. Starting from
    // identity keeps repeated calls from adding one turn to another.
    const float cx = control.frame().centreX(), cy = control.frame().centreY();
    control.setTransform(AffineTransform::identity());
    control.setTransform(AffineTransform::translate(control.transform(), -cx, -cy));
    control.setTransform(AffineTransform::concat(landscape, control.transform()));
    control.setTransform(AffineTransform::translate(control.transform(), cx, cy));
}

void LoginControls::copyText(const platform::TextField& field, char* buf, int size)
{
    if (!buf || size <= 0)
        return;
    const std::string& text = field.text();
    // One byte is kept for the terminator: with size 5, a seven-byte text gives four bytes and the
    // zero. The check above also keeps size - 1 from going negative and becoming a huge size_t.
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
}

bool LoginControls::textFieldShouldReturn(platform::TextField& field)
{
    field.resignFirstResponder();
    return true;
}

void LoginControls::textFieldDidBeginEditing(platform::TextField& field)
{
    field.setBorder(platform::TextField::Border::RoundedRect);
    // The old turn belongs to the old frame's centre, so it is dropped before the frame moves;
    // align() works out the new one.
    field.setTransform(platform::AffineTransform::identity());
    if (&field == &m_user || &field == &m_password)
        field.setFrame(EDITING_FRAME);
    m_keyboardShown = true;
    align();
}

void LoginControls::textFieldDidEndEditing(platform::TextField& field)
{
    field.setBorder(platform::TextField::Border::None);
    field.setTransform(platform::AffineTransform::identity());
    if (&field == &m_user)
        field.setFrame(USER_FRAME);
    else if (&field == &m_password)
        field.setFrame(PASSWORD_FRAME);
    // The flag falls only when neither field is being edited, so focus that has already passed to
    // the other field keeps it up.
    if (!m_user.isFirstResponder() && !m_password.isFirstResponder())
        m_keyboardShown = false;
    align();
}

platform::TextField* LoginControls::firstResponder()
{
    if (m_user.isFirstResponder())
        return &m_user;
    if (m_password.isFirstResponder())
        return &m_password;
    return nullptr;
}

void LoginControls::focusNextField()
{
    platform::TextField* current = firstResponder();
    // From the user field editing goes to the password; from the password, or when nothing is
    // edited, it goes to the user field.
    platform::TextField* next = current == &m_user ? &m_password : &m_user;
    // Checked before the current field resigns, so that a hidden target does not end the editing
    // under way.
    if (!next->isVisible())
        return;
    if (current)
        current->resignFirstResponder();
    next->becomeFirstResponder();
}
