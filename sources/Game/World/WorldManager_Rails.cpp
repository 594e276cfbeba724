// The grind rail under the board. While the skater is not grinding, each
// update looks for the rail segment of the current area (then of the
// background) that passes through the board's box closest to the board,
// and tells the skater which rail, which point and which way it faces on
// it; while it grinds with the board on the rail, sparks fly.

#include "Game/World/WorldManager.h"

#include "Core/Application.h"
#include "Game/Camera/ITargetable.h"
#include "Game/Skate/ISkater.h"
#include "Game/Skate/SkaterRail.h"
#include "Game/World/MeshBufferPositions.h"
#include "Game/World/SceneNodeGameData.h"
#include "Game/World/SegmentBox.h"
#include "Game/World/SimpleAnimatedWorldObject.h"
#include "core/CMatrix4.h"
#include "core/engineMath.h"
#include "scene/IMesh.h"
#include "scene/IMeshSceneNode.h"

#include <cmath>

using engine::core::vector3df;
using engine::scene::ISceneNode;

namespace {

constexpr double kNoRail = 100000000.0;
// How far around a rail's box (in x and y) the board is looked for.
constexpr float kRailMargin = 50.0f;
// A rail of two vertices closer than this (squared) is never grindable.
constexpr float kShortRail = 10000.0f;
constexpr char kSparkClip[] = "FX_spark_midle";

// The vector in x and y, of length 1; zero stays zero.
vector3df Flat(const vector3df& v)
{
    const float length = std::sqrt(v.X * v.X + v.Y * v.Y);
    return length > 0.0f ? vector3df(v.X / length, v.Y / length, 0.0f) : vector3df(0.0f, 0.0f, 0.0f);
}

// The angle between two flat unit vectors (a right angle when one is zero).
float Angle(const vector3df& a, const vector3df& b)
{
    const float dot = a.X * b.X + a.Y * b.Y;
    return std::acos(dot > 1.0f ? 1.0f : dot < -1.0f ? -1.0f : dot);
}

vector3df ClosestOnSegment(const vector3df& q, const vector3df& a, const vector3df& b)
{
    const vector3df ab = b - a;
    const float t = (q - a).dotProduct(ab) / ab.dotProduct(ab);
    return a + ab * (t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t);
}

int SoundType(const SceneNodeGameData& data)
{
    if (data.wood)
        return SkaterRail::kWood;
    if (data.metal)
        return SkaterRail::kMetal;
    return data.asphalt ? SkaterRail::kAsphalt : -1;
}

// The board's probe point: the collision object's origin lowered by the
// half height along its up row.
vector3df ProbePoint(const ISkater& skater)
{
    const btTransform transform = skater.GetWorldTransform();
    const btVector3 q = transform.getOrigin() - transform.getBasis().getRow(2) * skater.GetHalfHeight();
    return vector3df(q.x(), q.y(), q.z());
}

// The skater faces against the rail when its forward axis (its local y,
// reversed in goofy stance) turns a right angle or more from the way the
// rail runs, which is the end of the segment its velocity points to.
bool FacesAgainstRail(ISkater& skater, const SkaterRail& rail)
{
    vector3df toStart = Flat(rail.segmentStart - rail.point);
    vector3df toEnd = Flat(rail.segmentEnd - rail.point);
    // At an end point the way to that end is the other way reversed.
    if (toStart == vector3df(0.0f, 0.0f, 0.0f))
        toStart = -toEnd;
    if (toEnd == vector3df(0.0f, 0.0f, 0.0f))
        toEnd = -toStart;
    const btVector3 v = skater.GetVelocity();
    const vector3df velocity = Flat(vector3df(v.x(), v.y(), v.z()));
    const vector3df direction = Angle(velocity, toStart) < Angle(velocity, toEnd) ? toEnd : toStart;
    ITargetable* target = skater.GetTarget();
    engine::core::matrix4 rotation;
    rotation.setRotationDegrees(target ? target->GetTargetOrientation() : vector3df(0.0f, 0.0f, 0.0f));
    vector3df forward(0.0f, 1.0f, 0.0f);
    rotation.rotateVect(forward);
    if (skater.IsGoofy())
        forward = -forward;
    return Angle(Flat(forward), direction) >= engine::core::HALF_PI;
}

} // namespace

