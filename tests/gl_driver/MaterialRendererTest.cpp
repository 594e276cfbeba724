/*
 * Draws with the OpenGL ES 1 driver's material renderers and checks the pixels or the GL state
 * they leave. Pixel checks mostly go through expectColour(), which clears to a known background,
 * draws one rectangle and reads its middle. State checks draw nothing: they call setMaterial(),
 * then setRenderStates3DMode(), and query GL directly. Such queries go past the driver, so a test
 * that moves the active texture unit puts the driver's own unit back afterwards. Other checks
 * compare the renderer table with the built-in type list.
 */
#include "support/GlDriverTestContext.h"

#include "video/CImage.h"
#include "video/IMaterialRenderer.h"
#include "video/ITexture.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using namespace engine;
using testsupport::Rgba;
using video::SColor;

class MaterialRenderers : public testsupport::GlDriverTestContext
{
protected:
    // Red and green are zero, so those channels show the material alone, while blue shows how much
    // background came through. SColor takes alpha first, whereas Rgba takes it last.
    static constexpr SColor Background = SColor(255, 0, 0, 200);

    // Draws a rectangle of the material over the background and checks
    // the colour in its middle (alpha is not compared: the framebuffer
    // may have none).
    void expectColour(const video::SMaterial& material, SColor vertexColor, Rgba expected, const std::string& what)
    {
        // The clear colour must be in place before clearBuffers() uses it, or the blending cases
        // would mix with the colour of an earlier clear.
        driver->setClearColor(Background);
        driver->clearBuffers(video::ECB_COLOR);
        setPixelProjection();
        driver->beginScene();
        driver->setMaterial(material);
        drawRectangle(100, 100, 200, 200, vertexColor);
        driver->endScene();
        // The alpha just read is compared with itself, so that channel matches whatever the
        // framebuffer stores. The tolerance of 3 absorbs rounding: 200 * 128 / 255 is 100.4,
        // expected as 100.
        expected.a = readPixel(150, 150).a;
        EXPECT_TRUE(pixelIs(150, 150, expected, 3)) << what;
        // glGetError() also clears the error it returns, so an error is reported for the case that
        // raised it and does not spill into the next one.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << what;
    }
};

