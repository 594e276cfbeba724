#pragma once
// The light of a scene-file light record.

#include "collada/IObject.h"
#include "scene/CLightSceneNode.h"

namespace engine {
namespace collada {

class CLightSceneNode : public scene::CLightSceneNode, public IObject
{
public:
    CLightSceneNode(const CColladaDatabase& database, SLight& light);

    const c8* getUID() const override { return m_record->id.c_str(); }
    // The record itself; the animators find lights by its id.
    const SLight* getLightID() const { return m_record; }

    // The engine light of a record: colour times intensity / 255, by type.
    static video::SLight lightDataOf(const SLight& light);

private:
    SLight* m_record;
};

} // namespace collada
} // namespace engine
