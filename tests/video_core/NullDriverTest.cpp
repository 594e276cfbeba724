// The device-independent driver: options, renderer table, lights, images,
// mesh-buffer drawing, hardware-buffer ageing and the material attributes.
#include "io/CAttributes.h"
#include "io/CFileSystem.h"
#include "scene/IMeshBuffer.h"
#include "support/ImageTexture.h"
#include "support/RecordingLogger.h"
#include "support/RecordingVideoDriver.h"
#include "support/ScratchFolder.h"
#include "video/CNullMaterialRenderer.h"
#include "video/IImage.h"
#include "video/IMaterialRenderer.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::video;
using testsupport::RecordingVideoDriver;

namespace {

// A mesh buffer of nothing but counts and hints.
class CountedMeshBuffer : public scene::IMeshBuffer
{
public:
    // Only the primitive type and the index count vary between instances; together they decide how
    // many primitives a draw reports. Everything else below is a fixed answer.
    CountedMeshBuffer(scene::E_PRIMITIVE_TYPE type, u32 indices) : Type(type), Indices(indices) { }

    scene::E_PRIMITIVE_TYPE getPrimitiveType() const override { return Type; }
    SMaterial& getMaterial() override { return Material; }
    const SMaterial& getMaterial() const override { return Material; }
    E_VERTEX_TYPE getVertexType() const override { return EVT_STANDARD; }
    // Vertices and indices are null although the counts are not, so the drawing paths tested here
    // have to work from the counts alone and must not read through these pointers.
    const void* getVertices() const override { return nullptr; }
    void* getVertices() override { return nullptr; }
    // This fixed 8 is the number that comes back as vertexEnd in the recorded draw.
    u32 getVertexCount() const override { return 8; }
    E_INDEX_TYPE getIndexType() const override { return EIT_16BIT; }
    const u16* getIndices() const override { return nullptr; }
    u16* getIndices() override { return nullptr; }
    u32 getIndexCount() const override { return Indices; }
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    void setBoundingBox(const core::aabbox3df& box) override { Box = box; }
    void recalculateBoundingBox() override { }
    // Every index answers with the same stored vector, so a write through one position or normal
    // shows in all of them.
    const core::vector3df& getPosition(u32) const override { return Vector; }
    core::vector3df& getPosition(u32) override { return Vector; }
    const core::vector3df& getNormal(u32) const override { return Vector; }
    core::vector3df& getNormal(u32) override { return Vector; }
    const core::vector2df& getTCoords(u32, u32) const override { return TCoords; }
    core::vector2df& getTCoords(u32, u32) override { return TCoords; }
    void append(const void*, u32, const u16*, u32) override { }
    void append(const IMeshBuffer*) override { }
    scene::E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return Hint; }
    // The index hint stays at never whatever is set, so a hardware link in these tests depends on
    // the vertex hint alone.
    scene::E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return scene::EHM_NEVER; }
    // The buffer type is ignored: a hint set for indices would also land in the vertex hint.
    void setHardwareMappingHint(scene::E_HARDWARE_MAPPING hint, scene::E_BUFFER_TYPE) override { Hint = hint; }
    void setDirty(scene::E_BUFFER_TYPE) override { }
    // The change numbers never move, so the buffer never looks modified to a driver that compares
    // them.
    u32 getChangedID_Vertex() const override { return 0; }
    u32 getChangedID_Index() const override { return 0; }

private:
    scene::E_PRIMITIVE_TYPE Type;
    u32 Indices;
    scene::E_HARDWARE_MAPPING Hint = scene::EHM_NEVER;
    SMaterial Material;
    core::aabbox3df Box;
    core::vector3df Vector;
    core::vector2df TCoords;
};

} // namespace

