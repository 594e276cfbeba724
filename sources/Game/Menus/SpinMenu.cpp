/*
 * Runs the carousel: it loads a wheel and camera from a descriptor, hangs the items on the wheel's
 * slots and turns them one position per clip. Advance drives each frame: finger input comes first,
 * the scene update moves the clip, endTurns settles a finished turn and rampSpeed sets the playing
 * speed. m_target names the position shown on the middle slot, and a change to it takes effect on
 * the wheel through UpdateWheelState; m_position takes its value when Stay settles the turn.
 */
#include "Game/Menus/SpinMenu.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "EngineDevice.h"
#include "Game/Camera/AnimatedCamera.h"
#include "Game/Menus/AnimatedWheel.h"
#include "Game/Menus/SpinMenuDescriptor.h"
#include "Game/World/SimpleAnimatedWorldObject.h"
#include "Utils/SceneNodeTraverseTools.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNode.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

namespace {

constexpr const char* kStatic = "static";
constexpr const char* kClockwise = "right2left";
constexpr const char* kCounterClockwise = "left2right";
// A backwards turn counts as back at its start below this many milliseconds.
constexpr float kStartMs = 0.01f;
constexpr float kLongestStep = 0.5f;
// Bounds of m_speed alone; turnSpeed multiplies by m_speedFactor afterwards, so the wheel's scale
// can lie outside them.
constexpr float kMinSpeed = 1.0f;
constexpr float kMaxSpeed = 4.0f;

engine::scene::ISceneManager* deviceSceneManager()
{
    engine::EngineDevice* device = Application::GetInstance().m_device;
    return device ? device->getSceneManager() : nullptr;
}

} // namespace

SpinMenu::SpinMenu(const char* descriptorPath, engine::scene::ISceneNode** itemNodes, unsigned* itemIds,
                   unsigned itemCount, ICarouselWheel* wheel)
    : m_itemNodes(itemNodes), m_itemIds(itemIds), m_turns(wheel)
{
    const char* path = descriptorPath ? descriptorPath : "";
    SpinMenuDescriptor descriptor(path);
    if (!descriptor.IsValid())
        return; // refused and logged by the descriptor
    if (itemCount == 0 || !itemNodes || !itemIds) {
        Logs::errorf("carousel \"%s\" has no items; it shows none", path);
        return;
    }
    engine::scene::ISceneManager* engineScene = deviceSceneManager();
    if (!engineScene) {
        Logs::errorf("carousel \"%s\": no engine scene manager", path);
        return;
    }
    // m_itemCount is set only after the last check, so each refusal above leaves IsValid false and
    // the scene pointers null.
    m_itemCount = itemCount;
    m_slotCount = static_cast<unsigned>(descriptor.m_slotCount);
    m_touchRect[0] = descriptor.m_touchLeft;
    m_touchRect[1] = descriptor.m_touchTop;
    m_touchRect[2] = descriptor.m_touchRight;
    m_touchRect[3] = descriptor.m_touchBottom;
    m_sceneManager = engineScene->createNewSceneManager(false);
    m_parkingSceneManager = engineScene->createNewSceneManager(false);
    build(descriptor, path);

    UpdateWheelState();
    // Stay and Update are virtual, but inside a constructor they run SpinMenu's own versions, so a
    // subclass override takes no part here.
    Stay();
    Update();
    m_camera->UpdateViewMatrix();
    m_camera->UpdateProjectionMatrix();
}

SpinMenu::~SpinMenu()
{
    for (engine::scene::ISceneManager* manager : { m_sceneManager, m_parkingSceneManager }) {
        if (manager) {
            manager->clear();
            manager->drop();
        }
    }
    delete m_camera;
    delete m_wheel;
    delete[] m_slots;
}

void SpinMenu::build(const SpinMenuDescriptor& descriptor, const char* descriptorPath)
{
    m_wheel = new SimpleAnimatedWorldObject(-1);
    m_wheel->Load(descriptor.m_modelFile.get(), descriptor.m_animationFile.get());
    if (!m_turns) {
        m_ownWheel.reset(new AnimatedWheel(*m_wheel));
        m_turns = m_ownWheel.get();
    }
    m_camera = new AnimatedCamera(m_sceneManager, descriptor.m_cameraFile.get());
    if (!m_camera->GetCamera())
        Logs::errorf("carousel \"%s\" has no camera; it draws nothing", descriptorPath);
    m_sceneManager->setActiveCamera(m_camera->GetCamera());
    engine::scene::ISceneNode* root = m_sceneManager->getRootSceneNode();
    root->addChild(m_wheel->GetSceneNode());
    SceneNodeTraverseTools::SetCulling(root, engine::scene::EAC_FRUSTUM_BOX);
    findSlots(descriptor);
}

