#pragma once
// Nodes and a manager fixture for the scene-manager tests.

#include "io/CFileSystem.h"
#include "os/Printer.h"
#include "scene/CSceneManager.h"
#include "support/RecordingLogger.h"
#include "support/RecordingVideoDriver.h"
#include "video/CNullMaterialRenderer.h"
#include "video/SMaterial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scenetest {

using namespace engine;

// A node that registers one drawable in a chosen pass and writes its label
// into a shared log when drawn.
class ProbeNode : public scene::ISceneNode
{
public:
    ProbeNode(const std::string& label, std::vector<std::string>* log, scene::E_SCENE_NODE_RENDER_PASS pass,
              const video::SMaterial* material = nullptr, s32 vertices = -1)
        : ISceneNode(-1), label(label), log(log), pass(pass), material(material), vertices(vertices)
    {
        setName(label.c_str());
        setAutomaticCulling(scene::EAC_OFF);
    }

    void OnRegisterSceneNode() override
    {
        if (isVisible() && getSceneManager())
            getSceneManager()->registerNodeForRendering(this, material, nullptr, pass);
        ISceneNode::OnRegisterSceneNode();
    }
    void render(void*) override
    {
        if (log)
            log->push_back(label);
        if (onRender)
            onRender(this);
    }
    s32 getRenderVertexCount(void*) override { return vertices; }
    const core::aabbox3df& getBoundingBox() const override { return box; }
    void markDebugObject() { m_stateFlags |= scene::ESNS_DEBUG_OBJECT; }

    std::string label;
    std::vector<std::string>* log;
    scene::E_SCENE_NODE_RENDER_PASS pass;
    const video::SMaterial* material;
    s32 vertices;
    core::aabbox3df box = core::aabbox3df(core::vector3df(-1, -1, -1), core::vector3df(1, 1, 1));
    void (*onRender)(ProbeNode*) = nullptr;
};

// A recording driver with room for two dynamic lights, whose renderers of
// the transparent material types say they are transparent.
class SceneTestDriver : public testsupport::RecordingVideoDriver
{
public:
    SceneTestDriver() : m_transparent(new TransparentRenderer) { }
    ~SceneTestDriver() override { m_transparent->drop(); }

    u32 getMaximalDynamicLightAmount() const override { return 2; }
    video::IMaterialRenderer* getMaterialRenderer(u32 index) override
    {
        if (index >= video::EMT_TRANSPARENT_ADD_COLOR && index <= video::EMT_TRANSPARENT_REFLECTION_2_LAYER)
            return m_transparent;
        return RecordingVideoDriver::getMaterialRenderer(index);
    }

private:
    class TransparentRenderer : public video::CNullMaterialRenderer
    {
    public:
        bool isTransparent() const override { return true; }
    };
    TransparentRenderer* m_transparent;
};

class SceneFixture : public ::testing::Test
{
protected:
    SceneFixture()
    {
        fs = new io::CFileSystem;
        driver = new SceneTestDriver;
        smgr = new scene::CSceneManager(driver, fs, nullptr);
    }
    ~SceneFixture() override
    {
        smgr->drop();
        driver->drop();
        fs->drop();
    }

    // Adds a probe under parent (the root when null); the tree keeps it.
    ProbeNode* addProbe(const std::string& label, scene::E_SCENE_NODE_RENDER_PASS pass,
                        const video::SMaterial* material = nullptr, s32 vertices = -1,
                        scene::ISceneNode* parent = nullptr)
    {
        ProbeNode* node = new ProbeNode(label, &drawn, pass, material, vertices);
        (parent ? parent : smgr->getRootSceneNode())->addChild(node);
        node->drop();
        return node;
    }

    bool logged(const std::string& text) const
    {
        for (const auto& line : logger.lines)
            if (line.text.find(text) != std::string::npos)
                return true;
        return false;
    }

    testsupport::RecordingLogger logger;
    io::CFileSystem* fs;
    SceneTestDriver* driver;
    scene::CSceneManager* smgr;
    std::vector<std::string> drawn;
};

} // namespace scenetest
