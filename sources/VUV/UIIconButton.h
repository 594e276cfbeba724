#pragma once
// A button for icons that drops its highlight as soon as the finger slides
// off it (the edges still count as on it), and then stays unhighlighted: a
// touch that slid off never fires it.

#include "platform/views/Button.h"

namespace vuv {

class UIIconButton : public platform::Button
{
public:
    explicit UIIconButton(const platform::ViewFrame& frame) : Button(platform::ButtonType::Custom, frame) { }

    void touchMoved(const platform::Touch& touch) override;
    void touchEnded(const platform::Touch& touch) override;
};

} // namespace vuv
