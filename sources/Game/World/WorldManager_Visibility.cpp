// What the world draws. Each update decides which areas show in full, which
// only as their low-resolution geometry, whether the sky shows, and which
// challenge markers show; before each 3D render the level of detail inside
// the visible batches follows the distance from the reference point (the
// skater, or the animated camera while it runs) and the helicopter rule.

#include "Game/World/WorldManager.h"

#include "Game/Camera/GenericCamera.h"
#include "Game/Skate/ISkater.h"
#include "Game/World/BatchSegmentInfo.h"
#include "Game/World/MyBatchNode.h"
#include "Game/World/SceneNodeGameData.h"
#include "Game/World/World.h"
#include "RenderingEffects/SunGlowSceneNode.h"
#include "os/Timer.h"
#include "scene/ICameraSceneNode.h"

using engine::core::vector3df;
using engine::scene::ISceneNode;

namespace {

// An area this far outside its low-resolution box still shows in full.
constexpr float kFullDetailMargin = 2000.0f;
// A pipe switch sinks this far once the park's progress opens it.
constexpr float kPipeSwitchSink = 10000.0f;
// Geometry of helicopter value 0 stays hidden this long after the ride.
constexpr engine::u32 kHelicopterHoldMs = 5000;

constexpr int kShown = 1;
constexpr int kHidden = 2;

void SetVisible(ISceneNode* node, bool visible)
{
    if (node)
        node->setVisible(visible);
}

// The distance of r from a box: to its centre, less its half-diagonal.
float BoxDistance(const vector3df& centre, const vector3df& maxEdge, const vector3df& r)
{
    const float d = (centre - r).getLength() - (maxEdge - centre).getLength();
    return d > 0.0f ? d : 0.0f;
}

bool InRange(float d, float minimum, float maximum)
{
    return minimum <= d && d < maximum;
}

bool InsideGrown(const engine::core::aabbox3df& box, float margin, const vector3df& p)
{
    return p.X >= box.MinEdge.X - margin && p.X <= box.MaxEdge.X + margin && p.Y >= box.MinEdge.Y - margin &&
        p.Y <= box.MaxEdge.Y + margin && p.Z >= box.MinEdge.Z - margin && p.Z <= box.MaxEdge.Z + margin;
}

// The segment's own switch, or on for a segment without a record.
engine::u32 Enabled(const MySegment& segment)
{
    return !segment.m_value || segment.m_value->m_enabled;
}

} // namespace

vector3df WorldManager::ReferencePoint(const ISceneNode* cameraNode) const
{
    if (m_cameraAnimActive && cameraNode)
        return cameraNode->getAbsolutePosition();
    ISceneNode* skater = m_skater ? m_skater->GetSceneNode() : nullptr;
    return skater ? skater->getAbsolutePosition() : vector3df(0.0f, 0.0f, 0.0f);
}

void WorldManager::ShowArea(int area, bool batch, bool lowRes, bool staticMeshes)
{
    SetVisible(m_areaBatch[area], batch);
    if (m_lowResSegment[area])
        m_lowResSegment[area]->m_enabled = lowRes;
    SetVisible(m_areaStaticMeshes[area], staticMeshes);
}

// Visibility ------------------------------------------------------------------------------

void WorldManager::UpdateVisibility()
{
    const int areas = std::min(m_areaCount, int(kMaxAreas));
    const int current = m_currentArea;
    const bool inFactory = current >= 0 && current == m_factoryInsideArea;
    const bool inPlant = current >= 0 && current == m_plantInsideArea;

    // The sky.
    const bool indoors = (inFactory || inPlant) && current != m_roadsArea && current != m_backgroundArea;
    SetVisible(m_sky, !indoors);
    SetVisible(m_sunGlow, !indoors);

    // Challenge nodes of the current area, or of all after a replay.
    const bool all = m_skater && m_skater->IsRefreshingAll();
    for (int area = 0; area < areas; ++area) {
        if (area != current && !all)
            continue;
        for (const NodeList* list : { &m_infoNodes[area], &m_animatedNodes[area] })
            for (ISceneNode* node : *list)
                UpdateVisibilityChallengeNode(node);
    }

    // Interiors show alone; outside, both stay hidden.
    for (int area = 0; area < areas; ++area) {
        const bool shown =
            inFactory || inPlant ? area == current : area != m_factoryInsideArea && area != m_plantInsideArea;
        ShowArea(area, shown, shown, shown);
    }

    // Far areas show their low-resolution geometry only.
    const ISceneNode* cameraNode = m_activeCamera ? m_activeCamera->GetCamera() : nullptr;
    const vector3df reference = ReferencePoint(cameraNode);
    for (int area = 0; area < areas; ++area) {
        if (!m_areaBatch[area] || !m_areaBatch[area]->isVisible() || area == m_roadsArea || area == m_backgroundArea)
            continue;
        const bool near = area == current || InsideGrown(m_lowResBox[area], kFullDetailMargin, reference);
        ShowArea(area, near, !near, near);
    }

    if (m_lowResBatch)
        m_lowResBatch->ForEachSegment([](MySegment& segment) { segment.Enabled = Enabled(segment); });
}

