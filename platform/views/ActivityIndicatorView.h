#pragma once
// The platform's spinner as a view (the large white style): twelve dots on a
// ring, the lit one going round while it animates. A stopped spinner hides
// itself, as the platform's does. It takes no touches.

#include "platform/views/View.h"

namespace platform {

class ActivityIndicatorView : public View
{
public:
    static constexpr int DOTS = 12;
    // Turns a second.
    static constexpr double TURNS_PER_SECOND = 1.0;

    explicit ActivityIndicatorView(const ViewFrame& frame);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }

    // The dot lit at that time of the run loop's clock.
    static int litDot(double now);

    void paint(ViewPainter& painter) const override;

private:
    bool m_animating = false;
};

} // namespace platform
