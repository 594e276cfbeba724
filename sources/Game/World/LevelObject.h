#pragma once
// A placed thing of the world with a scene node built from a model file: the
// base of the skater, its board, the NPCs, trigger objects and collectables.
// It holds one reference on its node from Load to its destruction, which
// detaches the node and its animators.
//
// Angles are degrees. The object's own rotation is the quaternion of those
// angles converted to radians, the same rotation its node is given.

#include "Game/World/WorldObject.h"

namespace engine {
namespace collada {
class CColladaDatabase;
}
namespace scene {
class ISceneNode;
}
} // namespace engine

class LevelPoints;

namespace Structs {
struct GameObjectBasic;
}

class LevelObject : public WorldObject
{
public:
    static constexpr int NAME_LENGTH = 31;
    static constexpr int SECOND_NAME_LENGTH = 63;
    // The object kind of the world's own objects.
    static constexpr int KIND_WORLD = -1;

    explicit LevelObject(int kind);
    ~LevelObject() override;
    LevelObject(const LevelObject&) = delete;
    LevelObject& operator=(const LevelObject&) = delete;

    // Builds the node from a scene file; the node stays null when the file
    // cannot be built.
    void Load(const char* modelFile);
    // Takes name, id, position, rotation and scale from a record (names cut
    // to their fields). The node is not touched.
    virtual void Load(const Structs::GameObjectBasic& record);
    virtual void LoadVisual() { }
    // Remembers the position as the previous one.
    virtual void Update(int ms);

    // Places the object at the first placed object of the level file named
    // `name` (ignoring case): position and angles as stored. Nothing changes,
    // and the answer is false, when either is null or no record matches.
    // The file is read through `points`, which keep it for the next time.
    // The node is not touched.
    bool Init(LevelPoints& points, const char* levelFile, const char* name);
    // The object and its node go to the position.
    void SetPosition(const engine::core::vector3df& position);
    // The object and its node take the rotation of the angles (degrees).
    void SetRotation(const engine::core::vector3df& angles);

    engine::scene::ISceneNode* GetSceneNode() const { return m_node; }
    // The first node below the object's node named `name` (ignoring case);
    // null when none or without a node.
    engine::scene::ISceneNode* FindSceneNode(const char* name) const;
    int GetKind() const { return m_kind; }
    const char* GetName() const { return m_name; }
    const char* GetSecondName() const { return m_secondName; }
    int GetId() const { return m_id; }
    const engine::core::vector3df& GetPreviousPosition() const { return m_previousPosition; }
    const engine::core::vector3df& GetAngles() const { return m_angles; }

protected:
    // Load, except that a file that cannot be built is logged and gives an
    // empty node, so that the object can still be placed and attached.
    void LoadOrEmpty(const char* modelFile);
    // Cut to the name field.
    void SetName(const char* name);
    // Opens the scene file of an object's animations into `database`; false,
    // logged with the file's name, when it cannot be loaded.
    static bool OpenAnimationFile(const char* file, engine::collada::CColladaDatabase& database);

    engine::scene::ISceneNode* m_node = nullptr;
    int m_kind;
    char m_name[NAME_LENGTH + 1] = {};
    int m_id = 0;
    int m_idCopy = 0;
    int m_reserved = -1;
    engine::core::vector3df m_previousPosition{ 0.0f, 0.0f, 0.0f };
    char m_secondName[SECOND_NAME_LENGTH + 1] = {};
    engine::core::vector3df m_angles{ 0.0f, 0.0f, 0.0f };
};
