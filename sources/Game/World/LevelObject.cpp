/*
 * Keeps an object's placement and its scene node side by side. Init and the Load that takes a
 * record fill only the object's own fields, while SetPosition and SetRotation also hand the value
 * to the node. The node is null before a model is loaded and after a failed build, so the code
 * tests it before use; LoadOrEmpty puts an empty node in its place.
 */
#include "Game/World/LevelObject.h"

#include "Core/Logs.h"
#include "Game/World/GameObjectBasic.h"
#include "Game/World/LevelPoints.h"
#include "Utils/CopyBounded.h"
#include "Utils/SceneNodeTraverseTools.h"
#include "collada/CColladaDatabase.h"
#include "core/engineMath.h"
#include "scene/CEmptySceneNode.h"
#include "scene/ISceneNode.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using engine::core::quaternion;
using engine::core::vector3df;

namespace {

quaternion RotationOfDegrees(const vector3df& angles)
{
    return quaternion(angles * engine::core::DEGTORAD);
}

} // namespace

LevelObject::LevelObject(int kind) : m_kind(kind) { }

LevelObject::~LevelObject()
{
    if (!m_node)
        return;
    // The reference held here keeps the node alive while it is detached and stripped of its
    // animators, so the drop has to come last.
    m_node->remove();
    m_node->removeBindedAnimators();
    m_node->removeAnimators();
    m_node->drop();
    m_node = nullptr;
}

void LevelObject::Load(const char* modelFile)
{
    if (m_node)
        m_node->drop();
    // The new scene's reference is kept as this object's own, without a further grab; the
    // destructor or the next Load drops it.
    m_node = engine::collada::CColladaDatabase::constructScene(modelFile);
}

void LevelObject::LoadOrEmpty(const char* modelFile)
{
    Load(modelFile);
    if (m_node)
        return;
    Logs::errorf("the model \"%s\" cannot be built; the object stays empty", modelFile ? modelFile : "");
    m_node = new engine::scene::CEmptySceneNode(-1);
}

bool LevelObject::OpenAnimationFile(const char* file, engine::collada::CColladaDatabase& database)
{
    using engine::collada::CColladaDatabase;
    database = file && *file ? CColladaDatabase(file) : CColladaDatabase();
    if (database.getResFile())
        return true;
    Logs::errorf("the animation file \"%s\" cannot be loaded; the object does not animate", file ? file : "");
    return false;
}

engine::scene::ISceneNode* LevelObject::FindSceneNode(const char* name) const
{
    return m_node ? SceneNodeTraverseTools::FindSceneNode(m_node, name) : nullptr;
}

void LevelObject::SetName(const char* name)
{
    CopyBounded(m_name, name ? name : "");
}

void LevelObject::Load(const Structs::GameObjectBasic& record)
{
    CopyBounded(m_name, record.name);
    m_id = m_idCopy = record.id;
    m_position.set(static_cast<float>(record.position[0]), static_cast<float>(record.position[1]),
                   static_cast<float>(record.position[2]));
    // Scales are stored in percent: 150 becomes 1.5.
    m_scale.set(record.scale[0] * 0.01f, record.scale[1] * 0.01f, record.scale[2] * 0.01f);
    vector3df angles(static_cast<float>(record.rotation[0]), static_cast<float>(record.rotation[1]),
                     static_cast<float>(record.rotation[2]));
    // A turn of 180 about both x and y is a turn of 180 about z.
    if (std::abs(record.rotation[0]) == 180 && std::abs(record.rotation[1]) == 180)
        angles.set(0.0f, 0.0f, angles.Z + 180.0f);
    m_angles = angles;
    m_rotation = RotationOfDegrees(angles);
    CopyBounded(m_secondName, record.secondName);
}

void LevelObject::Update(int)
{
    // Has to run before the frame's movement; after it, the previous and the current position
    // would be equal.
    m_previousPosition = m_position;
}

bool LevelObject::Init(LevelPoints& points, const char* levelFile, const char* name)
{
    const LevelPoints::Point* point = points.Find(levelFile, name);
    if (!point)
        return false;
    // Only the position and m_angles are taken over; m_rotation keeps its value until SetRotation
    // is called.
    m_position = point->position;
    m_angles = point->angles;
    return true;
}

void LevelObject::SetPosition(const vector3df& position)
{
    m_position = position;
    if (!m_node)
        return;
    m_node->setPosition(position);
    m_node->updateAbsolutePosition(false);
}

void LevelObject::SetRotation(const vector3df& angles)
{
    // m_angles is not changed here, so GetAngles still answers the earlier angles.
    m_rotation = RotationOfDegrees(angles);
    if (!m_node)
        return;
    m_node->setRotation(m_rotation);
    m_node->updateAbsolutePosition(false);
}
