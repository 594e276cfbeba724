/*
 * Lets a test run the registration code of scene nodes and then inspect what they asked for. Each
 * call is appended to a list, while two public fields decide which driver and active camera the
 * nodes see.
 */
#pragma once
// The engine's scene manager over a recording driver (a member, made before
// the manager), recording registrations instead of filing them.

#include "scene/CSceneManager.h"
#include "support/RecordingVideoDriver.h"

#include <vector>

namespace testsupport {

// Base classes are constructed in the order they are listed, so a driver held in the first base
// exists before CSceneManager's constructor gets its address.
struct RecordingDriverHolder
{
    RecordingVideoDriver driver;
};

class TestSceneManager : public RecordingDriverHolder, public engine::scene::CSceneManager
{
public:
    explicit TestSceneManager(engine::io::IFileSystem* fileSystem = nullptr)
        : CSceneManager(&driver, fileSystem, nullptr)
    {
    }

    struct Registration
    {
        engine::scene::ISceneNode* node;
        engine::scene::E_SCENE_NODE_RENDER_PASS pass;
        void* data;
        const engine::video::SMaterial* material;
    };

    engine::video::IVideoDriver* getVideoDriver() override { return withDriver ? &driver : nullptr; }
    engine::scene::ICameraSceneNode* getActiveCamera() const override { return camera; }
    bool registerNodeForRendering(engine::scene::ISceneNode* node, const engine::video::SMaterial* material, void* data,
                                  engine::scene::E_SCENE_NODE_RENDER_PASS pass, const engine::core::vector3df*,
                                  engine::s32) override
    {
        // The position and the last argument are dropped, and the list grows until the test clears
        // it.
        registrations.push_back({ node, pass, data, material });
        return true;
    }

    bool withDriver = true;
    engine::scene::ICameraSceneNode* camera = nullptr;
    std::vector<Registration> registrations;
};

} // namespace testsupport
