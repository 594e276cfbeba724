/*
 * Gives tests an engine device over a folder they fill themselves, with small builders for the
 * scenes they put there. A test composes nodes and instances, wraps them with sceneOf, and write
 * encodes the result into a file. Teardown releases the device and resets the database's static
 * switches, so one test's settings do not reach the next.
 */
#pragma once
// A device without GL (recording driver, scene-file cache) over a scratch
// folder that is the working directory, a recording logger, and helpers to
// write scene files into the folder.

#include "collada/CColladaDatabase.h"
#include "collada/CResFile.h"
#include "collada/CResFileManager.h"
#include "io/IFileSystem.h"
#include "packkit/BdaeWriter.h"
#include "support/RecordingLogger.h"
#include "support/ScratchFolder.h"
#include "support/TestEngineDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace colladatest {

using namespace engine;
using namespace packkit::bdae;

class ColladaFixture : public ::testing::Test
{
protected:
    // Members initialise in declaration order: the folder is entered before the device is made,
    // and cache needs device already set.
    ColladaFixture() : device(new testsupport::TestEngineDevice), cache(device->cache()) { }
    ~ColladaFixture() override
    {
        // Runs while logger and folder still exist, as members are destroyed after this body.
        device->drop();
        collada::CColladaDatabase::OptimizeSceneNodes = false;
        collada::CColladaDatabase::VersionCheckBehavior = 0;
    }

    void write(const std::string& name, const Scene& scene) { write(name, packkit::BdaeWriter::write(scene)); }
    void write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        folder.write(name, std::string(bytes.begin(), bytes.end()));
    }
    std::string absolute(const std::string& name) const
    {
        // The result holds its own copy of the characters, so no pointer into the engine's string
        // escapes.
        return device->getFileSystem()->getAbsolutePath(name.c_str()).c_str();
    }
    std::vector<std::string> errors() const { return logger.at(ELL_ERROR); }

    testsupport::ScratchFolder folder{ testsupport::ScratchFolder::Entered };
    testsupport::RecordingLogger logger;
    testsupport::TestEngineDevice* device;
    collada::CResFileManager* cache;
};

// One visual scene "#vs" with the given top-level nodes.
inline Scene sceneOf(std::vector<Node> nodes)
{
    Scene scene;
    scene.visualScenes.push_back(VisualScene{ "vs", "visual", std::move(nodes) });
    // The url must stay "#" plus the id given above, "vs".
    scene.sceneInstances.push_back("#vs");
    return scene;
}

// An id of "a" gives the name "a-name" and the sid "a-sid", so a test can tell which of the three
// a lookup used.
inline Node nodeOf(const std::string& id, std::vector<Node> children = {}, std::vector<Instance> instances = {})
{
    Node node;
    node.id = id;
    node.name = id + "-name";
    node.sid = id + "-sid";
    node.children = std::move(children);
    node.instances = std::move(instances);
    return node;
}

inline Instance instanceOf(int32_t type, const std::string& url)
{
    Instance instance;
    instance.type = type;
    instance.url = url;
    return instance;
}

} // namespace colladatest
