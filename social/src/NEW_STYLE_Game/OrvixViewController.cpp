/*
 * Runs one native text control over the game view, from its creation to its removal. myInit builds
 * either a field or a text view inside a container, and control() gives the later steps whichever
 * exists. The control's callbacks hold typing to the buffer's length and show the control when
 * editing begins. Text reaches the caller's buffer through CopyText alone, from clickOK or the
 * field's return key; clickBack and endInput leave the buffer as it was. After endInput no control
 * exists, so further calls do nothing until myInit makes a new one.
 */
#include "NEW_STYLE_Game/OrvixViewController.h"

#include "NEW_STYLE_Game/OVQView.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "NEW_STYLE_Game/OverlayHost.h"
#include "platform/text/Utf8.h"

#include <cmath>
#include <cstring>
#include <string_view>

namespace orvix {

namespace {

constexpr float kQuarterTurn = float(M_PI / 2);
constexpr float kFontSize = 20.0f;
constexpr float kFieldHeight = 30.0f;
constexpr float kViewHeight = 80.0f;
// Where the control's centre sits across the screen's short axis, by side.
constexpr float kFieldCentreRight = 123.0f;
// The left side's centres mirror the right side's across the 320-point short axis: 320 - 123 =
// 197, and for the view 320 - 120 = 200.
constexpr float kFieldCentreLeft = 197.0f;
constexpr float kViewCentreRight = 120.0f;
constexpr float kViewCentreLeft = 200.0f;
// The length of the screen's long axis, not a size of the text view; Place mirrors m_middle
// against it.
constexpr float kViewLength = 480.0f;

// The control sized width x height around the centre, turned a quarter
// towards the overlay's side.
void PlaceTurned(platform::ViewControl& control, float centreX, float centreY, float width, float height)
{
    // The frame is given as it lies before the turn. A 200 x 30 field centred on (123, 240) starts
    // at (23, 225); turned, it takes 30 points across the short axis and 200 along the long one.
    control.setFrame(platform::ViewFrame{ centreX - width / 2, centreY - height / 2, width, height });
    const float turn = ovq_isLandscapeRight ? -kQuarterTurn : kQuarterTurn;
    control.setTransform(platform::AffineTransform::rotate(platform::AffineTransform::identity(), turn));
}

// Whether the bytes form whole UTF-8 characters.
bool IsWholeUtf8(const char* text, size_t length)
{
    const std::string_view bytes(text, length);
    size_t pos = 0;
    while (pos < length) {
        // A U+FFFD really present in the text is three bytes long, so the length test below lets
        // it pass.
        const size_t start = pos;
        // A malformed or cut sequence reads as U+FFFD one byte long.
        if (platform::nextCodePoint(bytes, pos) == 0xFFFD && pos == start + 1)
            return false;
    }
    return true;
}

} // namespace

OrvixViewController::OrvixViewController(OrvixStateHandler* handler, char* text, int maxLength, bool isView,
                                         bool isPassword, int width, int middle)
    : m_handler(handler), m_text(text), m_maxlen(maxLength), m_isView(isView), m_isPwd(isPassword), m_width(width),
      m_middle(middle)
{
    OVQGetHost().setStatusBarOrientation(ovq_isLandscapeRight ? OverlayHost::STATUS_BAR_LANDSCAPE_LEFT
                                                              : OverlayHost::STATUS_BAR_LANDSCAPE_RIGHT);
}

OrvixViewController::~OrvixViewController()
{
    // The host was handed plain references to the controls, so they must leave the window before
    // the members free them.
    endInput();
}

platform::TextInput* OrvixViewController::control() const
{
    // At most one of the two pointers is set, chosen by m_isView in myInit.
    if (m_textView)
        return m_textView.get();
    return m_textField.get();
}

void OrvixViewController::myInit()
{
    // A second call keeps the control and whatever has been typed into it.
    if (control())
        return;
    if (m_isView) {
        m_textView = std::make_unique<platform::TextView>();
        m_textView->setFontSize(kFontSize);
        m_textView->setDelegate(this);
        m_view = std::make_unique<platform::ViewControl>();
        OVQGetHost().addToWindow(*m_view);
        m_view->addToView();
    } else {
        m_textField = std::make_unique<platform::TextField>();
        m_textField->setBorder(platform::TextField::Border::RoundedRect);
        m_textField->setFontSize(kFontSize);
        m_textField->setKeyboard(platform::TextField::Keyboard::Ascii);
        m_textField->setSecure(m_isPwd);
        m_textField->setDelegate(this);
    }
    platform::TextInput& input = *control();
    input.setAcceptsUtf8(true);
    input.setText(m_text);
    // Placed before it joins the window, so the control does not appear unturned first. Focus
    // comes last, once it is there.
    Place();
    OVQGetHost().addToWindow(input);
    input.addToView();
    input.becomeFirstResponder();
}

_TouchRect OrvixViewController::overlayRect() const
{
    // The centres across the short axis are the right side's: the left
    // side's mirror them in the view, which turns the other way.
    const float height = m_isView ? kViewHeight : kFieldHeight;
    // A field 200 wide with its middle at 240 gives x = 240 - 100 = 140 and y = 123 - 15 = 108,
    // sized 200 x 30.
    const float centre = m_isView ? kViewCentreRight : kFieldCentreRight;
    return _TouchRect{ int16_t(m_middle - m_width / 2), int16_t(centre - height / 2), int16_t(m_width),
                       int16_t(height) };
}

void OrvixViewController::Place()
{
    // The long axis runs the other way on the right side: a middle of 200 lies at 480 - 200 = 280
    // there, and at 200 on the left.
    const float along = ovq_isLandscapeRight ? kViewLength - float(m_middle) : float(m_middle);
    if (m_isView) {
        PlaceTurned(*m_view, ovq_isLandscapeRight ? kViewCentreRight : kViewCentreLeft, along, float(m_width),
                    kViewHeight);
        // Only the container is turned. The text view fills it in the container's own coordinates,
        // so it must not be turned again.
        m_textView->setFrame(platform::ViewFrame{ 0, 0, float(m_width), kViewHeight });
    } else {
        PlaceTurned(*m_textField, ovq_isLandscapeRight ? kFieldCentreRight : kFieldCentreLeft, along, float(m_width),
                    kFieldHeight);
    }
}

void OrvixViewController::Hide()
{
    if (platform::TextInput* input = control()) {
        input->setHidden(true);
        input->resignFirstResponder();
    }
}

void OrvixViewController::CopyText()
{
    const platform::TextInput* input = control();
    if (!input || !m_text || m_maxlen < 0)
        return;
    const std::string& text = input->text();
    // Clears the terminator's byte as well. At most m_maxlen bytes are copied over it, so the text
    // always ends in a zero.
    std::memset(m_text, 0, size_t(m_maxlen) + 1);
    size_t length = std::min(text.size(), size_t(m_maxlen));
    std::memcpy(m_text, text.data(), length);
    // Drops bytes from the end until whole characters remain. With a limit of 4, "abc" and a
    // two-byte letter are cut to "abc" plus half the letter; that byte is cleared and "abc" stays.
    // A malformed byte further forward cuts the text back to just before it.
    while (length > 0 && !IsWholeUtf8(m_text, length))
        m_text[--length] = '\0';
}

void OrvixViewController::clickOK()
{
    Hide();
    // Reads the text from the control, so it has to happen before endInput frees it.
    CopyText();
}

void OrvixViewController::clickBack()
{
    Hide();
}

void OrvixViewController::onRotateDevice()
{
    platform::TextInput* input = control();
    if (!input)
        return;
    // Editing stops while the frame and the turn change, and starts again at the new place.
    input->resignFirstResponder();
    Place();
    input->becomeFirstResponder();
}

void OrvixViewController::endInput()
{
    platform::TextInput* input = control();
    if (!input)
        return;
    Hide();
    input->removeFromView();
    OVQGetHost().removeFromWindow(*input);
    if (m_view) {
        m_view->removeFromView();
        OVQGetHost().removeFromWindow(*m_view);
    }
    // Freed only after the host has let go of them; input points to one of these objects and must
    // not be used from here on.
    m_textField.reset();
    m_textView.reset();
    m_view.reset();
}

bool OrvixViewController::textFieldShouldReturn(platform::TextField&)
{
    clickOK();
    // The text is already in the buffer at this point, so whatever runs during the pop can read
    // it.
    if (m_handler)
        m_handler->PopOrvixState(true);
    return true;
}

void OrvixViewController::textFieldDidBeginEditing(platform::TextField& field)
{
    // Undoes the hiding done by Hide when the same control is edited again.
    field.setHidden(false);
}

void OrvixViewController::textViewDidBeginEditing(platform::TextView& view)
{
    view.setHidden(false);
}

bool OrvixViewController::AllowsChange(const platform::TextInput& input, size_t length,
                                       const std::string& replacement) const
{
    // The limit counts UTF-8 bytes, not characters. With a limit of 10 and 10 bytes present,
    // replacing 2 bytes by 3 gives 11 and is refused. Deleting is allowed even when the text is
    // over the limit, so it can be shortened.
    return replacement.empty() || input.text().size() - length + replacement.size() <= size_t(m_maxlen);
}

bool OrvixViewController::textFieldShouldChange(platform::TextField& field, size_t, size_t length,
                                                const std::string& replacement)
{
    return AllowsChange(field, length, replacement);
}

bool OrvixViewController::textViewShouldChange(platform::TextView& view, size_t, size_t length,
                                               const std::string& replacement)
{
    return AllowsChange(view, length, replacement);
}

} // namespace orvix