// The texture depth options exclude one another inside their group, while options outside it, such
// as mip maps and batching, are kept through each change of depth.
TEST(NullDriver, OptionsWordKeepsOneTextureDepthChoice)
{
    RecordingVideoDriver driver;
    // Both options are on in a fresh driver, before any call to setOption.
    EXPECT_TRUE(driver.getOption(EDO_TEXTURE_ALWAYS_32_BIT | EDO_TEXTURE_CREATE_MIP_MAPS));
    driver.setOption(EDO_TEXTURE_ALWAYS_16_BIT, true);
    EXPECT_TRUE(driver.getOption(EDO_TEXTURE_ALWAYS_16_BIT));
    EXPECT_FALSE(driver.getOption(EDO_TEXTURE_ALWAYS_32_BIT));
    EXPECT_TRUE(driver.getOption(3));
    // Clearing the chosen depth does not bring the 32-bit choice back: the whole group ends up
    // empty.
    driver.setOption(EDO_TEXTURE_ALWAYS_16_BIT, false);
    EXPECT_FALSE(driver.getOption(EDO_TEXTURE_FORMAT_GROUP));
    EXPECT_TRUE(driver.getOption(EDO_TEXTURE_CREATE_MIP_MAPS));
    driver.setOption(EDO_BATCHING, true);
    EXPECT_TRUE(driver.getOption(EDO_TEXTURE_CREATE_MIP_MAPS | EDO_BATCHING));
}

// Built-in renderers fill indices 0 to 26. Index 27 is therefore first a position past the end and
// later the index of the first renderer added here.
TEST(NullDriver, MaterialRendererTableKeepsBuiltInNames)
{
    IVideoDriver* created = createNullDriver(nullptr, core::dimension2d<s32>(320, 480));
    CNullDriver& driver = *static_cast<CNullDriver*>(created);
    ASSERT_EQ(27u, driver.getMaterialRendererCount());
    EXPECT_STREQ("lightmap_m2", driver.getMaterialRendererName(5));
    EXPECT_STREQ("2d_alpha", driver.getMaterialRendererName(26));
    EXPECT_EQ(nullptr, driver.getMaterialRendererName(27));
    EXPECT_EQ(nullptr, driver.getMaterialRenderer(27));
    // A null renderer is refused and takes no slot, which is why the next addition still gets
    // index 27.
    EXPECT_EQ(-1, driver.addMaterialRenderer(nullptr, "x"));

    IMaterialRenderer* renderer = new CNullMaterialRenderer();
    EXPECT_EQ(27, driver.addMaterialRenderer(renderer));
    // An entry added without a name reports an empty string; a null name is kept for indices
    // outside the table.
    EXPECT_STREQ("", driver.getMaterialRendererName(27));
    EXPECT_EQ(28, driver.addMaterialRenderer(renderer, "MaterialRenderer_SwfPlayer"));
    // One reference belongs to the test from new and one to each of the entries 27 and 28, since
    // the same renderer may be added twice.
    EXPECT_EQ(3, renderer->getReferenceCount());
    // Only the second of these three calls has an effect. Built-in names cannot be changed, and
    // index 29 lies one past the last entry.
    driver.setMaterialRendererName(5, "x");
    driver.setMaterialRendererName(28, "renamed");
    driver.setMaterialRendererName(29, "beyond");
    EXPECT_STREQ("lightmap_m2", driver.getMaterialRendererName(5));
    EXPECT_STREQ("renamed", driver.getMaterialRendererName(28));
    // The test gives up its own reference only; the two table entries still hold the renderer
    // until the driver is dropped.
    renderer->drop();
    created->drop();
}

