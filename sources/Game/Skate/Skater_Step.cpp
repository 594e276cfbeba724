// The skater's three fixed-step operations and the hand-over of the physics
// result to the scene node. The world calls them in this order per step
// (SkaterFixedSteps): UpdatePrePhysic, collision detection, updateAction,
// UpdatePostPhysic. updateAction moves the ghost and never turns it.

#include "Game/Skate/Skater.h"

#include "Core/Application.h"
#include "Game/Camera/ChaseCamera.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/Skate/Skateboard.h"
#include "core/quaternion.h"
#include "scene/ISceneNode.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <cassert>
#include <cmath>

namespace {

bool IsPlayingBack()
{
    const ReplayManager* replay = Application::GetInstance().m_replayManager;
    return replay && replay->GetState() == ReplayManager::STATE_PLAYING;
}

} // namespace

void Skater::UpdatePrePhysic(int ms)
{
    if (ms <= 0 || m_animQueue.empty() || !m_pendingAnimSet)
        return;
    m_pendingAnimSet = false;
    m_needAccelerateAfterCollision = false;
    SetAnim(m_pendingAnim.name, m_pendingAnim.loop, 200.0f, 1.0f, 1.0f);
}

void Skater::updateAction(btCollisionWorld* world, btScalar dt)
{
    if (dt > 1.0f)
        return;
    UpdateRampCollision(world);
    UpdateMovement(world, dt);
    ReactToCollision(world);

    // The contact of this step's sweep is what the next step's reaction reads.
    m_touchingContact = false;
    m_touchingNormal.setZero();
    m_sweepHitObject = nullptr;
    m_collisionContactCount = 0;
    m_currentPosition = m_targetPosition = m_ghostObject->getWorldTransform().getOrigin();
    if (m_walkDirection.length() > 0.0f)
        SweepKeepingRotation(world);

    CalcGroundDistAndRot(world);
    if (m_snapToGround) {
        SetOnGround(world);
        m_snapToGround = false;
    }
    CastAllRays(world, dt);
    UpdateGroundCollision(world);
    UpdateWallCollision(world);
    UpdateHints();
    AssertConsistentState();
}

void Skater::AssertConsistentState() const
{
    assert(m_grindType >= -1 && m_grindType < kGrindTypeCount && "grind type outside the grind clip table");
    assert(m_lipType >= -1 && m_lipType < kLipTypeCount && "lip type outside the lip clip table");
    assert(m_balanceAxis >= 0 && m_balanceAxis <= 2 && "balance axis neither none, forward-back nor left-right");
    // The balance drifts the first kind it finds: a second would share its angle.
    assert(int(m_isManual) + int(m_isGrindBalancing) + int(m_isLipBalancing) <= 1 && "more than one balance runs");
    assert((m_isOnGrind || (!m_isGrindBalancing && !m_isLipBalancing)) && "a rail balance runs off the rail");
    assert((m_isOnGrind || !m_lipExiting) && "a lip exit plays off the rail");
    assert((!m_isGrindBalancing || m_grindType >= 0) && "a grind balance runs without a grind type");
    assert((!m_isLipBalancing || m_lipType >= 0) && "a lip balance runs without a lip type");
    assert((!m_isManual || m_manualKind == 1 || m_manualKind == 2) && "a manual runs on neither tail nor nose");
    // A bail ends every balance (BailTrick stops it) and no balance starts during one.
    assert((!m_isBailing || (!m_isManual && !m_isGrindBalancing && !m_isLipBalancing)) && "a balance runs in a bail");
    // The combo's table never grows past its end (FindOrAddTrick).
    assert(m_completedTrickCount >= 0 && m_completedTrickCount <= kMaxCompletedTricks &&
           "trick count beyond its table");
}

void Skater::SweepKeepingRotation(btCollisionWorld* world)
{
    btTransform& transform = m_ghostObject->getWorldTransform();
    const btMatrix3x3 basis = transform.getBasis();
    SkaterStepForwardAndStrafe(world, m_walkDirection);
    transform.setBasis(basis);
    transform.setOrigin(m_currentPosition);
}

void Skater::UpdatePostPhysic(int ms)
{
    if (ms < 1)
        return;
    if (!m_chaseCamera || !m_chaseCamera->FreeCamMovesWithInput())
        UpdateScript(ms);
    if ((m_controlUpdate[2] || m_controlUpdate[3]) && m_staticAnimActive) {
        // Passed on as it is, zero or below past 45 degrees of lean.
        const float weight = 1.0f - std::fabs(m_turnLean) / 45.0f;
        SetStaticAnimWeight(weight);
        m_skateboard->SetStaticAnimWeight(weight);
    }
    AnimatedWorldObject::Update(ms);

    const btTransform& transform = m_ghostObject->getWorldTransform();
    const btVector3 feet = transform.getOrigin() - m_halfHeight * transform.getBasis()[2];
    m_position.set(feet.x(), feet.y(), feet.z());
    UpdateSceneNode();
    AssertConsistentState();
}

void Skater::UpdateSceneNode()
{
    m_previousPosition = m_node->getAbsolutePosition();
    m_node->setPosition(m_position);
    if (!IsPlayingBack()) {
        engine::core::vector3df degrees = GetTargetOrientation();
        // An air turn shows the take-off rotation, except in a vert air not
        // launched straight up.
        const bool vertAir = m_inVertAir && m_vertAirFlag2 && !m_launchedStraightUp;
        if (m_isAirTurning && !vertAir) {
            btQuaternion q;
            m_takeOffTransform.getBasis().getRotation(q);
            degrees = GetTargetOrientation(q);
        }
        m_node->setRotation(engine::core::quaternion(degrees * engine::core::DEGTORAD));
    }
    m_node->updateAbsolutePosition(false);
    m_sceneNodeUpdates += 5.0f;
}
