/*
 * Checks that the driver sends GL only what has changed, and that its record of GL's state stays
 * true. Most tests bring driver and GL to a known state, reset GlCallCounter, repeat or change one
 * thing, and then count calls or query GL. The record covers the last material, the bound
 * textures, the active unit and the loaded matrices. The remaining tests cover what depends on it:
 * depth writes, the flip of render target textures, batching and lights.
 */
#include "support/GlCallCounter.h"
#include "support/GlDriverTestContext.h"

#include "scene/CBatchBuffer.h"
#include "video/IMaterialRenderer.h"
#include "video/ITexture.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

namespace {

using namespace engine;
using testsupport::GlCallCounter;
using testsupport::Rgba;

using StateCache = testsupport::GlDriverTestContext;

TEST_F(StateCache, EqualMaterialsSendNothing)
{
    video::SMaterial material = flatMaterial(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    material.setTexture(0, solidTexture("t", video::SColor(255, 1, 2, 3)));
    driver->setMaterial(material);
    driver->setRenderStates3DMode();

    // The first material had to be sent in full, so counting starts after it.
    GlCallCounter::reset();
    const video::SMaterial copy = material;
    driver->setMaterial(copy);
    driver->setRenderStates3DMode();
    EXPECT_EQ(GlCallCounter::total(), 0u) << GlCallCounter::summary();

    // One flag more: only that state goes to GL.
    video::SMaterial fogged = copy;
    fogged.setFlag(video::EMF_FOG_ENABLE, true);
    driver->setMaterial(fogged);
    driver->setRenderStates3DMode();
    // The counter was not reset in between: this is 0 calls for the copy plus 1 for the fog.
    EXPECT_EQ(GlCallCounter::total(), 1u) << GlCallCounter::summary();
    EXPECT_TRUE(glIsEnabled(GL_FOG));
}

// A material that cannot be drawn sends nothing, so the cache must keep the
// last material GL has: fog switched on before stays known as on.
TEST_F(StateCache, MaterialsWithoutAWorkingRendererLeaveTheCacheAlone)
{
    // These are the two ways to be refused: a built-in type whose renderer cannot draw, and a
    // number that has no renderer.
    for (const u32 type : { u32(video::EMT_NORMAL_MAP_SOLID), 200u }) {
        SCOPED_TRACE(type);
        video::SMaterial fogged = flatMaterial();
        fogged.setFlag(video::EMF_FOG_ENABLE, true);
        driver->setMaterial(fogged);
        driver->setRenderStates3DMode();
        // Fog must really be on here, or finding it off at the end would prove nothing.
        ASSERT_TRUE(glIsEnabled(GL_FOG));

        video::SMaterial refused = flatMaterial(video::E_MATERIAL_TYPE(type));
        driver->setMaterial(refused);
        driver->setRenderStates3DMode();
        // The refused material has fog off. Had it become the last known material, this one would
        // look the same in fog, no call would be sent, and GL would keep fog on.
        driver->setMaterial(flatMaterial());
        driver->setRenderStates3DMode();
        EXPECT_FALSE(glIsEnabled(GL_FOG));
    }
    // The logger collects over both passes of the loop, so two entries mean one for each type.
    EXPECT_EQ(logger->at(ELL_WARNING).size(), 2u) << "one warning per refused material";
}

// Counts the hand-overs of the materials of its type.
class CountingRenderer : public video::IMaterialRenderer
{
public:
    void onSetMaterial(const video::SMaterial&, const video::SMaterial&, bool,
                       video::IMaterialRendererServices*) override
    {
        ++sets;
    }
    // Built-in type 0 reports the same mask.
    u32 getVertexAttributeMask() const override { return 21; }
    // Public so that the test can read it. It goes up when the driver finds a material different
    // from the last, and stays put for an equal one.
    int sets = 0;
};

TEST_F(StateCache, LayerMatricesCountOnlyWhenBothExist)
{
    CountingRenderer* counting = new CountingRenderer();
    const s32 type = driver->addMaterialRenderer(counting, "counting");
    // The driver holds its own reference, which keeps the pointer usable for reading sets below.
    counting->drop();
    video::SMaterial withIdentity = flatMaterial(video::E_MATERIAL_TYPE(type));
    withIdentity.setTexture(0, solidTexture("t", video::SColor(255, 1, 2, 3)));
    withIdentity.setTextureMatrix(0, core::IdentityMatrix);
    driver->setMaterial(withIdentity);
    driver->setRenderStates3DMode();
    ASSERT_EQ(counting->sets, 1);

    video::SMaterial plain = flatMaterial(video::E_MATERIAL_TYPE(type));
    // Sharing the texture leaves the matrix as the sole difference between the two materials.
    plain.setTexture(0, withIdentity.getTexture(0));
    driver->setMaterial(plain);
    driver->setRenderStates3DMode();
    EXPECT_EQ(counting->sets, 1) << "a matrix and none compare equal";

    // This step also matters for the next one. A missing matrix equals any other, so scaled has to
    // follow a material that has one, not plain.
    video::SMaterial sameMatrix = withIdentity;
    driver->setMaterial(sameMatrix);
    driver->setRenderStates3DMode();
    EXPECT_EQ(counting->sets, 1) << "equal matrices compare equal";

    video::SMaterial scaled = withIdentity;
    core::matrix4 scale;
    // A new matrix4 starts as the identity, so this one element makes the difference.
    scale[0] = 2.0f;
    scaled.setTextureMatrix(0, scale);
    driver->setMaterial(scaled);
    driver->setRenderStates3DMode();
    EXPECT_EQ(counting->sets, 2) << "different matrices hand the material over again";
}

TEST_F(StateCache, BindsATextureOnceAndSendsPendingSettingsOnItsUnit)
{
    video::ITexture* texture = solidTexture("t", video::SColor(255, 9, 9, 9));
    ASSERT_TRUE(driver->setTexture(1, texture));
    // Stage 0 is named last, so the settings sent below must find their way back to unit 1 by
    // themselves.
    ASSERT_TRUE(driver->setTexture(0, nullptr));

    GlCallCounter::reset();
    EXPECT_TRUE(driver->setTexture(1, texture));
    EXPECT_EQ(GlCallCounter::total(), 0u) << GlCallCounter::summary();

    texture->WrapU = 1;
    // The field holds the new wrap mode and the bit marks it as not yet sent. Setting the texture
    // again then costs one parameter call and no bind, because it is still bound to stage 1.
    texture->PendingParameters |= 0x4;
    EXPECT_TRUE(driver->setTexture(1, texture));
    EXPECT_EQ(GlCallCounter::count("glBindTexture"), 0u);
    EXPECT_EQ(GlCallCounter::count("glTexParameteri"), 1u);
    // glGetTexParameteriv() reads the texture bound to the active unit, so unit 1 has to be
    // selected for the query.
    glActiveTexture(GL_TEXTURE1);
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE) << "the settings went to stage 1's texture";
    // Gives GL back the unit the driver believes is active; the two GL_TEXTURE0 terms cancel out.
    glActiveTexture(GL_TEXTURE0 + (driver->getActiveTexture() - GL_TEXTURE0));

    EXPECT_FALSE(driver->setTexture(4, texture)) << "stages beyond the units are refused";
}

TEST_F(StateCache, CachedTexturesStayAliveUntilUnbound)
{
    video::ITexture* texture = solidTexture("t", video::SColor(255, 9, 9, 9));
    ASSERT_TRUE(driver->setTexture(0, texture));
    // One of the two references belongs to the stage.
    EXPECT_EQ(texture->getReferenceCount(), 2);
    // The driver gives up the texture here, but the stage's reference keeps the object alive, so
    // the pointer may still be used in the next two checks.
    driver->removeTexture(texture);
    EXPECT_EQ(driver->getCurrentTexture(0), texture);
    EXPECT_TRUE(driver->setTexture(0, texture)) << "the cached texture is still valid";
    // Unbinding drops the stage's reference. The texture may be destroyed by this, so its pointer
    // must not be used from here on.
    EXPECT_TRUE(driver->disableTextures());
    EXPECT_EQ(driver->getCurrentTexture(0), nullptr);
}

TEST_F(StateCache, TransparentMaterialsWriteDepthOnlyWithTheOption)
{
    video::SMaterial material = flatMaterial(video::EMT_TRANSPARENT_VERTEX_ALPHA);
    material.setFlag(video::EMF_ZWRITE_ENABLE, true);
    // Each query expects the opposite of what mask held before it: GL_FALSE after this GL_TRUE,
    // then GL_TRUE after that GL_FALSE. A query that writes nothing therefore fails.
    GLboolean mask = GL_TRUE;

    driver->setMaterial(material);
    driver->setRenderStates3DMode();
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, GL_FALSE);

