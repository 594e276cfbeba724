#pragma once
// A video-site login field (LoginControls) in the view tree, so that the
// desktop shows and takes it as the phone shows its native field: the view
// keeps the field's place, turn and visibility, draws the field's box and
// its text (a password as dots), and a touch that ends on it starts
// editing the field; the shell then types into it.

#include "platform/views/TextField.h"
#include "platform/views/View.h"

class LoginFieldView : public platform::View
{
public:
    explicit LoginFieldView(platform::TextField& field);

    // Takes the field's frame, turn and visibility; called before each drawing.
    void follow();

    void touchBegan(const platform::Touch&) override { }
    void touchMoved(const platform::Touch&) override { }
    void touchEnded(const platform::Touch& touch) override;
    void touchCancelled(const platform::Touch&) override { }
    void paint(platform::ViewPainter& painter) const override;

private:
    platform::TextField& m_field;
};