TEST(NullDriver, LightsViewPortAndStatistics)
{
    RecordingVideoDriver driver(nullptr, core::dimension2d<s32>(320, 480));
    driver.addDynamicLight(SLight(SColorf(1, 0, 0, 1), 50.0f));
    EXPECT_EQ(1u, driver.getDynamicLightCount());
    EXPECT_EQ(50.0f, driver.getDynamicLight(0)->Radius);
    // The count itself is the first index past the end, and it answers null instead of reading
    // outside the list.
    EXPECT_EQ(nullptr, driver.getDynamicLight(driver.getDynamicLightCount()));
    driver.deleteAllDynamicLights();
    EXPECT_EQ(0u, driver.getDynamicLightCount());

    CNullDriver plain(nullptr, core::dimension2d<s32>(320, 480));
    // Resizing resets the view port to the whole new area, with its corner at the origin.
    plain.OnResize(core::dimension2d<s32>(480, 320));
    EXPECT_EQ(core::rect<s32>(0, 0, 480, 320), plain.getViewPort());

    // This is the starting value, read before a single frame has been drawn.
    EXPECT_EQ(60, driver.getFPS());
    driver.beginScene();
    // Six indices give 6 - 2 = 4 triangles in a strip, because each index after the second adds
    // one, but 6 / 2 = 3 separate lines. The sum is the 7 expected below.
    CountedMeshBuffer strip(scene::EPT_TRIANGLE_STRIP, 6);
    CountedMeshBuffer lines(scene::EPT_LINES, 6);
    driver.drawMeshBuffer(&strip);
    driver.drawMeshBuffer(&lines);
    // A null buffer is skipped without being counted: the draw calls stay at two and nothing is
    // recorded for it.
    driver.drawMeshBuffer(nullptr);
    driver.endScene();
    EXPECT_EQ(7u, driver.getPrimitiveCountDrawn(0)) << "4 strip triangles and 3 lines, not 6 / 3 each";
    EXPECT_EQ(2u, driver.getDrawCallCount());
    EXPECT_EQ(driver.getPrimitiveCountDrawn(2), driver.getPrimitiveCountDrawn(7));
    ASSERT_EQ(2u, driver.draws.size());
    EXPECT_EQ(4u, driver.draws[0].primitiveCount);
    EXPECT_EQ(8u, driver.draws[0].vertexEnd);
}

// A link is made on the first draw of a buffer with a mapping hint, holds a reference to that
// buffer, and is dropped once the buffer has gone undrawn for more than the permitted number of
// frames.
TEST(NullDriver, HardwareLinksAgeAwayUnlessDrawn)
{
    RecordingVideoDriver driver;
    driver.makeHardwareLinks = true;
    CountedMeshBuffer plain(scene::EPT_TRIANGLES, 3);
    driver.drawMeshBuffer(&plain);
    EXPECT_EQ(0u, driver.hardwareLinkCount()) << "no mapping hint, no link";
    EXPECT_EQ(1u, driver.draws.size());

    // These two live on the heap because a link shares their ownership by reference count; the
    // plain buffer above never gets a link and can stay on the stack.
    CountedMeshBuffer* drawn = new CountedMeshBuffer(scene::EPT_TRIANGLES, 3);
    CountedMeshBuffer* idle = new CountedMeshBuffer(scene::EPT_TRIANGLES, 3);
    drawn->setHardwareMappingHint(scene::EHM_STATIC, scene::EBT_VERTEX);
    idle->setHardwareMappingHint(scene::EHM_STATIC, scene::EBT_VERTEX);
    driver.drawMeshBuffer(drawn);
    driver.drawMeshBuffer(idle);
    EXPECT_EQ(2u, driver.hardwareLinkCount());
    EXPECT_EQ(2, idle->getReferenceCount()) << "the link holds its buffer";
    // Drawing one buffer in every frame keeps its link young while the other only ages. After
    // exactly the permitted number of frames both links are still there, as the limit must be
    // exceeded, not just reached.
    for (u32 frame = 0; frame < CNullDriver::MaxUnusedHardwareBufferFrames; ++frame) {
        driver.drawMeshBuffer(drawn);
        driver.endScene();
    }
    EXPECT_EQ(2u, driver.hardwareLinkCount());
    // One more frame takes the idle buffer over the limit. The drawn buffer missed this frame too,
    // but its link has only just begun to age.
    driver.endScene();
    EXPECT_EQ(1u, driver.hardwareLinkCount()) << "the idle link goes at the 20001st frame";
    EXPECT_EQ(1, idle->getReferenceCount());
    // Explicit removal drops the link at once, without waiting for it to age.
    driver.removeHardwareBuffer(drawn);
    EXPECT_EQ(0u, driver.hardwareLinkCount());
    drawn->drop();
    idle->drop();
}

