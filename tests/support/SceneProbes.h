#pragma once
// Scene nodes that log their draws, a recording driver with transparent
// renderers, and a fixture of a manager over both, for the scene-manager
// tests of the engine and the world.

#include "io/CFileSystem.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNode.h"
#include "support/RecordingVideoDriver.h"
#include "video/CNullMaterialRenderer.h"
#include "video/SMaterial.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace testsupport {

// A node that registers one drawable in a chosen pass and writes its label
// into a shared log when drawn.
class ProbeNode : public engine::scene::ISceneNode
{
public:
    ProbeNode(const std::string& label, std::vector<std::string>* log, engine::scene::E_SCENE_NODE_RENDER_PASS pass,
              const engine::video::SMaterial* material = nullptr, engine::s32 vertices = -1)
        : ISceneNode(-1), label(label), log(log), pass(pass), material(material), vertices(vertices)
    {
        setName(label.c_str());
        setAutomaticCulling(engine::scene::EAC_OFF);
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
    engine::s32 getRenderVertexCount(void*) override { return vertices; }
    const engine::core::aabbox3df& getBoundingBox() const override { return box; }
    void markDebugObject() { m_stateFlags |= engine::scene::ESNS_DEBUG_OBJECT; }

    std::string label;
    std::vector<std::string>* log;
    engine::scene::E_SCENE_NODE_RENDER_PASS pass;
    const engine::video::SMaterial* material;
    engine::s32 vertices;
    engine::core::aabbox3df box =
        engine::core::aabbox3df(engine::core::vector3df(-1, -1, -1), engine::core::vector3df(1, 1, 1));
    void (*onRender)(ProbeNode*) = nullptr;
};

// A recording driver with room for two dynamic lights, whose renderers of
// the transparent material types say they are transparent.
class SceneTestDriver : public RecordingVideoDriver
{
public:
    SceneTestDriver() : m_transparent(new TransparentRenderer) { }
    ~SceneTestDriver() override { m_transparent->drop(); }

    engine::u32 getMaximalDynamicLightAmount() const override { return 2; }
    engine::video::IMaterialRenderer* getMaterialRenderer(engine::u32 index) override
    {
        if (index >= engine::video::EMT_TRANSPARENT_ADD_COLOR &&
            index <= engine::video::EMT_TRANSPARENT_REFLECTION_2_LAYER)
            return m_transparent;
        return RecordingVideoDriver::getMaterialRenderer(index);
    }

private:
    class TransparentRenderer : public engine::video::CNullMaterialRenderer
    {
    public:
        bool isTransparent() const override { return true; }
    };
    TransparentRenderer* m_transparent;
};

// One probe of a table of cases: where it draws and how it sorts.
struct ProbeRow
{
    const char* label;
    engine::scene::E_SCENE_NODE_RENDER_PASS pass;
    engine::s32 layer;
    const engine::video::SMaterial* material;
    engine::s32 vertices;
    engine::core::vector3df position;
    engine::f32 cameraOffset = 0.0f;
};

// A scene manager of class Manager over a SceneTestDriver and a file
// system; drawn probes log their labels into drawn.
template <class Manager>
class ProbeSceneFixture : public ::testing::Test
{
protected:
    ProbeSceneFixture()
        : fs(new engine::io::CFileSystem), driver(new SceneTestDriver), smgr(new Manager(driver, fs, nullptr))
    {
    }
    ~ProbeSceneFixture() override
    {
        smgr->drop();
        driver->drop();
        fs->drop();
    }

    // Adds a probe under parent (the root when null); the tree keeps it.
    ProbeNode* addProbe(const std::string& label, engine::scene::E_SCENE_NODE_RENDER_PASS pass,
                        const engine::video::SMaterial* material = nullptr, engine::s32 vertices = -1,
                        engine::scene::ISceneNode* parent = nullptr)
    {
        ProbeNode* node = new ProbeNode(label, &drawn, pass, material, vertices);
        (parent ? parent : smgr->getRootSceneNode())->addChild(node);
        node->drop();
        return node;
    }

    // A probe of each row under the root, placed.
    void addProbes(std::initializer_list<ProbeRow> rows)
    {
        for (const ProbeRow& row : rows) {
            ProbeNode* node = addProbe(row.label, row.pass, row.material, row.vertices);
            node->setRenderingLayer(row.layer);
            node->setPosition(row.position);
            node->setCameraOffset(row.cameraOffset);
            node->updateAbsolutePosition(false);
        }
    }

    engine::io::CFileSystem* fs;
    SceneTestDriver* driver;
    Manager* smgr;
    std::vector<std::string> drawn;
};

} // namespace testsupport