TEST_F(MaterialRenderers, EveryTypeDrawsItsEffect)
{
    const SColor white(255, 255, 255, 255);
    const SColor grey(255, 128, 128, 128);
    // The first four textures share one colour and differ in alpha, so a changed result can only
    // come from how alpha is used. The alphas 100 and 200 lie on either side of the alpha test's
    // threshold: the first leaves the background, the second draws opaque.
    video::ITexture* base = solidTexture("base", SColor(255, 200, 100, 40));
    video::ITexture* half = solidTexture("half", SColor(128, 200, 100, 40));
    video::ITexture* faint = solidTexture("faint", SColor(100, 200, 100, 40));
    video::ITexture* mostly = solidTexture("mostly", SColor(200, 200, 100, 40));
    video::ITexture* second = solidTexture("second", SColor(255, 64, 128, 192));
    video::ITexture* clear = solidTexture("clear", SColor(0, 64, 128, 192));
    video::ITexture* quarter = solidTexture("quarter", SColor(255, 64, 64, 64));
    video::ITexture* light = solidTexture("light", SColor(255, 160, 160, 160));

    struct Case
    {
        video::E_MATERIAL_TYPE type;
        video::ITexture* layer0;
        video::ITexture* layer1;
        // In EMT_SOLID_2_LAYER the vertex alpha picks the layer: 0 shows second, 255 shows base.
        // In EMT_SOLID_2_LAYER_DECAL the second texture's alpha picks it: clear (0) leaves base,
        // second (255) covers it.
        SColor vertex;
        // Lightmaps multiply the layers: red is 200 * 64 / 255 = 50. M2 and M4 double and
        // quadruple that product. The ADD and detail types add and subtract 128: 200 + 64 - 128 =
        // 136. The grey vertex colour halves only the LIGHTING variants, 50 becoming 25, which
        // proves that the plain ones ignore it.
        Rgba expected;
        // The defaults let most cases leave out the last two values.
        f32 parameter = 0.0f;
        u32 flags2D = 0;
    };
    using namespace video;
    // Blended cases mix with blue 200. Half alpha gives 40 * 0.5 + 200 * 0.5 = 120. The vertex
    // alpha type keeps its source at full strength: 40 + 200 * (1 - 128 / 255) = 140. The
    // transparent reflection first adds its layers, 40 + 192 = 232, then lets in 200 * (1 - 232 /
    // 255) = 18, giving 250. Its red sum, 264, is capped at 255. The texture alpha case of
    // EMT_2D_ALPHA has vertex alpha 0, so it would vanish if the vertex alpha were used.
    const Case cases[] = {
        { EMT_SOLID, base, nullptr, white, { 200, 100, 40, 0 } },
        { EMT_SOLID_2_LAYER, base, second, SColor(0, 255, 255, 255), { 64, 128, 192, 0 } },
        { EMT_SOLID_2_LAYER, base, second, white, { 200, 100, 40, 0 } },
        { EMT_SOLID_2_LAYER_DECAL, base, clear, white, { 200, 100, 40, 0 } },
        { EMT_SOLID_2_LAYER_DECAL, base, second, white, { 64, 128, 192, 0 } },
        { EMT_LIGHTMAP, base, second, grey, { 50, 50, 30, 0 } },
        { EMT_LIGHTMAP_ADD, base, second, grey, { 136, 100, 104, 0 } },
        { EMT_LIGHTMAP_M2, base, quarter, grey, { 100, 50, 20, 0 } },
        { EMT_LIGHTMAP_M4, base, quarter, grey, { 200, 100, 40, 0 } },
        { EMT_LIGHTMAP_LIGHTING, base, second, grey, { 25, 25, 15, 0 } },
        { EMT_LIGHTMAP_LIGHTING_M2, base, second, grey, { 50, 50, 30, 0 } },
        { EMT_LIGHTMAP_LIGHTING_M4, base, second, grey, { 100, 100, 60, 0 } },
        { EMT_DETAIL_MAP, base, light, white, { 232, 132, 72, 0 } },
        { EMT_SPHERE_MAP, base, nullptr, white, { 200, 100, 40, 0 } },
        { EMT_REFLECTION_2_LAYER, base, second, white, { 255, 228, 232, 0 } },
        { EMT_TRANSPARENT_ADD_COLOR, base, nullptr, white, { 200, 100, 240, 0 } },
        { EMT_TRANSPARENT_ALPHA_CHANNEL, half, nullptr, white, { 100, 50, 120, 0 } },
        { EMT_TRANSPARENT_ALPHA_CHANNEL_REF, faint, nullptr, white, { 0, 0, 200, 0 } },
        { EMT_TRANSPARENT_ALPHA_CHANNEL_REF, mostly, nullptr, white, { 200, 100, 40, 0 } },
        { EMT_TRANSPARENT_VERTEX_ALPHA, base, nullptr, SColor(128, 255, 255, 255), { 200, 100, 140, 0 } },
        { EMT_TRANSPARENT_REFLECTION_2_LAYER, base, second, white, { 255, 228, 250, 0 } },
        { EMT_ONETEXTURE_BLEND, base, nullptr, white, { 200, 100, 240, 0 }, 65793.0f },
        { EMT_ONETEXTURE_BLEND, half, nullptr, white, { 100, 50, 120, 0 }, 67334.0f },
        { EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA, half, nullptr, white, { 100, 50, 120, 0 } },
        { EMT_2D_ALPHA, base, nullptr, SColor(128, 255, 255, 255), { 100, 50, 120, 0 }, 0.0f, EMF_2D_USE_VERTEX_ALPHA },
        { EMT_2D_ALPHA, half, nullptr, SColor(0, 255, 255, 255), { 100, 50, 120, 0 }, 0.0f, EMF_2D_USE_TEXTURE_ALPHA },
        { EMT_2D_ALPHA, base, nullptr, white, { 200, 100, 40, 0 } },
    };
    for (const Case& c : cases) {
        SMaterial material = flatMaterial(c.type);
        material.setTexture(0, c.layer0);
        material.setTexture(1, c.layer1);
        material.setMaterialTypeParam(c.parameter);
        // Zero means that the case sets no 2D flag, so it must not be passed on as one.
        if (c.flags2D)
            material.setFlag(E_MATERIAL_FLAG(c.flags2D), true);
        // The type's name goes into the failure text, as all cases share one check.
        expectColour(material, c.vertex, c.expected, std::string(sBuiltInMaterialTypeNames[c.type]));
    }
}