    // The option is not part of the material, so setting it does not make an equal material count
    // as changed.
    driver->setOption(video::EDO_TRANSPARENT_KEEPS_DEPTH_WRITE, true);
    material.setThickness(2.0f); // a different material, so it is handed over again
    driver->setMaterial(material);
    driver->setRenderStates3DMode();
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, GL_TRUE);
}

TEST_F(StateCache, TextureMatricesNearIdentityAreIdentityExceptForRenderTargets)
{
    core::matrix4 almost;
    // Floats just above 1 are about 1.2e-7 apart, so 5e-7 survives rounding and the matrix really
    // differs from the identity.
    almost[0] = 1.0f + 5e-7f;
    almost[9] = 5e-7f;
    driver->setTransform(video::ETS_TEXTURE_0, almost);
    EXPECT_TRUE(driver->getTransform(video::ETS_TEXTURE_0).getDefinitelyIdentityMatrix());

    video::ITexture* target = driver->addRenderTargetTexture(core::dimension2d<s32>(16, 16), "rt");
    video::SMaterial material = flatMaterial();
    material.setTexture(0, target);
    // The target must be in the current material before the transform is set, because the same
    // matrix is treated differently depending on the texture of its stage.
    driver->setMaterial(material);
    driver->setTransform(video::ETS_TEXTURE_0, almost);
    EXPECT_FALSE(driver->getTransform(video::ETS_TEXTURE_0).getDefinitelyIdentityMatrix())
        << "a render target needs the flip";
}

