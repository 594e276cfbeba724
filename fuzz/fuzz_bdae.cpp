// Feeds arbitrary bytes to the scene-file runtime as a ".bdae" file: in
// place and streamed, through relocation, the structure checks, post-load
// processing and scene construction (with stand-in meshes, so material
// bindings are walked too), then builds it once more with the runtime's own
// meshes, materials, billboards and particle systems and animates,
// registers and draws it once on a null driver that grants process memory
// (so morphs and skins are computed; modular skins choose their modules
// again through their attributes first), evaluates every animation that
// gets a track in both track forms, binds the file's animator and an
// animation set of it under a blender to a scene and evaluates them at a
// few times, then unloads it again.

#include "../tests/support/AnimationTargets.h"
#include "../tests/support/ProcessMemoryDriver.h"
#include "../tests/support/StandInMeshFactory.h"

#include "CProcessBufferHeap.h"
#include "collada/AnimationTrackSelection.h"
#include "collada/CAnimationSet.h"
#include "collada/CAnimationTrack.h"
#include "collada/CColladaDatabase.h"
#include "collada/CSceneNodeAnimatorBlender.h"
#include "collada/CSceneNodeAnimatorSet.h"
#include "collada/CImage.h"
#include "collada/CResFile.h"
#include "collada/CResFileManager.h"
#include "collada/CParticleSystemSceneNode.h"
#include "collada/IAnimationTrackEx.h"
#include "collada/animation_track/CImageFileList.h"
#include "collada/IRootSceneNode.h"
#include "collada/CSceneNode.h"
#include "io/CAttributes.h"
#include "io/CFileSystem.h"
#include "scene/CSceneManager.h"
#include "video/CNullDriver.h"
#include "io/IReadFile.h"
#include "scene/ISceneNode.h"

#include <cstdint>
#include <cstring>
#include <vector>

using namespace engine;