TEST_F(MaterialRenderers, LightmapScaleIsUndoneByTheNextType)
{
    video::SMaterial lightmap = flatMaterial(video::EMT_LIGHTMAP_M2);
    // Nothing is drawn here, so the texture colours do not matter; both layers just need a
    // texture.
    lightmap.setTexture(0, solidTexture("a", SColor(255, 10, 10, 10)));
    lightmap.setTexture(1, solidTexture("b", SColor(255, 10, 10, 10)));
    driver->setMaterial(lightmap);
    driver->setRenderStates3DMode();
    GLfloat scale = 0.0f;
    GLint mode = 0;
    // Texture environment state belongs to a unit, and the queries read the active one, so unit 1
    // is selected first.
    glActiveTexture(GL_TEXTURE1);
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE, &scale);
    EXPECT_EQ(scale, 2.0f);
    // Without this the driver would still believe its old unit is active and send its next texture
    // state to unit 1.
    glActiveTexture(driver->getActiveTexture());

    driver->setMaterial(flatMaterial(video::EMT_SOLID));
    driver->setRenderStates3DMode();
    // Both units are checked because a scale or mode left on either would tint the next material.
    // Scale 1 and GL_MODULATE are also GL's initial values.
    for (GLenum unit : { GL_TEXTURE1, GL_TEXTURE0 }) {
        glActiveTexture(unit);
        glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE, &scale);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        EXPECT_EQ(scale, 1.0f) << "unit " << unit - GL_TEXTURE0;
        EXPECT_EQ(mode, GL_MODULATE) << "unit " << unit - GL_TEXTURE0;
    }
    glActiveTexture(driver->getActiveTexture());
}

TEST_F(MaterialRenderers, OneTextureBlendUnpacksItsParameter)
{
    struct Case
    {
        f32 parameter;
        GLint source, destination;
        GLfloat scale;
    };
    // 67334 is 0x10706 and 65793 is 0x10101. The 0.75 case shows that a fraction is dropped:
    // 0x20101 still gives GL_ONE twice and scale 2. The first case needs this direct query, since
    // at alpha 128 swapped factors would give nearly the same pixels.
    const Case cases[] = {
        { 67334.0f, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, 1.0f },
        { 65793.0f, GL_ONE, GL_ONE, 1.0f },
        { 0x20101 + 0.75f, GL_ONE, GL_ONE, 2.0f },
        { -5.0f, GL_ZERO, GL_ZERO, 1.0f }, // clamped to 0, not undefined
        { 1e20f, GL_ZERO, GL_ZERO, 4.0f }, // clamped to all ones: unknown codes give GL_ZERO
        { 0x0B0C00 * 1.0f, GL_ZERO, GL_ZERO, 4.0f },
    };
    video::ITexture* texture = solidTexture("t", SColor(255, 1, 2, 3));
    for (const Case& c : cases) {
        video::SMaterial material = flatMaterial(video::EMT_ONETEXTURE_BLEND);
        material.setTexture(0, texture);
        material.setMaterialTypeParam(c.parameter);
        driver->setMaterial(material);
        driver->setRenderStates3DMode();
        // GL_ZERO is 0, so starting from -1 keeps a query that writes nothing from passing as a
        // match.
        GLint source = -1, destination = -1;
        GLfloat scale = 0.0f;
        glGetIntegerv(GL_BLEND_SRC, &source);
        glGetIntegerv(GL_BLEND_DST, &destination);
        glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE, &scale);
        EXPECT_EQ(source, c.source) << c.parameter;
        EXPECT_EQ(destination, c.destination) << c.parameter;
        EXPECT_EQ(scale, c.scale) << c.parameter;
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.parameter;
    }
}

