#pragma once
// Turns the view's one touch sample per frame (portrait points, x 0-320
// across, y 0-480 down) into the frame's touch event. The event reports the
// previous frame's position, but on the frame of a press, where it reports
// the press itself.

namespace orvix {

struct _event;

class COrvixTouchpad
{
public:
    COrvixTouchpad() = default;

    void Update(float x, float y, bool down);
    // Fills the event, turned by the overlay's landscape orientation.
    void SetTouchEvent(_event& event) const;

private:
    int m_x = 0;
    int m_y = 0;
    int m_eventX = 0;
    int m_eventY = 0;
    bool m_down = false;
    bool m_wasDown = false;
};

} // namespace orvix
