// Feeds arbitrary bytes to the scene-file runtime as a ".bdae" file: in
// place and streamed, through relocation, the structure checks, post-load
// processing and scene construction (with stand-in meshes, so material
// bindings are walked too), then unloads it again.

#include "../tests/support/StandInMeshFactory.h"

#include "collada/CColladaDatabase.h"
#include "collada/CImage.h"
#include "collada/CResFile.h"
#include "collada/CResFileManager.h"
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

void exercise(collada::CResFile* resource)
{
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