TEST_F(MaterialRenderers, UnsupportedTypesWarnAndBindNothing)
{
    video::SMaterial material = flatMaterial(video::EMT_NORMAL_MAP_TRANSPARENT_VERTEX_ALPHA);
    material.setTexture(0, solidTexture("t", SColor(255, 1, 2, 3)));
    driver->setMaterial(material);
    driver->setRenderStates3DMode();
    // Another thickness makes a different material, so it is handed over again and warns a second
    // time; an equal one would be skipped.
    material.setThickness(3.0f);
    driver->setMaterial(material);
    driver->setRenderStates3DMode();
    const auto warnings = logger->at(ELL_WARNING);
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), "Unsupported material renderer"), 2);
    EXPECT_EQ(driver->getCurrentTexture(0), nullptr);
    EXPECT_EQ(driver->getMaterialRenderer(20)->getRenderCapability(), 1);
    EXPECT_EQ(driver->getMaterialRenderer(18), driver->getMaterialRenderer(23)) << "one object serves six types";
    EXPECT_EQ(driver->getMaterialRenderer(3), driver->getMaterialRenderer(9)) << "one object serves seven types";
}

TEST_F(MaterialRenderers, TableMatchesTheBuiltInTypes)
{
    // This has to stop the test on failure, because the loop uses every number below EMT_COUNT as
    // an index.
    ASSERT_EQ(driver->getMaterialRendererCount(), u32(video::EMT_COUNT));
    // Types not in this list must report false, so a renderer that becomes transparent by mistake
    // fails too.
    const u32 transparent[] = { 13, 14, 16, 17, 25, 26 };
    for (u32 type = 0; type < video::EMT_COUNT; ++type) {
        EXPECT_STREQ(driver->getMaterialRendererName(type), video::sBuiltInMaterialTypeNames[type]);
        const bool expected = std::find(std::begin(transparent), std::end(transparent), type) != std::end(transparent);
        EXPECT_EQ(driver->getMaterialRenderer(type)->isTransparent(), expected) << type;
    }
    // The masks build on 21: 23 adds the bit 2, 53 adds the bit 32, and 55 has both.
    EXPECT_EQ(driver->getMaterialRenderer(0)->getVertexAttributeMask(), 21u);
    EXPECT_EQ(driver->getMaterialRenderer(11)->getVertexAttributeMask(), 23u);
    EXPECT_EQ(driver->getMaterialRenderer(12)->getVertexAttributeMask(), 55u);
    EXPECT_EQ(driver->getMaterialRenderer(2)->getVertexAttributeMask(), 53u);
}

TEST_F(MaterialRenderers, SphereMapCoordinatesComeFromTheNormals)
{
    // Left texel red, right texel green; s = 0.5 + 0.5 nx picks one.
    video::CImage* image = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(2, 1));
    image->setPixel(0, 0, SColor(255, 255, 0, 0));
    image->setPixel(1, 0, SColor(255, 0, 255, 0));
    video::ITexture* texture = driver->addTexture("sphere", image);
    // The test gives up its own reference once the texture has been made.
    image->drop();
    // The texel centres are at s = 0.25 and 0.75, but the samples fall at 0.2 and 0.8, so
    // smoothing could mix red and green. Changing the fields sends nothing by itself;
    // PendingParameters tells the driver what to send when it next sets the texture.
    texture->MinFilter = texture->MagFilter = 0;
    texture->PendingParameters |= 0x3;

    video::SMaterial material = flatMaterial(video::EMT_SPHERE_MAP);
    material.setTexture(0, texture);
    setPixelProjection();
    driver->beginScene();
    driver->setMaterial(material);
    // For nx = -0.6, s is 0.5 - 0.3 = 0.2, the red half; for 0.6 it is 0.8, the green half. With z
    // = 0.8 the normal has length 1, so normalising would not move the result.
    for (float nx : { -0.6f, 0.6f }) {
        auto vertices =
            rectangle(nx < 0 ? 0.0f : 100.0f, 0.0f, nx < 0 ? 50.0f : 150.0f, 50.0f, SColor(255, 255, 255, 255));
        for (auto& v : vertices)
            v.Normal = core::vector3df(nx, 0.0f, 0.8f);
        const auto indices = rectangleIndices();
        driver->drawVertexPrimitiveList(vertices.data(), indices.data(), 0, 4, 2, video::EVT_STANDARD,
                                        scene::EPT_TRIANGLES, video::EIT_16BIT, nullptr);
    }
    driver->endScene();
    // Each sample lies in the middle of its own square, at x = 25 and x = 125.
    EXPECT_TRUE(pixelIs(25, 25, Rgba{ 255, 0, 0, readPixel(25, 25).a }));
    EXPECT_TRUE(pixelIs(125, 25, Rgba{ 0, 255, 0, readPixel(125, 25).a }));
}

} // namespace
