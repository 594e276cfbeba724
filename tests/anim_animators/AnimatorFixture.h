#pragma once
// Scene files of an animated rig for the animator tests: a node tree, two
// materials sharing one effect, a light, a morph controller (a stand-in
// morph that keeps one weight per entry), animations written per test,
// clips and events; built into scenes with their animators attached.

#include "collada/AnimationTrackSelection.h"
#include "collada/CColladaFactory.h"
#include "collada/CRootSceneNode.h"
#include "collada/CSceneNodeAnimator.h"
#include "collada/STriggeredEvent.h"
#include "collada/CTimelineController.h"
#include "support/MeshFixture.h"
#include "support/StandInMeshFactory.h"

#include <string>
#include <utility>
#include <vector>

namespace animatortest {

using namespace engine;
using namespace engine::collada;
using namespace colladatest;
using packkit::bdae::Animation;
using packkit::bdae::Clip;
using packkit::bdae::Event;
using packkit::bdae::Scene;

// Real meshes and materials; morphs as stand-ins that keep their weights.
class RigFactory : public testsupport::StandInMeshFactory
{
public:
    scene::IColladaMesh* createGeometry(const Database& db, SGeometry* geometry) override
    {
        return CColladaFactory::createGeometry(db, geometry);
    }
    scene::ISceneNode* createMeshNode(const Database& db, scene::IColladaMesh* mesh, Root* root,
                                      void* userData) override
    {
        return mesh->getType() == scene::IColladaMesh::MORPHING
            ? StandInMeshFactory::createMeshNode(db, mesh, root, userData)
            : CColladaFactory::createMeshNode(db, mesh, root, userData);
    }
};

inline Animation keys(const std::string& target, int32_t type, std::vector<int32_t> times, std::vector<float> values,
                      uint8_t subIndex = 0)
{
    Animation animation;
    animation.target = target;
    animation.channelType = type;
    animation.subIndex = subIndex;
    animation.times = std::move(times);
    animation.values = std::move(values);
    return animation;
}

// One key of ones in the layout of the channel type's kind (one float for a
// type without a kind).
inline Animation oneKey(const std::string& target, int32_t type, uint8_t subIndex = 0)
{
    const STrackLayout* layout = animation_track::getTrackLayout(type);
    const u32 count = layout ? layout->perKey : 1;
    Animation animation = keys(target, type, { 0 }, std::vector<float>(count, 1.0f), subIndex);
    if (layout && layout->scalarBytes == 1) {
        animation.valueBytes.assign(count, 1);
        animation.values.clear();
    }
    return animation;
}

// Position keys of a node: (x, 0, 0) at each time.
inline Animation slide(const std::string& node, std::vector<int32_t> times, std::vector<float> xs)
{
    std::vector<float> values;
    for (float x : xs)
        values.insert(values.end(), { x, 0, 0 });
    return keys(node, 1, std::move(times), std::move(values));
}

// Nodes "body" (at 1, 2, 3) > "arm" > "hand", "lamp" (light "light1"),
// "box" and "box2" (materials "mat1" and "mat2", both of effect "fx1"),
// "face" (morph "morph1" of two targets, weights 0.1 and 0.2).
inline Scene rig(std::vector<Animation> animations = {})
{
    Node body = nodeOf("body", { nodeOf("arm", { nodeOf("hand") }) });
    body.position[0] = 1, body.position[1] = 2, body.position[2] = 3;
    Scene scene = sceneOf({ body, nodeOf("lamp", {}, { instanceOf(LIGHT, "#light1") }),
                            nodeOf("box", {}, { geometryInstance("#geo", { 0 }) }),
                            nodeOf("box2", {}, { geometryInstance("#geo", { 1 }) }),
                            nodeOf("face", {}, { instanceOf(CONTROLLER, "#morph1") }) });
    scene.lights = { Light{ "light1" } };
    scene.effects = { Effect("fx1") };
    scene.materials = { Material("mat1", 0), Material("mat2", 0) };
    scene.geometries = { triangles("geo", 1), Geometry("t1", true), Geometry("t2", true) };
    scene.controllers = { Controller("morph1", 1, { 1, 2 }, { 0.1f, 0.2f }) };
    scene.animations = std::move(animations);
    return scene;
}

// A fired event: its text and TimeSinceEvent.
using Fired = std::pair<std::string, int>;

inline void record(const STriggeredEvent& event, void* userData)
{
    static_cast<std::vector<Fired>*>(userData)->push_back({ event.EventName, event.TimeSinceEvent });
}

class AnimatorFixture : public ColladaFixture
{
protected:
    ~AnimatorFixture() override
    {
        if (scene)
            scene->drop();
    }

    // Builds the file into `scene` with its animator attached.
    void build(const Scene& file, const std::string& name = "rig.bdae")
    {
        write(name, file);
        if (scene)
            scene->drop();
        scene = CColladaDatabase::constructScene(name.c_str(), &factory);
        ASSERT_NE(scene, nullptr);
        root = dynamic_cast<CRootSceneNode*>(scene);
    }
    CSceneNodeAnimator* animator() const
    {
        return scene->getAnimators().empty() ? nullptr
                                             : dynamic_cast<CSceneNodeAnimator*>(*scene->getAnimators().begin());
    }
    scene::ISceneNode* node(const char* uid) const { return scene->getSceneNodeFromUID(uid); }
    CTimelineController* timeline(scene::ISceneNodeAnimator* a) const
    {
        return dynamic_cast<CTimelineController*>(a->getTimelineCtrl());
    }
    // Routes the animator's events (through its manager too) into `fired`.
    void listen(collada::ISceneNodeAnimator* a)
    {
        a->EventsCallback = record;
        a->EventsUserData = &fired;
        if (a->EventsManager) {
            a->EventsManager->EventsCallback = record;
            a->EventsManager->EventsUserData = &fired;
        }
    }

    RigFactory factory;
    scene::ISceneNode* scene = nullptr;
    CRootSceneNode* root = nullptr;
    std::vector<Fired> fired;
};

} // namespace animatortest
