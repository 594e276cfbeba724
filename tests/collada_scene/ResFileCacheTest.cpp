// The scene-file cache: keys, unloading, version checks, texture binding and
// the files it refuses.

#include "support/ColladaFixture.h"

#include "io/IReadFile.h"
#include "os/Printer.h"
#include "packkit/PngImageFile.h"
#include "support/StreamCapture.h"
#include "video/ITexture.h"

#include <cctype>
#include <cstring>
#include <unistd.h>

namespace colladatest {
namespace {

using collada::CResFile;
using collada::CResFileManager;
using packkit::BdaeWriter;

class ResFileCache : public ColladaFixture
{
protected:
    // Writes an image of a single pixel. A failed assertion ends only this helper, not the test
    // that called it.
    void writePng(const std::string& name, uint8_t red)
    {
        ASSERT_TRUE(packkit::PngImageFile::write(folder.file(name), 1, 1, { red, 0, 0, 255 }));
    }
    static Scene sceneWithImages(std::vector<Image> images)
    {
        Scene scene;
        scene.images = std::move(images);
        return scene;
    }
};

// The second argument of get() says whether a file that is not cached may be loaded; with false it
// is a mere look-up, which the tests below use to see what the cache holds.
TEST_F(ResFileCache, TwoNamesOfOneFileGiveOneResourceKeyedByAbsolutePath)
{
    write("sub/a.bdae", Scene());
    CResFile* first = cache->get("sub/a.bdae", true);
    ASSERT_NE(first, nullptr);
    // The detour over ".." and "." is resolved before the look-up, so the same object comes back
    // and nothing is loaded twice.
    EXPECT_EQ(cache->get("sub/../sub/./a.bdae", true), first);
    EXPECT_EQ(first->getPath(), absolute("sub/a.bdae").c_str());
    EXPECT_EQ(first->getRoot()->postLoaded, 1);
}

TEST_F(ResFileCache, UnloadAnswersByWhoStillHoldsTheResource)
{
    write("a.bdae", Scene());
    EXPECT_EQ(cache->unload("a.bdae", false), CResFileManager::NOT_CACHED);
    {
        const collada::CColladaDatabase database("a.bdae");
        ASSERT_NE(database.getResFile(), nullptr);
        // A refused unload leaves the entry in place, as the next look-up shows.
        EXPECT_EQ(cache->unload("a.bdae", false), CResFileManager::STILL_USED);
        EXPECT_EQ(cache->get("a.bdae", false), database.getResFile());
        // Forcing removes the entry although the database still uses the resource. The object
        // itself lives on through the database's reference, so its version can still be read
        // below.
        EXPECT_EQ(cache->unload("a.bdae", true), CResFileManager::FORCED);
        EXPECT_EQ(cache->get("a.bdae", false), nullptr);
        // The database keeps its resource alive.
        EXPECT_STREQ(database.getVersion(), "0,0,0,324");
    }
    // Loaded through the cache alone this time: no database holds the resource, so a plain unload
    // is enough.
    ASSERT_NE(cache->get("a.bdae", true), nullptr);
    EXPECT_EQ(cache->unload("a.bdae", false), CResFileManager::UNLOADED);
    EXPECT_EQ(cache->get("a.bdae", false), nullptr);
}

TEST_F(ResFileCache, ReleasingTheLastDatabaseUnloadsWithAutoUnloadOn)
{
    write("a.bdae", Scene());
    {
        // Building the database loads the file, and leaving the block releases its only user.
        const collada::CColladaDatabase database("a.bdae");
    }
    EXPECT_EQ(cache->get("a.bdae", false), nullptr);
    cache->setAutoUnload(false);
    {
        const collada::CColladaDatabase database("a.bdae");
    }
    // With the setting off, the entry outlives its last database until someone unloads it.
    EXPECT_NE(cache->get("a.bdae", false), nullptr);
    // Puts the setting back to what it was when the test began.
    cache->setAutoUnload(true);
}

TEST_F(ResFileCache, MissingFilePrintsThreeLinesAndFlaggedLoadDoesNothing)
{
    // On standard output, with a logger installed or not; the logger hears
    // nothing of it.
    for (bool withLogger : { true, false }) {
        logger.lines.clear();
        os::Printer::Logger = withLogger ? &logger : nullptr;
        CResFile* got = nullptr;
        // The output is captured around this one call, so the exact comparison below sees only
        // what the failed look-up prints.
        const testsupport::Printed printed = testsupport::PrintedBy([&] { got = cache->get("missing.bdae", true); });
        EXPECT_EQ(got, nullptr);
        EXPECT_EQ(printed.out, "- Error - File not found   -\nmissing.bdae\n----------------------------\n")
            << withLogger;
        EXPECT_EQ(printed.err, "") << withLogger;
        EXPECT_TRUE(logger.lines.empty()) << withLogger;
    }
    // The last round of the loop left no logger installed.
    os::Printer::Logger = &logger;
    write("a.bdae", Scene());
    // Static because the callback is a lambda without captures, which can write to a static local
    // but not to an ordinary one.
    static bool called = false;
    // With the flag set, load() returns null even for a file that exists; it neither runs the
    // callback nor adds a cache entry.
    EXPECT_EQ(cache->load("a.bdae", true, [](const char*, const collada::SCollada*) { called = true; }), nullptr);
    EXPECT_FALSE(called);
    EXPECT_EQ(cache->get("a.bdae", false), nullptr);
}

TEST_F(ResFileCache, OtherVersionLoadsWithSevenWarningsOrIsRefusedWithBehaviourOne)
{
    Scene scene;
    scene.version = "0,0,0,325";
    write("old.bdae", scene);
    // With the default behaviour a version mismatch is only reported: the file loads, and all
    // seven lines are warnings.
    ASSERT_NE(cache->get("old.bdae", true), nullptr);
    const std::vector<std::string> expected = { "- Error - Collada binary version check failed -----",
                                                "- Expected versions : 0,0,0,324",
                                                absolute("old.bdae"),
                                                "0,0,0,325",
                                                "- The file will be loaded\t\t\t\t\t\t\t -",
                                                "- see CColladaDatabase::setVersionCheckBehavior(...) -",
                                                "------------------------------------------------------" };
    EXPECT_EQ(logger.at(ELL_WARNING), expected);
    EXPECT_TRUE(errors().empty());

    logger.lines.clear();
    collada::CColladaDatabase::VersionCheckBehavior = 1;
    // Needed before the second attempt: a cached resource would be returned without its version
    // being checked again.
    cache->unload("old.bdae", false);
    EXPECT_EQ(cache->get("old.bdae", true), nullptr);
    // The first four lines stay warnings; the closing three, which say that the file is refused,
    // are errors now.
    EXPECT_EQ(logger.at(ELL_WARNING).size(), 4u);
    EXPECT_EQ(errors(),
              std::vector<std::string>({ "- The file won't be loaded\t\t\t\t\t\t\t -",
                                         "- see CColladaDatabase::setVersionCheckBehavior(...) -",
                                         "------------------------------------------------------" }));
    EXPECT_EQ(cache->get("old.bdae", false), nullptr);
}

// Covers files that are handed over already open, where the cache has no path to open by itself,
// and resources given directly to postLoadProcess().
TEST_F(ResFileCache, RefusedOpenFileLeavesNothingCached)
{
    collada::CColladaDatabase::VersionCheckBehavior = 1;
    Scene scene;
    scene.version = "1";
    std::vector<uint8_t> bytes = BdaeWriter::write(scene);
    // The file reads straight from the vector's memory, so the vector has to live until the file
    // is dropped.
    io::IReadFile* file = io::createMemoryReadFile(bytes.data(), s32(bytes.size()), "mem.bdae", false);
    EXPECT_EQ(cache->get(file, true, false), nullptr);
    // Asking again without loading shows that the refused attempt left no entry under this name.
    EXPECT_EQ(cache->get(file, false, false), nullptr);
    file->drop();
    // Together with its terminating zero this is 17 bytes, shorter than the 32-byte header of a
    // block.
    static char junk[] = "not a scene file";
    io::IReadFile* other = io::createMemoryReadFile(junk, sizeof junk, "junk.bdae", false);
    // The constructor does not fail on bad content; isValid() tells. postLoadProcess() answers -1
    // for such a resource and for a null one.
    CResFile* invalid = new CResFile("junk.bdae", other, false);
    EXPECT_FALSE(invalid->isValid());
    EXPECT_EQ(cache->postLoadProcess(invalid, other), -1);
    EXPECT_EQ(cache->postLoadProcess(nullptr, other), -1);
    // The test created this resource itself and never put it into the cache, so it has to drop it.
    invalid->drop();
    other->drop();
}

// The texture beside the scene file wins over one of the bare name; a name
// found nowhere leaves the slot empty without a warning; the log level is
// restored.
TEST_F(ResFileCache, TexturesAreLookedUpBesideTheFileFirstThenByBareName)
{
    // "a.png" exists both beside the scene file and in the folder above, "b.png" only above, and
    // "none.png" nowhere. The last image has no file name of its own but a list of the same three
    // names in another order.
    write("sub/scene.bdae",
          sceneWithImages({ Image{ "ia", "a.png", {} }, Image{ "ib", "b.png", {} }, Image{ "ic", "none.png", {} },
                            Image{ "flip", "", { "b.png", "a.png", "none.png" } } }));
    writePng("a.png", 10);
    writePng("sub/a.png", 20);
    writePng("b.png", 30);
    // Set to a known level first, so that the check after loading can tell whether the level was
    // put back.
    logger.setLogLevel(ELL_INFORMATION);
    CResFile* resource = cache->get("sub/scene.bdae", true);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(logger.getLogLevel(), ELL_INFORMATION);
    EXPECT_TRUE(logger.at(ELL_WARNING).empty());
    const collada::SCollada* root = resource->getRoot();
    // Turns a slot into a name to compare; an empty slot becomes "none".
    const auto nameOf = [&](s32 slot) {
        video::ITexture* texture = resource->getTexture(slot);
        return texture ? std::string(texture->getName().c_str()) : std::string("none");
    };
    // Texture names are lower-cased.
    const auto path = [&](const std::string& name) {
        std::string text = absolute(name);
        for (char& c : text)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    EXPECT_EQ(nameOf(root->images[0].textureSlot()), path("sub/a.png"));
    EXPECT_EQ(nameOf(root->images[1].textureSlot()), path("b.png"));
    EXPECT_EQ(nameOf(root->images[2].textureSlot()), "none");
    // An image with a file list keeps its slots in the second source of the list's animation, one
    // integer per name and in the order of the names.
    const s32* slots = reinterpret_cast<const s32*>(root->images[3].fileList->animation.sources.get()[1].values.get());
    EXPECT_EQ(nameOf(slots[0]), path("b.png"));
    EXPECT_EQ(nameOf(slots[1]), path("sub/a.png"));
    EXPECT_EQ(nameOf(slots[2]), "none");
}

TEST_F(ResFileCache, UnloadingRemovesTexturesThatOnlyTheDriverStillHolds)
{
    write("scene.bdae", sceneWithImages({ Image{ "ia", "a.png", {} }, Image{ "ib", "b.png", {} } }));
    writePng("a.png", 10);
    writePng("b.png", 20);
    CResFile* resource = cache->get("scene.bdae", true);
    ASSERT_NE(resource, nullptr);
    // Counted after loading, so the later comparison is relative and does not depend on textures
    // the driver had before.
    const u32 loaded = device->driver()->getTextureCount();
    video::ITexture* held = resource->getTexture(resource->getRoot()->images[1].textureSlot());
    ASSERT_NE(held, nullptr);
    // An extra reference on "b.png" makes it the one texture that someone besides the driver still
    // uses.
    held->grab();
    EXPECT_EQ(cache->unload("scene.bdae", false), CResFileManager::UNLOADED);
    // Only "a.png" goes. The two references left on "b.png" are the driver's and the test's own.
    EXPECT_EQ(device->driver()->getTextureCount(), loaded - 1);
    EXPECT_EQ(held->getReferenceCount(), 2);
    held->drop();
}

TEST_F(ResFileCache, RelativeLookUpRestoresTheWorkingDirectory)
{
    write("sub/a.bdae", Scene());
    write("sub/b.bdae", Scene());
    CResFile* a = cache->get("sub/a.bdae", true);
    ASSERT_NE(a, nullptr);
    const std::string before = device->getFileSystem()->getWorkingDirectory();
    // The name is looked up from the folder of the first file: "b.bdae" lies in "sub", not in the
    // working directory.
    EXPECT_NE(cache->get(a, "b.bdae", true), nullptr);
    EXPECT_EQ(device->getFileSystem()->getWorkingDirectory(), before);
    // Keeps the "File not found" message out of the test's output; the captured text is not
    // checked here.
    testing::internal::CaptureStdout();
    EXPECT_EQ(cache->get(a, "missing.bdae", true), nullptr);
    testing::internal::GetCapturedStdout();
    // The directory has to be put back on the failing path as well.
    EXPECT_EQ(device->getFileSystem()->getWorkingDirectory(), before);
}

// A block kept in memory and loaded again only has its textures bound anew.
TEST_F(ResFileCache, InPlaceBlockProcessedBeforeIsLoadedAgainAsItIs)
{
    Scene scene;
    scene.materials.push_back(Material{ "m", 0, -1, -1 });
    scene.effects.push_back(Effect{ "e" });
    std::vector<uint8_t> bytes = BdaeWriter::write(scene);
    // Whole words, because a block used in place has to be 4-byte aligned. The size is rounded up:
    // 45 bytes take (45 + 3) / 4 = 12 words.
    std::vector<uint32_t> memory((bytes.size() + 3) / 4);
    std::memcpy(memory.data(), bytes.data(), bytes.size());
    // The memory is not filled again between the rounds, so the second one meets a block whose
    // offsets and indices the first has already replaced.
    for (int round = 0; round < 2; ++round) {
        io::IReadFile* file = io::createMemoryReadFile(memory.data(), s32(bytes.size()), "kept.bdae", false);
        // The last argument asks for the block to be used where it lies, which is why the changes
        // stay in this memory.
        CResFile* resource = cache->get(file, true, true);
        file->drop();
        ASSERT_NE(resource, nullptr) << round;
        const collada::SCollada* root = resource->getRoot();
        EXPECT_EQ(root->postLoaded, 1);
        // The record was written with effect index 0 and now holds the effect's address. Treating
        // that address as an index again in round two would break this check.
        EXPECT_EQ(root->materials[0].effect.get(), &root->effects[0]);
        // Empties the cache entry, so that the next round loads the block again and does not get
        // the cached resource.
        EXPECT_EQ(cache->unload("kept.bdae", false), CResFileManager::UNLOADED);
    }
}

// Hostile files --------------------------------------------------------------------

// A root whose one visual scene holds one node; edit(node) breaks it.
std::vector<uint8_t> rootWithNode(void (*edit)(BdaeWriter&, BdaeWriter::Offset node))
{
    BdaeWriter writer;
    // Records are laid out by hand here, so the sizes and field offsets have to match the
    // structures that the loader reads: 124 bytes for the root, 16 for a visual scene and 80 for a
    // node.
    const BdaeWriter::Offset root = writer.reserve(124);
    writer.string(root, "0,0,0,324");
    const BdaeWriter::Offset scene = writer.reserve(16);
    writer.string(scene, "vs");
    const BdaeWriter::Offset node = writer.reserve(80);
    writer.list(scene + 8, 1, node);
    writer.list(root + 108, 1, scene);
    // Runs last, so an edit can overwrite the node's fields, and whatever it reserves ends up
    // behind the other records.
    edit(writer, node);
    return writer.file(root);
}

struct HostileCase
{
    const char* what;
    std::vector<uint8_t> bytes;
};

// Each entry is meant to break one rule in a file that is otherwise well formed, so a refusal
// points to that rule.
std::vector<HostileCase> hostileFiles()
{
    std::vector<HostileCase> cases;
    // The list at offset 56 holds the node's children. A walk that simply followed it would never
    // end.
    cases.push_back({ "node lists itself as its child",
                      rootWithNode([](BdaeWriter& w, BdaeWriter::Offset node) { w.list(node + 56, 1, node); }) });
    // At 80 bytes a node, 100000 children would need 8,000,000 bytes, far more than the block
    // holds.
    cases.push_back({ "children list longer than the block",
                      rootWithNode([](BdaeWriter& w, BdaeWriter::Offset node) { w.list(node + 56, 100000, node); }) });
    // The four bytes are the last in the block and none of them is zero, so reading the id as a
    // string would run past the end.
    cases.push_back({ "unterminated id", rootWithNode([](BdaeWriter& w, BdaeWriter::Offset node) {
                          const BdaeWriter::Offset tail = w.reserve(4);
                          w.int32(tail, 0x41414141);
                          w.ptr(node, tail);
                      }) });
    cases.push_back({ "unaligned instance record", rootWithNode([](BdaeWriter& w, BdaeWriter::Offset node) {
                          const BdaeWriter::Offset instance = w.reserve(8);
                          w.int32(instance, 3);
                          // Two bytes into an aligned record: inside the block, but not on a word
                          // boundary.
                          w.ptr(instance + 4, node + 2);
                          w.list(node + 64, 1, instance);
                      }) });
    Scene material;
    material.effects.push_back(Effect{ "e" });
    // The only effect has index 0, so 1 is the first index outside the list.
    material.materials.push_back(Material{ "m", 1, -1, -1 });
    cases.push_back({ "effect index outside the list", BdaeWriter::write(material) });
    // The effect index is valid now; the fault has moved to image 5 in a scene without images.
    material.materials[0] = Material{ "m", 0, 5, -1 };
    cases.push_back({ "image index outside the list", BdaeWriter::write(material) });
    Scene morph;
    morph.geometries.push_back(Geometry{ "g" });
    // The scene has one geometry, so target 0 exists and target 1 does not.
    morph.controllers.push_back(Controller{ "c", 1, { 0, 1 }, { 0.5f, 0.5f } });
    cases.push_back({ "morph target outside the list", BdaeWriter::write(morph) });
    Scene processed;
    processed.effects.push_back(Effect{ "e" });
    processed.materials.push_back(Material{ "m", 0, -1, -1 });
    std::vector<uint8_t> claimed = BdaeWriter::write(processed);
    int32_t root;
    // The header holds the root's offset at byte 28. Setting the flag at offset 8 of the root
    // claims that the file was processed, while its material still stores an effect index where a
    // processed file has a pointer.
    std::memcpy(&root, &claimed[28], 4);
    claimed[size_t(root) + 8] = 1;
    cases.push_back({ "stored as processed with indices left", claimed });
    BdaeWriter writer;
    const BdaeWriter::Offset top = writer.reserve(124);
    writer.string(top, "0,0,0,324");
    const BdaeWriter::Offset animation = writer.reserve(36);
    writer.ptr(animation + 8, writer.reserve(12));
    const BdaeWriter::Offset sampler = writer.reserve(20);
    writer.int32(sampler, 1);
    // The sampler names a source at 100000, far outside this small block; the fields after it are
    // set to -1.
    writer.int32(sampler + 8, 100000);
    writer.int32(sampler + 12, -1);
    writer.int32(sampler + 16, -1);
    writer.list(animation + 12, 1, sampler);
    writer.list(top + 16, 1, animation);
    cases.push_back({ "sampler source outside the block", writer.file(top) });
    std::vector<uint8_t> magic = BdaeWriter::write(Scene());
    // One changed byte in the magic, with the rest of the file left as the writer made it.
    magic[0] = 'X';
    cases.push_back({ "no BRES", magic });
    return cases;
}

TEST_F(ResFileCache, HostileFilesAreRefusedWithTheFileNamedAndNothingCached)
{
    int index = 0;
    for (const HostileCase& c : hostileFiles()) {
        // A name of its own for each case, so that no case can be answered by what an earlier one
        // left behind.
        const std::string name = "hostile" + std::to_string(index++) + ".bdae";
        write(name, c.bytes);
        // Errors of the case before must not count for this one.
        logger.lines.clear();
        EXPECT_EQ(cache->get(name.c_str(), true), nullptr) << c.what;
        EXPECT_EQ(cache->get(name.c_str(), false), nullptr) << c.what;
        // Fatal, because the next check reads the last error and there has to be one.
        ASSERT_FALSE(errors().empty()) << c.what;
        EXPECT_NE(errors().back().find(absolute(name)), std::string::npos) << c.what << ": " << errors().back();
        // Building a scene from the same file also gives null, not a partly built tree.
        EXPECT_EQ(collada::CColladaDatabase::constructScene(name.c_str()), nullptr) << c.what;
    }
}

} // namespace
} // namespace colladatest