TEST(NullDriver, MaterialAttributesRoundTrip)
{
    RecordingVideoDriver driver;
    testsupport::ImageTexture* texture = new testsupport::ImageTexture("tex", nullptr);
    SMaterial material;
    material.setMaterialType(EMT_LIGHTMAP_M2);
    material.setAmbientColor(SColor(255, 1, 2, 3));
    material.setShininess(4.0f);
    material.setMaterialTypeParam(0.5f);
    // Texture layers count from 0 in the material but from 1 in the attribute names, so layer 1 is
    // found as "Texture2" below.
    material.setTexture(1, texture);
    material.setFlag(EMF_WIREFRAME, true);
    material.setFlag(EMF_BACK_FACE_CULLING, false);
    material.setZBufferFunc(6);

    io::IAttributes* attributes = driver.createAttributesFromMaterial(material);
    EXPECT_STREQ("lightmap_m2", attributes->getAttributeAsEnumeration("Type"));
    EXPECT_STREQ("Type", attributes->getAttributeName(0));
    EXPECT_EQ(texture, attributes->getAttributeAsTexture("Texture2"));
    // The copy starts from defaults, so the comparison with the original covers each setting
    // changed above as well as those left alone.
    SMaterial copy;
    driver.fillMaterialStructureFromAttributes(copy, attributes);
    EXPECT_EQ(material, copy);
    attributes->drop();

    io::CAttributes unknown;
    unknown.addString("Type", "LIGHTMAP_M2"); // names compare exactly
    // Starting from a type other than solid shows that an unknown name actively sets EMT_SOLID and
    // does not just leave the old type in place.
    copy.setMaterialType(EMT_DETAIL_MAP);
    driver.fillMaterialStructureFromAttributes(copy, &unknown);
    EXPECT_EQ(EMT_SOLID, copy.getMaterialType());
    texture->drop();
}

TEST(NullDriver, ImagesComeFromFilesByExtensionOrContents)
{
    testsupport::ScratchFolder folder{ testsupport::ScratchFolder::Entered };
    testsupport::RecordingLogger logger;
    io::IFileSystem* fileSystem = new io::CFileSystem();
    RecordingVideoDriver driver(fileSystem);
    // A Targa file without its extension: found by contents.
    const std::string tga("\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\x18\x20\x10\x20\x30", 21);
    // The string is built with an explicit length of 21 because its first byte is already a zero;
    // without the length it would end there and the file would be empty.
    folder.write("image.bin", tga);
    IImage* image = driver.createImageFromFile("image.bin");
    ASSERT_NE(nullptr, image);
    // Targa stores colours blue first, so red and blue change places on loading, and a pixel
    // without alpha comes out opaque.
    EXPECT_EQ(SColor(255, 0x30, 0x20, 0x10), image->getPixel(0, 0));
    image->drop();
    EXPECT_EQ(nullptr, driver.createImageFromFile("missing.tga"));
    // The single warning belongs to the missing file; the successful load before it logged none.
    EXPECT_EQ(1u, logger.at(ELL_WARNING).size());
    EXPECT_FALSE(driver.writeImageToFile(nullptr, "x.png"));

    EXPECT_EQ(-1, driver.addShaderMaterial("v", "p", nullptr, EMT_SOLID, 0));
    EXPECT_EQ(-1,
              driver.addHighLevelShaderMaterialFromFiles("missing.vert", "main", 0, "missing.frag", "main", 0, nullptr,
                                                         EMT_SOLID, 0));
    // The two shader calls add one warning between them, although both shader files are missing.
    EXPECT_EQ(2u, logger.at(ELL_WARNING).size());
    fileSystem->drop();
}