TEST_F(StateCache, RenderTargetTexturesAreSampledUpsideDown)
{
    // A target whose top half is red and bottom half green.
    video::ITexture* target = driver->addRenderTargetTexture(core::dimension2d<s32>(64, 64), "rt");
    // setRenderTarget() clears with this colour, so it has to be set first; the green then fills
    // the whole target.
    driver->setClearColor(video::SColor(255, 0, 255, 0));
    ASSERT_TRUE(driver->setRenderTarget(target, video::ECB_COLOR));
    core::matrix4 projection;
    // Maps 0 to 64 onto -1 to 1: y = 32 gives 32 * 2 / 64 - 1 = 0 and y = 64 gives 1, so the
    // rectangle covers the upper half.
    projection[0] = projection[5] = 2.0f / 64;
    projection[12] = projection[13] = -1.0f;
    driver->setTransform(video::ETS_PROJECTION, projection);
    driver->setTransform(video::ETS_VIEW, core::IdentityMatrix);
    driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
    driver->beginScene();
    driver->setMaterial(flatMaterial());
    drawRectangle(0, 32, 64, 64, video::SColor(255, 255, 0, 0));
    driver->endScene();
    ASSERT_TRUE(driver->setRenderTarget(nullptr, 0));
    // The target's projection replaced the one for the window, so it is set up again before
    // drawing there.
    setPixelProjection();

    // Texture coordinate v = 0 at the top of a quad is GL's row 0 of the
    // copy (the bottom, green) unless the flip turns it over, drawn directly
    // and through the batch alike.
    for (const bool batching : { false, true }) {
        driver->setOption(video::EDO_BATCHING, batching);
        // Blue appears in neither half of the target, so a quad that is not drawn fails both
        // checks.
        driver->setClearColor(video::SColor(255, 0, 0, 255));
        driver->clearBuffers(video::ECB_COLOR);
        video::SMaterial material = flatMaterial();
        material.setTexture(0, target);
        driver->beginScene();
        driver->setMaterial(material);
        drawRectangle(100, 100, 200, 200, video::SColor(255, 255, 255, 255));
        driver->endScene();
        // The quad spans 100 to 200, so its halves meet at 150; rows 110 and 190 are well away
        // from that seam. The pixels are read after endScene(), by which time the batch must have
        // been drawn.
        EXPECT_TRUE(pixelIs(150, 190, Rgba{ 255, 0, 0, 255 })) << "batching " << batching;
        EXPECT_TRUE(pixelIs(150, 110, Rgba{ 0, 255, 0, 255 })) << "batching " << batching;
    }
}

