#pragma once
// The platform side of the overlay's text entry: it makes the native control
// (a one-line field, or a multi-line view in a container), places and turns
// it over the game view for the overlay's landscape side, limits what the
// user types to the caller's buffer and copies the text back into it.
//
// The caller's buffer holds maxLength + 1 bytes and stays the caller's; it
// must outlive the controller. The text is UTF-8: a copy cut inside a
// character is trimmed to whole characters.

#include "NEW_STYLE_Game/OrvixTouchRect.h"
#include "platform/views/TextField.h"
#include "platform/views/TextView.h"

#include <memory>

namespace orvix {

class OrvixStateHandler;

class OrvixViewController : public platform::TextFieldDelegate, public platform::TextViewDelegate
{
public:
    // The status bar turns to the overlay's side; nothing is shown yet.
    // width: the control's width in points; middle: its centre along the
    // screen's long axis. handler: whose top screen the return key pops.
    OrvixViewController(OrvixStateHandler* handler, char* text, int maxLength, bool isView, bool isPassword, int width,
                        int middle);
    ~OrvixViewController() override;
    OrvixViewController(const OrvixViewController&) = delete;
    OrvixViewController& operator=(const OrvixViewController&) = delete;

    // Makes the control from the buffer, shows it over the game view and
    // starts editing.
    void myInit();
    // Ends editing and copies the text into the buffer.
    void clickOK();
    // Ends editing; the buffer keeps its text.
    void clickBack();
    // Places and turns the control for the current side, editing on.
    void onRotateDevice();
    // Hides the control and takes it (and its container) off the view.
    void endInput();

    // The one-line field's return key: copies the text like clickOK, then
    // pops the overlay's top screen.
    bool textFieldShouldReturn(platform::TextField& field) override;
    void textFieldDidBeginEditing(platform::TextField& field) override;
    void textFieldDidEndEditing(platform::TextField&) override { }
    // An edit is allowed when it removes text, or when the text's length
    // minus the replaced bytes plus the replacement's stays within maxLength.
    bool textFieldShouldChange(platform::TextField& field, size_t location, size_t length,
                               const std::string& replacement) override;
    void textViewDidBeginEditing(platform::TextView& view) override;
    bool textViewShouldChange(platform::TextView& view, size_t location, size_t length,
                              const std::string& replacement) override;

    // The control being shown: the field, or the view; null before myInit
    // and after endInput.
    platform::TextInput* control() const;
    platform::TextField* textField() const { return m_textField.get(); }
    platform::TextView* textView() const { return m_textView.get(); }
    const platform::ViewControl* container() const { return m_view.get(); }
    bool isPassword() const { return m_isPwd; }
    // Where the control lies on the overlay's 480 x 320 landscape screen, on
    // either side.
    _TouchRect overlayRect() const;

private:
    bool AllowsChange(const platform::TextInput& input, size_t length, const std::string& replacement) const;
    void Place();
    void Hide();
    void CopyText();

    OrvixStateHandler* m_handler;
    std::unique_ptr<platform::TextView> m_textView;
    std::unique_ptr<platform::TextField> m_textField;
    // The text view's container.
    std::unique_ptr<platform::ViewControl> m_view;
    char* m_text;
    int m_maxlen;
    bool m_isView;
    bool m_isPwd;
    int m_width;
    int m_middle;
};

} // namespace orvix
