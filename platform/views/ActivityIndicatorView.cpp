/*
 * Draws a spinner whose lit dot is worked out afresh from the run loop's clock at each paint, so
 * no position is stored between frames. Starting and stopping only flip a flag and the hidden
 * state.
 */
#include "platform/views/ActivityIndicatorView.h"

#include "platform/runloop/RunLoop.h"
#include "platform/graphics/ViewPainter.h"

#include <algorithm>
#include <cmath>

namespace platform {

ActivityIndicatorView::ActivityIndicatorView(const ViewFrame& frame) : View(frame)
{
    setUserInteractionEnabled(false);
    setHidden(true);
}

void ActivityIndicatorView::startAnimating()
{
    m_animating = true;
    setHidden(false);
}

void ActivityIndicatorView::stopAnimating()
{
    m_animating = false;
    setHidden(true);
}

int ActivityIndicatorView::litDot(double now)
{
    // Only the fraction of a turn counts: at 2.25 seconds it is 0.25, times 12 dots, so dot 3 is
    // lit.
    const double turns = now * TURNS_PER_SECOND;
    return static_cast<int>((turns - std::floor(turns)) * DOTS) % DOTS;
}

// Dots fade behind the lit one, clockwise from the top.
void ActivityIndicatorView::paint(ViewPainter& painter) const
{
    const float size = std::min(width(), height());
    const float dot = size / 7.0f;
    // The radius runs to the dots' centres, so the ring just fills the shorter side: a size of 70
    // gives dots of 10 on a radius of 30.
    const float radius = (size - dot) / 2.0f;
    const int lit = litDot(RunLoop::now());
    for (int i = 0; i < DOTS; ++i) {
        const float angle = float(i) * 2.0f * float(M_PI) / DOTS;
        const float x = width() / 2.0f + radius * std::sin(angle) - dot / 2.0f;
        const float y = height() / 2.0f - radius * std::cos(angle) - dot / 2.0f;
        // Adding DOTS keeps the difference from going negative: with dot 3 lit, dot 2 is 1 behind
        // and dot 4 is 11 behind, the faintest at alpha 0.3.
        const int behind = (lit - i + DOTS) % DOTS;
        const float alpha = 1.0f - 0.7f * float(behind) / float(DOTS - 1);
        painter.fillRect({ x, y, dot, dot }, { 1.0f, 1.0f, 1.0f, alpha });
    }
}

} // namespace platform
