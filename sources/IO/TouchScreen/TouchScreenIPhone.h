#pragma once
// The platform entry of the touch screen. The main view hands it every touch
// event in landscape coordinates with the identity of the platform's touch
// object, which picks the touch's slot.

#include "IO/TouchScreen/TouchScreenBase.h"

class TouchScreenIPhone : public TouchScreenBase
{
public:
    TouchScreenIPhone(float left, float top, float right, float bottom);

    short getLeftBound() const override { return m_left; }
    short getRightBound() const override { return m_right; }
    short getTopBound() const override { return m_top; }
    short getBottomBound() const override { return m_bottom; }

    // The timestamp, tap count and previous position are not used: the slot
    // keeps its own history. A touch that finds no free slot is ignored.
    void touchBegan(float x, float y, double timestamp, int tapCount, float prevX, float prevY, Key key);
    void touchMoved(float x, float y, double timestamp, int tapCount, float prevX, float prevY, Key key);
    void touchEnded(float x, float y, double timestamp, int tapCount, float prevX, float prevY, Key key);
    void touchCancelled(float x, float y, double timestamp, int tapCount, float prevX, float prevY, Key key);

    using TouchScreenBase::touchBegan;
    using TouchScreenBase::touchCancelled;
    using TouchScreenBase::touchEnded;
    using TouchScreenBase::touchMoved;

    // A coordinate truncated toward zero into the 16-bit range (NaN gives 0).
    static short toCoordinate(float v);

private:
    using BaseOperation = void (TouchScreenBase::*)(const Point2D<short>&, int);
    void route(BaseOperation op, float x, float y, Key key);

    short m_left;
    short m_right;
    short m_top;
    short m_bottom;
};
