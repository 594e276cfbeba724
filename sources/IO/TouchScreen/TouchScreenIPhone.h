#pragma once
// The platform entry of the touch screen. The main view hands it every touch
// event in landscape coordinates with the identity of the platform's touch
// object, which picks the touch's slot.
//
// Touches come between frames and the game reads them in its update passes,
// which a fast display's frames do not all run. A touch that ends before any
// pass saw it down, or saw its last move, stays down there until the next
// pass has seen it, so a short tap or a flick between two game steps still
// reaches the game.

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

    // The end held for a pass comes first; then the slots are the pass's.
    void update(double dt) override;

    using TouchScreenBase::touchBegan;
    using TouchScreenBase::touchCancelled;
    using TouchScreenBase::touchEnded;
    using TouchScreenBase::touchMoved;

    // A coordinate truncated toward zero into the 16-bit range (NaN gives 0).
    static short toCoordinate(float v);

private:
    using BaseOperation = void (TouchScreenBase::*)(const Point2D<short>&, int);
    // The operation on a slot, at the touch's point.
    void apply(BaseOperation op, float x, float y, int slot);
    // The operation on the touch's slot, which it answers; -1 when none is free.
    int route(BaseOperation op, float x, float y, Key key);
    // Ends the touch now, or after the next pass while none has seen it down
    // at its last point.
    void end(BaseOperation op, float x, float y, Key key);

    // Ended (or cancelled, the same to the slots) but kept down for a pass.
    bool m_endHeld[MAX_TOUCHES] = {};
    // Down, or moved, since the last pass.
    bool m_unseen[MAX_TOUCHES] = {};

    short m_left;
    short m_right;
    short m_top;
    short m_bottom;
};
