// On Mesa's OpenGL ES 1.1, in the game's 320 x 480 framebuffer: the HUD's
// unlocked-item banner draws the unlocked board part where the movie draws
// its placeholder "mc_trac", the screen's centre.

#include "Core/Application.h"
#include "Data/Descriptors/SkateInventoryConfiguration.h"
#include "DisplaysFixture.h"
#include "Game/World/SimpleAnimatedWorldObject.h"
#include "MenuMovieSamples.h"
#include "support/SampleMenuHost.h"
#include "packkit/AnimatedModelWriter.h"
#include "packkit/BdaeWriter.h"
#include "packkit/ByteWriter.h"
#include "packkit/GmapWriter.h"
#include "scene/ISceneNode.h"
#include "support/GlDriverTestContext.h"
#include "support/ScratchFolder.h"
#include "support/TestEngineDevice.h"

namespace {

using testsupport::Rgba;

constexpr Rgba kPart{ 230, 40, 40, 255 };

// A part the item camera faces: a triangle across the y-z plane around
// (0, 0, 15), drawn from both sides, and a "lock" beside it.
void WriteRewardPart(const char* file)
{
    packkit::AnimatedModelWriter model;
    model.node("root").meshNode("deck", "root").meshNode("lock", "root").color(kPart.r, kPart.g, kPart.b);
    packkit::bdae::Scene scene = model.scene();
    for (packkit::bdae::Geometry& geometry : scene.geometries) {
        geometry.streams[0] = packkit::bdae::floatStream({ 0, -12, 3, 0, 12, 3, 0, 0, 27 });
        geometry.buffers[0].indices = { 0, 1, 2, 0, 2, 1 };
        const float box[6] = { 0, -12, 3, 0, 12, 27 };
        std::copy(box, box + 6, geometry.box);
    }
    packkit::ByteWriter::writeFile(file, packkit::BdaeWriter::write(scene));
}

class HudItemOnMesa : public testsupport::GlDriverTestContext
{
protected:
    engine::core::dimension2d<engine::s32> frameSize() const override { return { 320, 480 }; }

    void SetUp() override
    {
        GlDriverTestContext::SetUp();
        folder = std::make_unique<testsupport::ScratchFolder>(testsupport::ScratchFolder::Entered);
        const std::vector<uint8_t> movie = TricksMovie();
        folder->write("Tricks.swf", std::string(movie.begin(), movie.end()));
        WriteRewardPart("reward_deck.bdae");
        packkit::GmapWriter library;
        library.record().string("").string("").string("reward_deck.bdae").string("Reward").int32(0);
        library.writeFile("SkateboardDeckLibrary.gmap");

        Application& app = Application::GetInstance();
        device = new testsupport::TestEngineDevice(driver);
        app.m_device = device;
        Application::s_videoDriver = driver;
        menuhost::InitializeFlash(driver);
        app.m_inventory = new SkateInventoryConfiguration();
        hud = std::make_unique<hudtest::DisplayHud>();
        hud->Init();
    }
    void TearDown() override
    {
        hud.reset();
        RenderFX::Finalize();
        Application& app = Application::GetInstance();
        delete app.m_inventory;
        app.m_inventory = nullptr;
        app.m_device = nullptr;
        Application::s_videoDriver = nullptr;
        device->drop();
        folder.reset();
        GlDriverTestContext::TearDown();
    }

    // The HUD drawn over a black screen; whether the screen's centre (the
    // movie's (240, 160), turned into the portrait framebuffer) shows the
    // part.
    bool partAtCentre()
    {
        driver->setClearColor(engine::video::SColor(255, 0, 0, 0));
        EXPECT_TRUE(driver->beginScene());
        driver->clearBuffers(engine::video::ECB_COLOR | engine::video::ECB_DEPTH);
        hud->Render();
        const bool shown = pixelIs(319 - 160, 479 - 240, kPart, 8);
        driver->endScene();
        return shown;
    }

    std::unique_ptr<testsupport::ScratchFolder> folder;
    testsupport::TestEngineDevice* device = nullptr;
    std::unique_ptr<hudtest::DisplayHud> hud;
};

TEST_F(HudItemOnMesa, TheUnlockedPartShowsWhereTheMovieDrawsItsPlaceholder)
{
    EXPECT_FALSE(partAtCentre());
    hud->ShowUnlockedItem(0, 0);
    ASSERT_NE(hud->m_itemObject, nullptr);
    EXPECT_FALSE(hud->m_itemObject->FindSceneNode("lock")->isVisible());
    EXPECT_TRUE(partAtCentre());
    hud->HideUnlockedItem();
    EXPECT_FALSE(partAtCentre());
}

} // namespace
