// Scene-file materials: the engine material each effect and material record
// turns into, and the flip-book images shared through the scene root.

#include "support/MeshFixture.h"

#include "collada/CColladaFactory.h"
#include "collada/CImage.h"
#include "collada/CMaterial.h"
#include "collada/CRootSceneNode.h"
#include "video/ITexture.h"

#include <functional>

namespace colladatest {
namespace {

using collada::CMaterial;
using video::SColor;

// Each test writes a scene file, builds materials from it through the database and a root node,
// and compares the engine material with what the records asked for. The texture files are written
// in the constructor, before any scene that names them is loaded.
class Materials : public MeshFixture
{
protected:
    Materials()
    {
        writeTexture("diffuse.png", 10);
        writeTexture("light.png", 20);
        writeTexture("shine.png", 30);
        writeTexture("frame0.png", 40);
        writeTexture("frame1.png", 50);
    }

    // Images: 0 diffuse, 1 light, 2 shine, 3 a flip-book, 4 another one;
    // effect samplers 0..4 lead to them in order.
    static Scene library()
    {
        Scene scene;
        scene.images = { Image{ "diffuse", "diffuse.png", {} }, Image{ "light", "light.png", {} },
                         Image{ "shine", "shine.png", {} }, Image{ "book", "", { "frame0.png", "frame1.png" } },
                         Image{ "book2", "", { "frame1.png" } } };
        return scene;
    }
    static Effect effectOf(const std::string& id)
    {
        Effect effect(id);
        // Sampler n leads to surface n, and that to image n, so TextureRef{ 3 } ends at the image
        // "book".
        effect.surfaces = { 0, 1, 2, 3, 4 };
        effect.samplers = { 0, 1, 2, 3, 4 };
        return effect;
    }

    // Builds material "m" of a file holding effect and material.
    CMaterial* make(const Effect& effect, const Material& material)
    {
        Scene scene = library();
        scene.effects = { effect };
        scene.materials = { material };
        // The id is forced so that the lookup below works with whatever record a case passes in.
        scene.materials[0].id = "m";
        // A name of its own each time: the cache keeps files by name.
        const std::string name = "materials" + std::to_string(++m_files) + ".bdae";
        write(name, scene);
        database = collada::CColladaDatabase(name.c_str());
        // The root has to exist before the material, which is built against it. It is kept in the
        // fixture and overwritten here, so a caller that builds again must drop the earlier root
        // first.
        root = database.getFactory()->createScene(database);
        // The material is handed to the caller, who drops it.
        return database.constructMaterial("m", root);
    }

public:
    // Public because the check functions of the table reach it through a plain Materials
    // reference, which C++ does not allow for protected members, even inside a derived test.
    video::ITexture* texture(const char* image) const
    {
        // Goes from image id to texture slot to the texture in the file's own resources, so the
        // result can be compared by pointer with what a material holds.
        return database.getResFile()->getTexture(database.getImage(image)->textureSlot());
    }

protected:
    ~Materials() override
    {
        // Still set when a test stops early or leaves the root to the fixture. This body runs
        // before the database member is destroyed.
        if (root)
            root->drop();
    }