void SpinMenu::findSlots(const SpinMenuDescriptor& descriptor)
{
    m_slots = new engine::scene::ISceneNode*[m_slotCount]();
    for (unsigned j = 0; j < m_slotCount; ++j) {
        char name[SpinMenuDescriptor::SLOT_NAME_CAPACITY];
        if (descriptor.SlotName(j + 1, name, sizeof name))
            m_slots[j] = m_wheel->FindSceneNode(name);
        if (!m_slots[j])
            Logs::errorf("carousel wheel \"%s\" has no slot %u (\"%s\"); it stays empty", descriptor.m_modelFile.get(),
                         j + 1, name);
    }
}

unsigned SpinMenu::PositionOfSlot(unsigned j) const
{
    assert(m_itemCount > 0);
    // Signed, so that slots left of the middle wrap to the positions before
    // the target whatever the counts.
    const int64_t count = m_itemCount;
    // With five slots, three items and target 0, slot 0 gives 0 + 0 - 2 = -2, whose remainder -2
    // is raised by 3 to position 1; slot 2 gives 0, the target itself.
    const int64_t q = (static_cast<int64_t>(m_target) + j - (static_cast<int64_t>(m_slotCount) - 1) / 2) % count;
    return static_cast<unsigned>(q < 0 ? q + count : q);
}

void SpinMenu::UpdateWheelState()
{
    if (!IsValid())
        return;
    // Parking the items first empties the slots of the last arrangement, so an item that no slot
    // names now does not remain on the wheel.
    engine::scene::ISceneNode* parking = m_parkingSceneManager->getRootSceneNode();
    for (unsigned i = 0; i < m_itemCount; ++i)
        parking->addChild(m_itemNodes[i]);
    // A node added to a slot leaves its previous one, so an item that two
    // slots name (fewer items than slots) ends on the later. The slots are
    // filled from the ends inwards: the middle slot and its neighbours, the
    // ones shown, keep the target and the items beside it.
    const int middle = static_cast<int>(m_slotCount - 1) / 2;
    // The reach starts from the longer side, and the bounds test drops the missing partner in an
    // even row: with four slots the middle is 1 and the pairs are -1 and 3, 0 and 2, then 1 twice.
    for (int reach = static_cast<int>(m_slotCount) - 1 - middle; reach >= 0; --reach) {
        for (int j : { middle - reach, middle + reach }) {
            if (j >= 0 && j < static_cast<int>(m_slotCount) && m_slots[j])
                m_slots[j]->addChild(itemAt(PositionOfSlot(static_cast<unsigned>(j))));
        }
    }
}

engine::scene::ISceneNode* SpinMenu::itemAt(unsigned position) const
{
    const unsigned id = m_itemIds[position];
    return id < m_itemCount ? m_itemNodes[id] : nullptr;
}

void SpinMenu::playWheel(const char* clip, float speed)
{
    m_turns->SetAnim(clip, false, speed);
    m_turns->PlayCurAnimFromStart();
}

void SpinMenu::Stay()
{
    m_direction = 1.0f;
    m_state = STATE_IDLE;
    if (m_turns)
        playWheel(kStatic, 1.0f);
    // Clearing this lets startTurn accept calls again after a direct one. m_position catches up
    // with m_target here, so the two can differ while a turn runs.
    m_commandTurn = false;
    m_position = m_target;
}

void SpinMenu::RotateCW()
{
    startTurn(true);
}

void SpinMenu::RotateCCW()
{
    startTurn(false);
}