void WorldManager::UpdateSpline()
{
    if (!m_skater)
        return;
    if (!m_skater->IsOnGrind()) {
        m_grindSparkStarted = false;
        if (m_sparkFx && m_sparkFx->GetSceneNode())
            m_sparkFx->GetSceneNode()->setVisible(false);
        SkaterRail& rail = m_skater->Rail();
        rail.reversed = false;
        rail.buffer = nullptr;
        rail.segment = -1;
        double best = kNoRail;
        if (m_currentArea != -1)
            best = UpdateAreaSpline(m_currentArea, best);
        if (m_backgroundArea != -1 && m_backgroundArea != m_currentArea)
            UpdateAreaSpline(m_backgroundArea, best);
        return;
    }
    if (!m_skater->HasGrindContact() || !m_sparkFx || !m_sparkFx->GetSceneNode())
        return;
    if (!m_grindSparkStarted) {
        m_sparkFx->SetAnim(kSparkClip, true, 1.0f);
        m_grindSparkStarted = true;
    }
    ITargetable* target = m_skater->GetTarget();
    if (target)
        m_sparkFx->SetRotation(target->GetTargetOrientation());
    m_sparkFx->GetSceneNode()->setVisible(true);
    m_sparkFx->Update(int(Application::getDT(false) * 1000.0f));
}

double WorldManager::UpdateAreaSpline(int area, double best)
{
    if (area < 0 || area >= kMaxAreas || !m_skater)
        return best;
    const vector3df q = ProbePoint(*m_skater);
    const engine::core::aabbox3df board = m_skater->getSkateboardAABB();
    SkaterRail& rail = m_skater->Rail();
    bool taken = false;
    for (ISceneNode* node : m_grindNodes[area]) {
        ISceneNode* parent = node->getParent();
        const SceneNodeGameData* data = GameDataOf(parent);
        if (!data)
            continue;
        const vector3df origin = parent->getPosition();
        const engine::core::aabbox3df& box = node->getBoundingBox();
        if (q.X < box.MinEdge.X + origin.X - kRailMargin || q.X > box.MaxEdge.X + origin.X + kRailMargin ||
            q.Y < box.MinEdge.Y + origin.Y - kRailMargin || q.Y > box.MaxEdge.Y + origin.Y + kRailMargin)
            continue;
        engine::scene::IMesh* mesh = static_cast<engine::scene::IMeshSceneNode*>(node)->getMesh();
        if (!mesh || mesh->getMeshBufferCount() != 1)
            continue;
        const engine::scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0);
        const MeshBufferPositions vertices(*buffer);
        const unsigned count = vertices.Count();
        if (count < 2 || (count == 2 && (vertices[1] - vertices[0]).getLengthSQ() < kShortRail))
            continue;
        for (unsigned i = 0; i + 1 < count; ++i) {
            const vector3df a = vertices[i] + origin;
            const vector3df b = vertices[i + 1] + origin;
            if (a == b || !SegmentTouchesBox(a, b, board))
                continue;
            const vector3df closest = ClosestOnSegment(q, a, b);
            const double distance = double((closest - q).getLengthSQ());
            if (distance >= best)
                continue;
            best = distance;
            taken = true;
            rail.buffer = buffer;
            rail.segment = int(i);
            rail.point = closest;
            rail.parentPosition = origin;
            rail.segmentStart = a;
            rail.segmentEnd = b;
            rail.lip = data->lip;
            rail.onlyLip = data->onlyLip;
            rail.challengeId = data->challengeId;
            rail.grindIndex = data->grindIndex;
            rail.part = data->part;
            rail.glowSpline = data->glowSpline;
            rail.soundType = SoundType(*data);
            rail.challenge10 = data->challengeId == 10;
        }
    }
    if (taken && FacesAgainstRail(*m_skater, rail))
        rail.reversed = true;
    return best;
}