void WorldManager::UpdateVisibilityChallengeNode(ISceneNode* node)
{
    SceneNodeGameData* data = GameDataOf(node);
    if (!data)
        return;
    const bool challengeRuns = m_skater && m_skater->GetCurrentChallenge();
    const int running = m_skater ? m_skater->GetCurrentChallengeNumber() : -1;
    const bool ofRunning = data->challengeId == running;
    auto show = [&](int from, int to, bool visible) {
        if (data->visibilityState == from) {
            data->visibilityState = to;
            node->setVisible(visible);
        }
    };

    if (data->pipeSwitch) {
        const bool open =
            (m_skater && m_skater->IsUnlocked()) || World::GetInstance().m_gameMode == World::MODE_FREE_RIDE;
        data->visibilityState = open ? kHidden : kShown;
        if (open) {
            vector3df at = node->getPosition();
            at.Z -= kPipeSwitchSink;
            node->setPosition(at);
            data->pipeSwitch = false;
        }
    }
    if (data->arrows) {
        if (challengeRuns && ofRunning)
            show(kHidden, kShown, true);
        else
            show(kShown, kHidden, false);
    }
    if (data->glow > 0) {
        const uint8_t* flag = m_skater ? m_skater->PartFlag(data->glow) : nullptr;
        if (!ofRunning)
            show(kShown, kHidden, false);
        else if (flag && *flag)
            show(kHidden, kShown, true);
        else if (flag)
            show(kShown, kHidden, false);
    }
    if (data->visibilityState == kHidden)
        node->setVisible(data->waypoint && ofRunning && challengeRuns);
}

// Level of detail ---------------------------------------------------------------------------

void WorldManager::UpdateLOD(engine::scene::ICameraSceneNode* camera)
{
    const int areas = std::min(m_areaCount, int(kMaxAreas));
    const vector3df reference = ReferencePoint(camera);
    for (int area = 0; area < areas; ++area) {
        if (!m_areaBatch[area] || !m_areaBatch[area]->isVisible())
            continue;
        for (BatchSegmentInfo* info : m_batchSegments[area]) {
            const float d = m_cameraAnimActive ? 0.0f : BoxDistance(info->m_centre, info->m_box.MaxEdge, reference);
            info->m_enabled = InRange(d, info->m_minDistance, info->m_maxDistance);
        }
    }

    const engine::u32 now = engine::os::Timer::getRealTime();
    m_lodLastTime = int(now);
    const bool helicopter = m_skater && m_skater->GetHelicopterFlag();
    if (helicopter)
        m_lodReferenceTime = int(now);
    const engine::u32 release = engine::u32(m_lodReferenceTime) + kHelicopterHoldMs;
    auto apply = [&](MySegment& segment) {
        segment.Enabled = Enabled(segment);
        const int value = segment.m_value ? segment.m_value->m_helicopter : -1;
        if (value == 0 && (helicopter || now < release))
            segment.Enabled = 0;
        else if (value == 0 && now > release)
            segment.Enabled = 1;
        else if (value == 1)
            segment.Enabled = helicopter;
    };
    for (int area = 0; area < areas; ++area)
        if (m_areaBatch[area] && m_areaBatch[area]->isVisible())
            m_areaBatch[area]->ForEachSegment(apply);

    for (int area = 0; area < areas; ++area) {
        if (!m_areaBatch[area] || !m_areaBatch[area]->isVisible())
            continue;
        for (const NodeList* list : { &m_infoLodNodes[area], &m_staticLodNodes[area] }) {
            for (ISceneNode* node : *list) {
                const SceneNodeGameData* data = GameDataOf(node);
                const DistanceRecord* record = data ? data->distance.get() : nullptr;
                node->setVisible(record &&
                                 InRange(BoxDistance(record->centre, record->box.MaxEdge, reference),
                                         record->minDistance, record->maxDistance));
            }
        }
    }
}