// Written for the clockwise turn; the counter-clockwise one swaps the
// states and clips and moves its target only when it ends.
void SpinMenu::startTurn(bool clockwise)
{
    // A turn begun by a direct call sets m_commandTurn and so runs to its end; only turns begun
    // with m_inputTurn set reach the reversal branches below.
    if (!IsValid() || !m_rotationEnabled || m_commandTurn)
        return;
    const int forward = clockwise ? STATE_CW : STATE_CCW;
    const int back = clockwise ? STATE_CCW_BACK : STATE_CW_BACK;
    const int again = clockwise ? STATE_CW_AGAIN : STATE_CCW_AGAIN;
    const int otherForward = clockwise ? STATE_CCW : STATE_CW;
    const int otherBack = clockwise ? STATE_CW_BACK : STATE_CCW_BACK;
    const int otherAgain = clockwise ? STATE_CCW_AGAIN : STATE_CW_AGAIN;
    if (m_state == forward || m_state == back || m_state == again)
        return;
    // A request against the running turn flips the sign of the scale without restarting the clip,
    // so the wheel goes back from where it is. RotateCCW during STATE_CW gives STATE_CW_BACK, and
    // a further RotateCW gives STATE_CW_AGAIN.
    if (m_state == otherForward || m_state == otherAgain) {
        m_state = back;
        m_direction = -1.0f;
        m_turns->SetScale(-turnSpeed());
        return;
    }
    if (m_state == otherBack) {
        m_state = again;
        m_direction = 1.0f;
        m_turns->SetScale(turnSpeed());
        return;
    }
    // Only a fresh turn uses up a queued step, not a reversal. A direct call with none queued
    // takes the count to -1, which rampSpeed treats like 0.
    --m_pendingSteps;
    m_state = forward;
    m_direction = 1.0f;
    if (clockwise) {
        // Adding m_itemCount first keeps the unsigned subtraction from wrapping: from 0 with 5
        // items, (0 + 5 - 1) % 5 is 4.
        m_target = (m_target + m_itemCount - 1) % m_itemCount;
        UpdateWheelState();
    }
    playWheel(clockwise ? kClockwise : kCounterClockwise, turnSpeed());
    if (m_inputTurn)
        m_steppedByInput = true;
    else
        m_commandTurn = true;
}

void SpinMenu::Update()
{
    Advance(Application::getDT(false));
}

void SpinMenu::Advance(float dt)
{
    if (!IsValid())
        return;
    m_steppedByInput = false;
    UpdateTouchScreen(dt);
    m_sceneManager->update(engine::scene::SCENE_TIME_FROM_CLOCK, false);
    m_parkingSceneManager->update(engine::scene::SCENE_TIME_FROM_CLOCK, false);
    endTurns();
    rampSpeed(dt);
    UpdateVirtualInput();
    m_camera->UpdateViewMatrix();
    m_camera->UpdateProjectionMatrix();
}

void SpinMenu::endTurns()
{
    const bool ended = !m_turns->IsPlaying();
    // Forward turns end when the clip stops, reversed ones when its time is back near zero. From
    // target 2 of 5, a clockwise turn has 1 from the start and returns to 2 only if cancelled; a
    // counter-clockwise one keeps 2 and takes 3 only if it completes.
    switch (m_state) {
    case STATE_CCW:
    case STATE_CCW_AGAIN:
        if (ended)
            stepForwardAndStay();
        break;
    case STATE_CW:
    case STATE_CW_AGAIN:
        if (ended)
            Stay();
        break;
    case STATE_CW_BACK:
        // Back at its start: undo the target step the clockwise turn took.
        if (m_turns->GetAnimCurrentTime() < kStartMs)
            stepForwardAndStay();
        break;
    case STATE_CCW_BACK:
        if (m_turns->GetAnimCurrentTime() < kStartMs)
            Stay();
        break;
    default:
        break;
    }
}

void SpinMenu::stepForwardAndStay()
{
    m_target = (m_target + 1) % m_itemCount;
    UpdateWheelState();
    Stay();
}

void SpinMenu::rampSpeed(float dt)
{
    // A smaller m_rampTime ramps faster: at dt 0.02, a value of 10 allows a step of 0.2 and 50 a
    // step of 0.04. With one step queued the target speed is left alone and only the ramp time
    // changes.
    if (m_pendingSteps <= 0) {
        m_targetSpeed = 1.0f;
        m_rampTime = 10.0f;
    } else if (m_pendingSteps == 1) {
        m_rampTime = 50.0f;
    }
    const float d = m_targetSpeed - m_speed;
    // The fixed step, capped, so that a long frame cannot make the speed jump.
    const float step = std::min({ 1000.0f / m_rampTime * std::min(dt, kLongestStep) * 0.1f, 0.5f, std::fabs(d) });
    if (std::fabs(d) < 0.05f)
        m_speed = m_targetSpeed;
    else
        m_speed += d > 0 ? step : -step;
    m_speed = std::clamp(m_speed, kMinSpeed, kMaxSpeed);
    // Set on each frame with the sign of m_direction, so a cancelled turn keeps running backwards
    // while its speed changes.
    m_turns->SetScale(m_direction * turnSpeed());
}

void SpinMenu::Render()
{
    if (m_sceneManager)
        m_sceneManager->drawAll(nullptr);
}
