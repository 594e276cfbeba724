// The carousel's finger input: the touch in slot 0, its drag steps, the
// ring of the last five frames' movements and the flings measured from it.

#include "Game/Menus/SpinMenu.h"

#include "Core/Application.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDragThreshold = 8;
// A release flings when the ring sums past this many pixels.
constexpr float kReleaseFling = 100.0f;
// A drag tests its speed from this sum on, and queues a step past the band.
constexpr float kDragSpeedTest = 10.0f;
constexpr float kDragFling = 140.0f;

enum TouchPhase
{
    TOUCH_NONE = 0,
    TOUCH_BEGAN = 1,
    TOUCH_DRAGGED = 2,
    TOUCH_FLUNG_LEFT = 3,
    TOUCH_FLUNG_RIGHT = 4,
};

enum DragCode
{
    DRAG_LEFT = 3,
    DRAG_RIGHT = 4,
};

} // namespace

// Runs one frame of finger input: the touch id and drag direction are found anew, then the touch
// is either released or followed, and last the movement goes into the ring. Because the push comes
// at the end, sums taken during the frame cover earlier frames, except after a reversal, which
// stores its own movement first.
void SpinMenu::UpdateTouchScreen(float dt)
{
    const TouchScreenBase* screen = Application::GetInstance().m_touchScreen;
    m_touchId = -1;
    m_dragDir = 0;
    if (screen) {
        const TouchScreenBase::IDList ids = screen->getTouchIDList();
        if (std::find(ids.ids, ids.ids + ids.count, FOLLOWED_TOUCH) != ids.ids + ids.count)
            m_touchId = FOLLOWED_TOUCH;
    }
    m_flingSteps = 0;
    float movement = 0.0f;
    if (m_touchId < 0)
        releaseTouch();
    else
        followTouch(*screen, dt, movement);
    // Steps still waiting are raised to this frame's count, not added to it: 2 waiting and 1 new
    // stay 2.
    m_pendingSteps = std::max(m_pendingSteps, m_flingSteps);
    pushRing(movement, dt);
}

// Runs in each frame without the followed touch. After a fling the phase is still set in the next
// such frame, but the ring then holds a single zero movement, so nothing more is queued and the
// phase falls back to none.
void SpinMenu::releaseTouch()
{
    const bool wasTouched = m_touchPhase != TOUCH_NONE;
    m_touchPhase = TOUCH_NONE;
    if (wasTouched && m_multiStep && m_ringCount > 0) {
        const float s = ringSum();
        if (std::fabs(s) > kReleaseFling) {
            m_touchPhase = s < 0 ? TOUCH_FLUNG_LEFT : TOUCH_FLUNG_RIGHT;
            float speed = 0.0f;
            const int steps = flingSteps(s, kReleaseFling, speed);
            queueSpeed(speed);
            m_pendingSteps = std::max(m_pendingSteps, steps);
        }
    }
    m_ringCount = 0;
    m_ringIndex = 0;
}

void SpinMenu::followTouch(const TouchScreenBase& screen, float dt, float& movement)
{
    if (m_touchPhase == TOUCH_NONE) {
        m_firstPoint = screen.getFirstTouchPoint(FOLLOWED_TOUCH);
        m_refX = m_firstPoint ? m_firstPoint->x : 0;
        m_refY = m_firstPoint ? m_firstPoint->y : 0;
        m_touchPhase = TOUCH_BEGAN;
        m_dragThreshold = kDragThreshold;
    }
    const Point2D<short>* current = screen.getTouchPoint(FOLLOWED_TOUCH);
    // A touch that began outside the rectangle never turns the carousel.
    if (!m_firstPoint || !current || !inTouchRect(*m_firstPoint))
        return;
    const Point2D<short>& point = *current;
    const float dx = static_cast<float>(point.x - m_refX);
    movement = dx;
    if (!inTouchRect(point))
        return;
    if (dx < static_cast<float>(-m_dragThreshold))
        m_dragDir = 1;
    else if (dx > static_cast<float>(m_dragThreshold))
        m_dragDir = 2;
    else {
        // The reference point stays, so slow drags add up: at 5 pixels a frame the first frame
        // counts as 0 and the second, at 10, passes the threshold of 8 and takes a step.
        movement = 0.0f;
        return;
    }
    takeDragStep(point, movement, dt);
}