namespace {

// Without a device the cache has no file system and no driver: names stay
// as given and no texture or external file is looked up on disk.
collada::CResFileManager* cache()
{
    static collada::CResFileManager* instance = new collada::CResFileManager(nullptr);
    return instance;
}

// A scene manager over the null driver, with a camera looking at the origin.
scene::CSceneManager* sceneManager()
{
    static scene::CSceneManager* instance = [] {
        io::IFileSystem* files = new io::CFileSystem;
        // The heap a device makes, which process memory comes from.
        setProcessBufferHeapSize(65536);
        video::IVideoDriver* driver = new testsupport::ProcessMemoryDriver(files);
        scene::CSceneManager* manager = new scene::CSceneManager(driver, files, nullptr);
        manager->addCameraSceneNode(nullptr, core::vector3df(0, 5, -20), core::vector3df(0, 0, 0));
        return manager;
    }();
    return instance;
}

// Every modular skin of the subtree reads back what it writes.
void chooseModules(scene::ISceneNode* node)
{
    if (u32(node->getType()) == collada::ESNT_COLLADA_MODULAR_SKIN) {
        io::CAttributes* attributes = new io::CAttributes;
        node->serializeAttributes(attributes);
        node->deserializeAttributes(attributes);
        attributes->drop();
    }
    for (scene::ISceneNode* child : node->getChildren())
        chooseModules(child);
}

void draw(collada::CResFile* resource)
{
    const collada::CColladaDatabase database(resource, &collada::CColladaDatabase::DefaultFactory);
    scene::ISceneNode* scene = database.constructScene();
    if (!scene)
        return;
    if (auto* root = dynamic_cast<collada::IRootSceneNode*>(scene))
        for (scene::ISceneNode* node : root->ParticleSystems)
            if (auto* system = dynamic_cast<collada::CParticleSystemSceneNode*>(node))
                system->prepareMaterial();
    chooseModules(scene);
    scene::CSceneManager* manager = sceneManager();
    manager->getRootSceneNode()->addChild(scene);
    manager->update(16.0f);
    manager->drawAll();
    scene->remove();
    scene->drop();
}

// Every form at a few times (before, between and after the keys), then the
// blends of what they computed.
void evaluate(collada::SAnimation& animation, collada::CAnimationTrack* track, s32 type)
{
    const s32 times[] = { -2147483647 - 1, -1, 0, 17, 1000, 2147483647 };
    testsupport::AnimationTargets targets;
    s32 hint = 0;
    const f32 weights[2] = { 0.25f, 0.75f };
    if (track) {
        auto* list = dynamic_cast<collada::animation_track::CImageFileList*>(track);
        for (s32 time : times) {
            if (list)
                list->getValue(time, targets.value(type));
            track->getValue(time, targets.value(type), hint, time % 2 == 0);
            track->getValue(time, targets.value(type), hint, 0.5f, true);
            track->applyValue(time, targets.target(type), hint, true);
        }
        track->getBlendedValue(targets.buffer, weights, 1, targets.value(type));
        track->getBlendedValue(targets.buffer, weights, 1, targets.value(type), 0.5f);
        track->drop();
    }
    if (collada::IAnimationTrackEx* stateless = type == collada::SChannel::IMAGE_FILE_LIST
            ? nullptr
            : collada::animation_track::getAnimationTrackEx(animation)) {
        for (s32 time : times) {
            stateless->getValue(animation, time, targets.value(type), hint, time % 2 == 0);
            stateless->getValue(animation, time, targets.value(type), hint, 0.5f, true);
            stateless->applyValue(animation, time, targets.target(type), hint, true);
        }
        stateless->applyBlendedValue(targets.buffer, weights, 1, targets.target(type));
    }
}

void animate(collada::SCollada& root)
{
    for (collada::SAnimation& animation : root.animations)
        evaluate(animation, collada::animation_track::createAnimationTrack(animation),
                 animation.channels.count > 0 ? animation.channels[0].type : 0);
    for (collada::SImage& image : root.images)
        if (image.isFileList) {
            collada::SAnimation& list = image.fileList->animation;
            evaluate(list, collada::animation_track::createImageFileListTrack(list, image.id.c_str()),
                     collada::SChannel::IMAGE_FILE_LIST);
        }
}

// Two animator sets of the file under a blender, weighted 2 and 1.
collada::CSceneNodeAnimatorBlender* blendOf(const collada::CColladaDatabase& database)
{
    collada::CAnimationSet* set = new collada::CAnimationSet;
    set->addAnimationLibrary(database);
    set->compile();
    collada::CSceneNodeAnimatorBlender* blender = new collada::CSceneNodeAnimatorBlender;
    for (s32 k = 0; k < 2; ++k) {
        collada::CSceneNodeAnimatorSet* child = new collada::CSceneNodeAnimatorSet(set);
        child->setCurrentAnimation(0);
        blender->addAnimator(child);
        child->drop();
    }
    set->drop();
    blender->compile(nullptr);
    blender->Weights[0] = 2;
    blender->Weights[1] = 1;
    return blender;
}

// The file's animator and a blend of its animation set, bound to its scene
// and run over a few frames, across the end of its timeline.
void animateScene(collada::CResFile* resource)
{
    const collada::CColladaDatabase database(resource, &collada::CColladaDatabase::DefaultFactory);
    scene::ISceneNode* scene = database.constructScene();
    if (!scene)
        return;
    if (scene::ISceneNodeAnimator* animator = database.constructAnimator()) {
        scene->addAnimator(animator);
        animator->setAnimationClip(1);
        animator->computeAnimationValues(5);
        animator->drop();
    }
    collada::CSceneNodeAnimatorBlender* blender = blendOf(database);
    scene->addAnimator(blender);
    for (u32 time : { 0u, 17u, 1000u, 65536u, 4000000000u }) {
        scene->OnUpdateTime(time);
        scene->OnAnimate(time);
    }
    blender->drop();
    scene->removeAnimators();
    scene->drop();
}

void exercise(collada::CResFile* resource)
{
    // The resource outlives every database made here.
    collada::CResFileManager::AutoUnloadPause pause;
    draw(resource);
    animateScene(resource);
    testsupport::StandInMeshFactory factory;
    const collada::CColladaDatabase database(resource, &factory);
    if (scene::ISceneNode* scene = database.constructScene()) {
        scene->resetTransform(true);
        scene->drop();
    }
    collada::SCollada* root = database.getRoot();
    for (collada::SVisualScene& visual : root->visualScenes)
        for (collada::SNode& node : visual.nodes)
            database.getNode("", node);
    for (const collada::SImage& image : root->images)
        if (collada::CImage* made = database.constructImage(image.id.c_str(), nullptr))
            made->drop();
    animate(*root);
}

void load(const uint8_t* data, size_t size, bool inPlace)
{
    // Engine files hold their bytes 4-byte aligned.
    std::vector<uint32_t> words((size + 3) / 4 + 1);
    if (size)
        std::memcpy(words.data(), data, size);
    const char* name = inPlace ? "in-place.bdae" : "streamed.bdae";
    io::IReadFile* file = io::createMemoryReadFile(words.data(), s32(size), name, false);
    if (collada::CResFile* resource = cache()->get(file, true, inPlace))
        exercise(resource);
    cache()->unload(name, true);
    file->drop();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    load(data, size, true);
    load(data, size, false);
    return 0;
}
