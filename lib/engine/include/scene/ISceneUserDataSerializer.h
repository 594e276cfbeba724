#pragma once
// The caller's part of a scene file: user data written with each node and
// handed back when the file is read.

namespace engine {
namespace io {
class IAttributes;
}
namespace scene {

class ISceneNode;

class ISceneUserDataSerializer
{
public:
    virtual ~ISceneUserDataSerializer() = default;

    // Called for every node created or visited once its element is read.
    virtual void OnCreateNode(ISceneNode* node) = 0;
    // The node's user data as read from the file.
    virtual void OnReadUserData(ISceneNode* forSceneNode, io::IAttributes* userData) = 0;
    // The user data to write with a node: a new list (the writer drops it)
    // or null.
    virtual io::IAttributes* createUserData(ISceneNode* forSceneNode) = 0;
};

} // namespace scene
} // namespace engine