void SpinMenu::takeDragStep(const Point2D<short>& point, float movement, float dt)
{
    m_refX = point.x;
    m_refY = point.y;
    m_touchPhase = TOUCH_DRAGGED;
    m_dragThreshold = kDragThreshold;
    m_dragCode = m_dragDir == 1 ? DRAG_LEFT : DRAG_RIGHT;
    if (m_dragCode != m_prevDragCode) {
        // A reversal starts over: normal speed, nothing queued, and a ring
        // holding this movement alone (the frame's end writes it once more).
        m_targetSpeed = m_speed = 1.0f;
        m_ringDelta[0] = movement;
        m_ringDt[0] = dt;
        m_ringCount = 1;
        m_ringIndex = 1;
        m_flingSteps = m_pendingSteps = 0;
    }
    m_prevDragCode = m_dragCode;
    if (!m_multiStep)
        return;
    const float s = ringSum();
    if (std::fabs(s) < kDragSpeedTest)
        return;
    float speed = 0.0f;
    m_flingSteps = flingSteps(s, kDragFling, speed);
    if (m_flingSteps > 0)
        queueSpeed(speed);
}

// Maps a ring sum to steps and speed by its size. The bounds are strict: 240 gives 2 steps at 2.0,
// 241 gives 3 at 2.5. At 120 a release (lowest 100) gets 1 step and a drag (lowest 140) none;
// speed is left alone when the result is 0.
int SpinMenu::flingSteps(float s, float lowest, float& speed)
{
    const float size = std::fabs(s);
    if (size > 240.0f) {
        speed = 2.5f;
        return 3;
    }
    if (size > 200.0f) {
        speed = 2.0f;
        return 2;
    }
    if (size > lowest) {
        speed = 1.5f;
        return 1;
    }
    return 0;
}

void SpinMenu::queueSpeed(float speed)
{
    // A weaker fling cannot slow a faster one that is already set.
    m_targetSpeed = std::max(m_targetSpeed, speed);
    m_rampTime = 100.0f;
}

float SpinMenu::ringSum() const
{
    float s = 0.0f;
    for (int i = 0; i < m_ringCount; ++i)
        s += m_ringDelta[i];
    return s;
}

// Overwrites the oldest entry once the ring is full. Entries fill from index 0 after a reset,
// which is why ringSum can add the first m_ringCount of them.
void SpinMenu::pushRing(float movement, float dt)
{
    m_ringDelta[m_ringIndex] = movement;
    m_ringDt[m_ringIndex] = dt;
    m_ringCount = std::min(m_ringCount + 1, RING_SIZE);
    m_ringIndex = (m_ringIndex + 1) % RING_SIZE;
}

bool SpinMenu::inTouchRect(const Point2D<short>& point) const
{
    return point.x >= m_touchRect[0] && point.y >= m_touchRect[1] && point.x <= m_touchRect[2] &&
        point.y <= m_touchRect[3];
}

void SpinMenu::UpdateVirtualInput()
{
    m_inputTurn = true;
    // Queued steps go before the live drag and take their side from m_dragCode, which outlasts the
    // lifted finger, whereas m_dragDir is cleared at the start of UpdateTouchScreen.
    if (m_multiStep && m_pendingSteps > 0) {
        if (m_dragCode == DRAG_LEFT)
            RotateCCW();
        else
            RotateCW();
    } else if (m_touchId >= 0) {
        if (m_dragDir == 1)
            RotateCCW();
        else if (m_dragDir == 2)
            RotateCW();
    }
    m_inputTurn = false;
}
