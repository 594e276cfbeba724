// The texture list: name order, absolute lower-cased names, loading paths
// and reference ownership.
#include "io/CFileSystem.h"
#include "support/ImageTexture.h"
#include "support/RecordingLogger.h"
#include "support/RecordingVideoDriver.h"
#include "support/ScratchFolder.h"
#include "video/CTextureManager.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using namespace engine::video;

namespace {

// A 1 x 1 24-bit Targa file.
const std::string TinyTarga("\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\x18\x20\x10\x20\x30", 21);

// The recording driver, whose native loader counts the files it is given.
class NativeCountingDriver : public testsupport::RecordingVideoDriver
{
public:
    using RecordingVideoDriver::RecordingVideoDriver;
    // It always fails with null after counting, so a test can tell that a file took the native
    // path and can follow the failure that results.
    ITexture* createDeviceDependentNativeTextureFromFile(io::IReadFile* file, const c8* name, bool) override
    {
        ++nativeFiles;
        return nullptr;
    }
    int nativeFiles = 0;
};

// The order of the members matters: the folder is entered before any file is used, and the driver
// is built from the file system and so must be declared after it.
struct Fixture
{
    testsupport::ScratchFolder folder{ testsupport::ScratchFolder::Entered };
    testsupport::RecordingLogger logger;
    io::IFileSystem* fileSystem = new io::CFileSystem();
    NativeCountingDriver driver{ fileSystem };

    ~Fixture() { fileSystem->drop(); }
};

} // namespace

TEST(TextureManager, LoadsOnceUnderTheAbsoluteLowerCasedPath)
{
    Fixture f;
    f.folder.write("Tex/Wall.TGA", TinyTarga);
    ITexture* texture = f.driver.getTexture("Tex/Wall.TGA");
    ASSERT_NE(nullptr, texture);
    std::string expected = f.folder.file("tex/wall.tga");
    // The whole path is lowered, the scratch folder's own part included. The cast is needed
    // because tolower is undefined for negative char values.
    for (char& c : expected)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(expected, texture->getName().c_str());
    // All these spellings reduce to the same absolute lower-cased key, so the entry is found in
    // the list and the file is not loaded again.
    EXPECT_EQ(texture, f.driver.getTexture("./Tex/Wall.TGA"));
    EXPECT_EQ(texture, f.driver.getTexture(f.folder.file("TEX/WALL.tga").c_str()));
    EXPECT_EQ(1u, f.driver.callsStartingWith("createTexture").size());
    EXPECT_EQ(1u, f.driver.getTextureCount());
    EXPECT_EQ(texture, f.driver.getTextureByIndex(0));
    // getTexture hands out the pointer without a reference for the caller; whoever keeps it beyond
    // the life of the list entry must grab it.
    EXPECT_EQ(1, texture->getReferenceCount()) << "only the list holds it";
    EXPECT_EQ(1u, f.logger.at(ELL_INFORMATION).size()); // "Loaded texture"
}

TEST(TextureManager, FailuresAreLoggedAndNeverListed)
{
    Fixture f;
    EXPECT_EQ(nullptr, f.driver.getTexture("missing.tga"));
    // A file that cannot be found is a warning, whereas one that is found but yields no texture is
    // logged as an error further down.
    EXPECT_EQ(1u, f.logger.at(ELL_WARNING).size());

    // The length 8 keeps the zero byte at the end of the prefix. A valid Targa follows it, so the
    // prefix alone sends the file to the native loader.
    f.folder.write("native.tga", std::string("BTEXpvr\0", 8) + TinyTarga);
    EXPECT_EQ(nullptr, f.driver.getTexture("native.tga"));
    EXPECT_EQ(1, f.driver.nativeFiles) << "a native file never reaches the decoders";
    EXPECT_EQ(1u, f.logger.at(ELL_ERROR).size());

    f.folder.write("junk.tga", "not an image");
    EXPECT_EQ(nullptr, f.driver.getTexture("junk.tga"));
    EXPECT_EQ(0u, f.driver.getTextureCount());
    EXPECT_EQ(nullptr, f.driver.getTextureByIndex(0));
    // The cast picks the overload that takes a file; a bare nullptr would not say which one is
    // meant.
    EXPECT_EQ(nullptr, f.driver.getTexture(static_cast<io::IReadFile*>(nullptr)));
    EXPECT_EQ(nullptr, f.driver.findTexture("anything"));

    // The null driver itself makes no textures: a failure, never "Loaded texture".
    CNullDriver plain(f.fileSystem, core::dimension2d<s32>(4, 4));
    f.folder.write("ok.tga", TinyTarga);
    // Earlier messages are cleared so that the counts below belong to the plain driver alone.
    f.logger.lines.clear();
    EXPECT_EQ(nullptr, plain.getTexture("ok.tga"));
    EXPECT_EQ(0u, f.logger.at(ELL_INFORMATION).size());
    EXPECT_EQ(1u, f.logger.at(ELL_ERROR).size());
    EXPECT_EQ(0u, plain.getTextureCount());
}

TEST(TextureManager, KeepsNameOrderAndOneReferencePerEntry)
{
    Fixture f;
    // Names are lower-cased on adding, so "B" is kept as "b" and sorts after "a". The empty name
    // sorts before both, and a null name is refused without an entry.
    ITexture* b = f.driver.addTexture(core::dimension2d<s32>(2, 2), "B", ECF_A8R8G8B8);
    ITexture* a = f.driver.addTexture(core::dimension2d<s32>(2, 2), "a", ECF_A8R8G8B8);
    ITexture* prefix = f.driver.addTexture(core::dimension2d<s32>(2, 2), "", ECF_A8R8G8B8);
    EXPECT_EQ(nullptr, f.driver.addTexture(core::dimension2d<s32>(2, 2), nullptr, ECF_A8R8G8B8));
    ASSERT_EQ(3u, f.driver.getTextureCount());
    EXPECT_EQ(prefix, f.driver.getTextureByIndex(0));
    EXPECT_EQ(a, f.driver.getTextureByIndex(1));
    EXPECT_EQ(b, f.driver.getTextureByIndex(2));
    EXPECT_EQ(b, f.driver.findTexture("b"));
    EXPECT_EQ(b, f.driver.findTexture("B"));

    // Renaming stores the name exactly as given and puts the entry in its new place. Since lookups
    // lower-case their key, searching for "A" looks for "a" and finds the other texture.
    f.driver.renameTexture(b, "A");
    EXPECT_EQ(b, f.driver.getTextureByIndex(1)) << "'A' sorts before 'a'";
    EXPECT_EQ(a, f.driver.findTexture("A")) << "the key is lower-cased, the new name is not";

    // The count runs from 1 for the list to 2 with this grab and 3 with the second entry, as the
    // list accepts the same texture twice.
    b->grab();
    f.driver.addTexture(b);
    EXPECT_EQ(4u, f.driver.getTextureCount());
    EXPECT_EQ(3, b->getReferenceCount());
    // Removal takes out both entries of the texture, from four down to two, and gives back one
    // reference for each. Only the test's own is left.
    f.driver.removeTexture(b);
    EXPECT_EQ(2u, f.driver.getTextureCount());
    EXPECT_EQ(1, b->getReferenceCount());
    b->drop();
    f.driver.removeAllTextures();
    EXPECT_EQ(0u, f.driver.getTextureCount());
}
