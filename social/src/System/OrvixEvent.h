#pragma once
// The touch event handed to the overlay's screens once a frame, in the
// overlay's 480 x 320 landscape coordinates.

namespace orvix {

struct _event
{
    enum
    {
        TOUCH_NONE = 0,
        TOUCH_BEGAN = 1,
        TOUCH_ENDED = 2,
        TOUCH_HELD = 3,
    };

    bool bTouchBegan; // the finger went down in this frame
    int type;
    int x;
    int y;
};

} // namespace orvix
