#pragma once
// The spinner shown over the game view while a request runs.

#include "platform/views/ViewControl.h"

namespace platform {

class ActivityIndicator : public ViewControl
{
public:
    void startAnimating() { m_animating = true; }
    void stopAnimating() { m_animating = false; }
    bool isAnimating() const { return m_animating; }
    void setAlpha(float alpha) { m_alpha = alpha; }
    float alpha() const { return m_alpha; }
    // Whether the spinner shows: in the view, not hidden, turning.
    bool isSpinning() const { return isVisible() && m_animating; }

private:
    bool m_animating = false;
    float m_alpha = 1.0f;
};

} // namespace platform