    collada::CColladaDatabase database;
    collada::CRootSceneNode* root = nullptr;

private:
    int m_files = 0;
};

TEST_F(Materials, RecordsMapOntoTheEngineMaterial)
{
    struct Case
    {
        const char* what;
        // Changes the default records before the file is written. The other function then looks at
        // the material built from them, so a case states only what differs from the defaults.
        std::function<void(Effect&, Material&)> describe;
        std::function<void(const video::SMaterial&, Materials&)> check;
    };
    const Case cases[] = {
        { "offset texture gets a matrix",
          [](Effect& e, Material&) {
              e.diffuseTextures = { TextureRef{ 0, 0.5f, 0 } };
          },
          [](const video::SMaterial& m, Materials& t) {
              EXPECT_EQ(m.getTexture(0), t.texture("diffuse"));
              ASSERT_TRUE(m.getLayer(0).hasTextureMatrix());
              const core::matrix4& matrix = m.getTextureMatrix(0);
              // The offset lands in elements 8 and 9 of the texture matrix, u first. The scale on
              // the diagonal stays 1.
              EXPECT_FLOAT_EQ(matrix[8], 0.5f);
              EXPECT_FLOAT_EQ(matrix[9], 0);
              EXPECT_FLOAT_EQ(matrix[0], 1);
              EXPECT_FLOAT_EQ(matrix[5], 1);
              EXPECT_EQ(m.getMaterialType(), video::EMT_SOLID);
          } },
        { "rotated and scaled texture",
          [](Effect& e, Material&) {
              // After the sampler come the offset, the rotation in radians (here a quarter turn)
              // and the two scales.
              e.diffuseTextures = { TextureRef{ 0, 0, 0.25f, 1.5707964f, 2, 3 } };
          },
          [](const video::SMaterial& m, Materials&) {
              const core::matrix4& matrix = m.getTextureMatrix(0);
              EXPECT_NEAR(matrix[0], 0, 1e-6);
              // The scale is applied after the rotation: element 1 is 3 * sin = 3 and element 4 is
              // -2 * sin = -2. In the other order they would be 2 and -3. The cosine of a float
              // quarter turn is not exactly 0, hence the tolerance.
              EXPECT_NEAR(matrix[1], 3, 1e-6);
              EXPECT_NEAR(matrix[4], -2, 1e-6);
              EXPECT_NEAR(matrix[5], 0, 1e-6);
              EXPECT_FLOAT_EQ(matrix[9], 0.25f);
          } },
        { "identity transform stores no matrix",
          [](Effect& e, Material&) {
              // The second reference goes to texture layer 1. Neither has an offset, rotation or
              // scale.
              e.diffuseTextures = { TextureRef{ 0 }, TextureRef{ 2 } };
          },
          [](const video::SMaterial& m, Materials& t) {
              EXPECT_FALSE(m.getLayer(0).hasTextureMatrix());
              EXPECT_EQ(m.getTexture(1), t.texture("shine"));
          } },
        { "transparency scales the diffuse alpha",
          [](Effect& e, Material&) {
              e.diffuse[3] = 255;
              e.transparency = 0.5f;
          },
          [](const video::SMaterial& m, Materials&) {
              // 255 * 0.5 is 127.5 and the fraction is cut off. An alpha below full also moves the
              // material from solid to alpha blending.
              EXPECT_EQ(m.getDiffuseColor().getAlpha(), 127u);
              EXPECT_EQ(m.getMaterialType(), video::EMT_TRANSPARENT_ALPHA_CHANNEL);
          } },
        { "transparency out of range clamps", [](Effect& e, Material&) { e.transparency = -3; },
          [](const video::SMaterial& m, Materials&) { EXPECT_EQ(m.getDiffuseColor().getAlpha(), 0u); } },
        { "culling words without double side",
          [](Effect&, Material& r) {
              // The two words are independent: each sets its own flag as long as the effect is not
              // double-sided.
              r.backfaceCulling = 0;
              r.frontfaceCulling = 1;
          },
          [](const video::SMaterial& m, Materials&) {
              EXPECT_FALSE(m.getFlag(video::EMF_BACK_FACE_CULLING));
              EXPECT_TRUE(m.getFlag(video::EMF_FRONT_FACE_CULLING));
          } },
        { "double-sided clears both culling flags",
          [](Effect& e, Material& r) {
              e.doubleSided = 1;
              // Both words ask for culling, so the cleared flags can only come from the
              // double-sided effect winning over them.
              r.backfaceCulling = r.frontfaceCulling = 1;
          },
          [](const video::SMaterial& m, Materials&) {
              EXPECT_FALSE(m.getFlag(video::EMF_BACK_FACE_CULLING));
              EXPECT_FALSE(m.getFlag(video::EMF_FRONT_FACE_CULLING));
          } },
        { "additive takes the record colour",
          [](Effect&, Material& r) {
              r.additive = 1;
              r.color[0] = 9;
          },
          [](const video::SMaterial& m, Materials&) {
              EXPECT_EQ(m.getMaterialType(), video::EMT_TRANSPARENT_ADD_COLOR);
              // Arguments run alpha, red, green, blue. Only the red of the record was changed, and
              // the rest keeps its default of 255.
              EXPECT_EQ(m.getDiffuseColor(), SColor(255, 9, 255, 255));
          } },
        { "additive with a textured ambient ends as lightmap",
          [](Effect& e, Material& r) {
              e.ambientSampler = 1;
              r.additive = 1;
          },
          [](const video::SMaterial& m, Materials& t) {
              // Both settings want to choose the material type. The lightmap wins and the additive
              // word leaves no trace in it.
              EXPECT_EQ(m.getMaterialType(), video::EMT_LIGHTMAP);
              EXPECT_EQ(m.getTexture(1), t.texture("light"));
          } },
        { "reflection, transparent word 1",
          [](Effect& e, Material& r) {
              e.transparency = 0.5f; // reflection wins over alpha blending
              r.reflectionImage = 2;
              // This word chooses between the transparent and the opaque reflection type. The next
              // case leaves it out and gets the opaque one.
              r.transparent = 1;
              r.reflection = 0.75f;
          },
          [](const video::SMaterial& m, Materials& t) {
              EXPECT_EQ(m.getMaterialType(), video::EMT_TRANSPARENT_REFLECTION_2_LAYER);
              EXPECT_EQ(m.getTexture(1), t.texture("shine"));
              // The strength travels to the engine as the free parameter of the material type.
              EXPECT_FLOAT_EQ(m.getMaterialTypeParam(), 0.75f);
          } },
        { "reflection, opaque", [](Effect&, Material& r) { r.reflectionImage = 2; },
          [](const video::SMaterial& m, Materials&) {
              EXPECT_EQ(m.getMaterialType(), video::EMT_REFLECTION_2_LAYER);
          } },
        { "override image and colour",
          [](Effect& e, Material& r) {
              e.diffuseTextures = { TextureRef{ 2 } };
              r.overrideImage = 0;
              r.color[1] = 7;
          },
          [](const video::SMaterial& m, Materials& t) {
              // The record's image 0 replaces sampler 2 of the effect in the same layer, so
              // "shine" must not be seen here.
              EXPECT_EQ(m.getTexture(0), t.texture("diffuse"));
              EXPECT_EQ(m.getDiffuseColor(), SColor(255, 255, 7, 255));
          } },
        { "colours and shininess",
          [](Effect& e, Material&) {
              // Each colour changes a different channel to a different number, so mixed-up colours
              // or channels would show.
              e.ambient[0] = 1;
              e.specular[1] = 2;
              e.emission[2] = 3;
              e.shininess = 12;
          },
          [](const video::SMaterial& m, Materials&) {
              EXPECT_EQ(m.getAmbientColor(), SColor(255, 1, 255, 255));
              EXPECT_EQ(m.getSpecularColor(), SColor(255, 255, 2, 255));
              EXPECT_EQ(m.getEmissiveColor(), SColor(255, 255, 255, 3));
              EXPECT_FLOAT_EQ(m.getShininess(), 12);
              EXPECT_EQ(m.getMaterialType(), video::EMT_SOLID);
          } },
        { "transparent texture slot", [](Effect& e, Material&) { e.transparentTexture = true; },
          [](const video::SMaterial& m, Materials&) {
              EXPECT_EQ(m.getMaterialType(), video::EMT_TRANSPARENT_ALPHA_CHANNEL);
          } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh records for each case, so no setting leaks into the next one.
        Effect effect = effectOf("e");
        Material material("m");
        c.describe(effect, material);
        CMaterial* made = make(effect, material);
        ASSERT_NE(made, nullptr);
        c.check(made->Material, *this);
        made->drop();
        // The root goes after the material built against it, and the pointer is cleared so that
        // the destructor does not drop it twice. If the assertion above ends the test early, the
        // destructor does this work.
        root->drop();
        root = nullptr;
    }
    // None of the cases may report an error, not even the one with a transparency out of range.
    EXPECT_TRUE(errors().empty());
}

// Two materials naming one flip-book share one image through the root; a
// second flip-book in the same slot replaces the first without keeping it.
TEST_F(Materials, FlipBooksAreSharedThroughTheRootAndReplacedCleanly)
{
    Scene scene = library();
    Effect one = effectOf("one");
    one.diffuseTextures = { TextureRef{ 3 } };
    Effect two = effectOf("two");
    // Two different books on two layers, though a material has room for just one in its Image
    // field.
    two.diffuseTextures = { TextureRef{ 3 }, TextureRef{ 4 } };
    scene.effects = { one, two };
    // The number picks the effect: the first two materials share effect 0 and "double" uses effect
    // 1.
    scene.materials = { Material("first", 0), Material("second", 0), Material("double", 1) };
    write("books.bdae", scene);
    database = collada::CColladaDatabase("books.bdae");
    root = database.getFactory()->createScene(database);
    CMaterial* first = database.constructMaterial("first", root);
    CMaterial* second = database.constructMaterial("second", root);
    ASSERT_NE(first->Image, nullptr);
    EXPECT_EQ(first->Image, second->Image);
    // One entry for two materials: the second found the book that the first had put there.
    EXPECT_EQ(root->Images.getSize(), 1u);
    EXPECT_EQ(first->Material.getTexture(0), first->Image->getTexture());
    EXPECT_NE(first->Image->getTexture(), nullptr);

    CMaterial* twice = database.constructMaterial("double", root);
    ASSERT_NE(twice->Image, nullptr);
    // The book of the later layer stays, and its frame is the one on layer 1.
    EXPECT_STREQ(twice->Image->getId(), "book2");
    EXPECT_EQ(twice->Material.getTexture(1), twice->Image->getTexture());
    // Held by the root and the two single-book materials only.
    EXPECT_EQ(first->Image->getReferenceCount(), 3);
    // One reference from the root and one from "double".
    EXPECT_EQ(twice->Image->getReferenceCount(), 2);

    // A flip-book step shows at the next follow-up.
    first->Image->TextureSlot = database.getImage("shine")->textureSlot();
    EXPECT_TRUE(first->followImage());
    EXPECT_EQ(first->Material.getTexture(0), texture("shine"));
    // A new pointer alone is not enough; the change must also be flagged on the material.
    EXPECT_NE(first->Material.getChangedFlags() & video::SMaterial::ED_TEXTURES, 0u);
    // Nothing has moved since the last call, so there is nothing to follow and the answer is
    // false.
    EXPECT_FALSE(first->followImage());
    // The materials are dropped here, while the root is left to the fixture's destructor.
    first->drop();
    second->drop();
    twice->drop();
}

} // namespace
} // namespace colladatest
