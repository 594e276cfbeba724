/*
 * Tags each new batch segment with the node that the scene manager is drawing at that moment,
 * which makes the result depend on being called during the draw.
 */
#include "Game/World/MyCallback.h"

#include "Game/World/MySegment.h"
#include "Game/World/SceneNodeGameData.h"
#include "scene/ESceneNodeTypes.h"
#include "scene/IBatchList.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNode.h"

namespace {

constexpr engine::u32 kColladaMesh = engine::scene::makeNodeTypeCode('d', 'a', 'e', 'm');

} // namespace

void MyCallback::operator()(engine::scene::IBatchList* list, engine::u32 batch, engine::u32 segment,
                            const engine::scene::SCompileInfo&)
{
    auto* record = static_cast<MySegment*>(list->getSegmentData(batch, segment));
    engine::scene::ISceneNode* node = m_manager ? m_manager->getCurrentRenderedNode() : nullptr;
    record->m_node = node;
    if (!node || node->getType() != kColladaMesh || !node->getParent())
        return;
    // The cast is unchecked: game data on the parent of a Collada mesh node must be a
    // SceneNodeGameData. Without any, m_value stays as it was.
    if (const auto* parent = static_cast<const SceneNodeGameData*>(node->getParent()->getGameData()))
        record->m_value = parent->batchSegment;
}