TEST_F(StateCache, DirectDrawAfterTheBatchReloadsTheMatrices)
{
    setPixelProjection();
    core::matrix4 world;
    // With an identity world, the view alone and view x world would be the same matrix and the
    // reloads could not be told apart.
    world.setTranslation(core::vector3df(1.0f, 0.0f, 0.0f));
    const core::vector3df a(0, 0, 0), b(10, 10, 0);
    driver->beginScene();
    driver->setOption(video::EDO_BATCHING, true);
    driver->setMaterial(flatMaterial());
    driver->setTransform(video::ETS_WORLD, world);
    // This direct line loads view x world, so the flush below has something to replace.
    driver->draw3DLine(a, b, video::SColor(255, 255, 0, 0));
    drawRectangle(0, 0, 10, 10, video::SColor(255, 255, 255, 255)); // batched
    // Resetting before each step counts its matrix loads separately.
    GlCallCounter::reset();
    driver->flush();
    EXPECT_EQ(GlCallCounter::count("glLoadMatrixf"), 1u) << "the batch draws under the view alone";
    GlCallCounter::reset();
    driver->draw3DLine(a, b, video::SColor(255, 255, 0, 0));
    EXPECT_EQ(GlCallCounter::count("glLoadMatrixf"), 1u) << "view x world again: " << GlCallCounter::summary();
    driver->endScene();
}

TEST_F(StateCache, LightsBeyondTheLimitAreIgnored)
{
    // Nine lights are added, and GL guarantees only eight, GL_LIGHT0 to GL_LIGHT7. The ninth must
    // not raise the count.
    for (int i = 0; i < 9; ++i)
        driver->addDynamicLight(video::SLight());
    EXPECT_EQ(driver->getDynamicLightCount(), 8u);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT7));
    driver->deleteAllDynamicLights();
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    EXPECT_EQ(driver->getDynamicLightCount(), 0u);
}

TEST_F(StateCache, LitColoursFollowTheMaterial)
{
    setPixelProjection();
    video::SLight light;
    light.Type = video::ELT_DIRECTIONAL;
    light.Direction = core::vector3df(0.0f, 0.0f, 1.0f);
    driver->addDynamicLight(light);
    // A default material is lit, which this test needs. Depth test and culling are switched off so
    // that neither can hide the rectangle.
    video::SMaterial material;
    material.setFlag(video::EMF_ZBUFFER, false);
    material.setFlag(video::EMF_BACK_FACE_CULLING, false);
    // Black ambient leaves the diffuse colour as the source of the green.
    material.setAmbientColor(video::SColor(255, 0, 0, 0));
    material.setDiffuseColor(video::SColor(255, 0, 128, 0));
    // With colour material on, the red of the vertices would replace the diffuse green.
    material.setFlag(video::EMF_COLOR_MATERIAL, false);
    driver->beginScene();
    driver->setMaterial(material);
    drawRectangle(0, 0, 50, 50, video::SColor(255, 255, 0, 0));
    driver->endScene();
    EXPECT_TRUE(pixelIs(25, 25, Rgba{ 0, 128, 0, 255 }, 2)) << "the diffuse colour, not the vertex colour";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
