#pragma once
// A 3D carousel: a wheel model with a row of slot nodes, its own scene and
// camera, turned one item at a time by a finger or by direct calls.
//
// Items never move by themselves: a turn plays the wheel's "right2left"
// (clockwise) or "left2right" (counter-clockwise) clip once, and when it
// ends the items are re-parented one slot along and the wheel returns to
// "static". Items on no slot wait in a second scene that is never drawn.
// Fast swipes (with m_multiStep) queue up to three steps and play them
// faster; the speed ramps back to 1.0 on the fixed step.
//
// Turn states (m_state): 0 idle; 1 clockwise; 2 counter-clockwise; 3 and
// 4 a counter-clockwise or clockwise turn playing backwards (cancelled); 5
// and 6 a cancelled clockwise or counter-clockwise turn playing forwards
// again. Every turn ends in Stay(), state 0.
//
// A carousel whose descriptor is refused, or that has no items, is logged
// and stays empty: it never turns and draws nothing. A slot node the wheel
// lacks is logged and stays null; items meant for it are left off.
//
// Owners read and write the public members directly, as the menus did.
//
// SpinMenu.cpp holds the build, the turns and the drawing; SpinMenu_Touch.cpp
// the finger input (the followed touch, its drag steps and the flings).

#include "IO/TouchScreen/Point2D.h"

#include <memory>

namespace engine {
namespace scene {
class ISceneManager;
class ISceneNode;
} // namespace scene
} // namespace engine

class AnimatedCamera;
class ICarouselWheel;
class SimpleAnimatedWorldObject;
class SpinMenuDescriptor;
class TouchScreenBase;

class SpinMenu
{
public:
    static constexpr int RING_SIZE = 5;
    // The touch-screen slot a carousel follows.
    static constexpr int FOLLOWED_TOUCH = 0;

    enum TurnState
    {
        STATE_IDLE = 0,
        STATE_CW = 1,
        STATE_CCW = 2,
        STATE_CCW_BACK = 3,
        STATE_CW_BACK = 4,
        STATE_CW_AGAIN = 5,
        STATE_CCW_AGAIN = 6,
    };

    // itemNodes and itemIds stay the caller's and must outlive the carousel;
    // itemIds[p] is the itemNodes index of the item at position p. A wheel
    // given here takes the turns in place of the loaded model (which still
    // gives the slots); it stays the caller's.
    SpinMenu(const char* descriptorPath, engine::scene::ISceneNode** itemNodes, unsigned* itemIds, unsigned itemCount,
             ICarouselWheel* wheel = nullptr);
    virtual ~SpinMenu();
    SpinMenu(const SpinMenu&) = delete;
    SpinMenu& operator=(const SpinMenu&) = delete;

    virtual void RotateCW();
    virtual void RotateCCW();
    virtual void Stay();
    // One frame of the owner, on the application's fixed step.
    virtual void Update();
    virtual void Render();

    // One frame whose fixed step is dt seconds.
    void Advance(float dt);
    // Puts the items on the slots for m_target.
    void UpdateWheelState();
    // The carousel position slot j (0-based) names: the middle slot the
    // target, the slots beside it the positions before and after it.
    unsigned PositionOfSlot(unsigned j) const;
    // False for a refused carousel.
    bool IsValid() const { return m_itemCount > 0; }

    engine::scene::ISceneManager* m_sceneManager = nullptr;
    engine::scene::ISceneManager* m_parkingSceneManager = nullptr;
    AnimatedCamera* m_camera = nullptr;
    SimpleAnimatedWorldObject* m_wheel = nullptr;
    engine::scene::ISceneNode** m_slots = nullptr;
    engine::scene::ISceneNode** m_itemNodes = nullptr;
    unsigned* m_itemIds = nullptr;
    unsigned m_itemCount = 0;
    unsigned m_position = 0;
    unsigned m_target = 0;
    float m_speed = 1.0f;
    float m_targetSpeed = 1.0f;
    float m_rampTime = 100.0f;
    float m_speedFactor = 1.0f;
    float m_direction = 1.0f;
    int m_dragThreshold = 8;
    int m_pendingSteps = 0;
    int m_flingSteps = 0;
    bool m_inputTurn = false;
    bool m_steppedByInput = false;
    bool m_commandTurn = false;
    bool m_multiStep = false;
    int m_state = STATE_IDLE;
    bool m_rotationEnabled = true;
    unsigned m_slotCount = 0;
    int m_touchPhase = 0;
    int m_dragCode = 0;
    int m_prevDragCode = 0;
    int m_touchId = -1;
    const Point2D<short>* m_firstPoint = nullptr;
    int m_dragDir = 0;
    int m_refX = 0;
    int m_refY = 0;
    int m_ringCount = 0;
    int m_ringIndex = 0;
    float m_ringDelta[RING_SIZE] = {};
    float m_ringDt[RING_SIZE] = {};
    int m_touchRect[4] = {}; // left, top, right, bottom

private:
    void build(const SpinMenuDescriptor& descriptor, const char* descriptorPath);
    void findSlots(const SpinMenuDescriptor& descriptor);

    // Turns.
    void startTurn(bool clockwise);
    void playWheel(const char* clip, float speed);
    void endTurns();
    void stepForwardAndStay();
    // The node of the item at a position; null for an id outside the items.
    engine::scene::ISceneNode* itemAt(unsigned position) const;
    void rampSpeed(float dt);
    float turnSpeed() const { return m_speed * m_speedFactor; }

    // Finger input.
    void UpdateTouchScreen(float dt);
    void UpdateVirtualInput();
    void releaseTouch();
    void followTouch(const TouchScreenBase& screen, float dt, float& movement);
    void takeDragStep(const Point2D<short>& point, float movement, float dt);
    // The steps and least speed a summed movement s asks for; 0 steps below
    // the lowest band (which is `lowest`).
    static int flingSteps(float s, float lowest, float& speed);
    // Raises the target speed to at least speed, ramping quickly.
    void queueSpeed(float speed);
    float ringSum() const;
    void pushRing(float movement, float dt);
    bool inTouchRect(const Point2D<short>& point) const;

    std::unique_ptr<ICarouselWheel> m_ownWheel;
    ICarouselWheel* m_turns = nullptr;
};
