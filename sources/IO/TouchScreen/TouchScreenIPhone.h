#pragma once
// The platform's touch screen over the game's 480 x 320 landscape space.

#include "IO/TouchScreen/TouchScreenBase.h"

class TouchScreenIPhone : public TouchScreenBase
{
public:
    TouchScreenIPhone(float left, float top, float right, float bottom);

    short getLeftBound() const override { return m_left; }
    short getRightBound() const override { return m_right; }
    short getTopBound() const override { return m_top; }
    short getBottomBound() const override { return m_bottom; }

private:
    short m_left;
    short m_right;
    short m_top;
    short m_bottom;
};
