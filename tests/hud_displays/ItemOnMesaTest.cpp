// On Mesa's OpenGL ES 1.1, in the game's 320 x 480 framebuffer: the HUD's
// unlocked-item banner draws the unlocked board part where the movie draws
// its placeholder "mc_trac", the screen's centre.

#include "Core/Application.h"
#include "Data/Descriptors/SkateInventoryConfiguration.h"
#include "DisplaysFixture.h"
#include "Game/World/SimpleAnimatedWorldObject.h"
#include "packkit/AnimatedModelWriter.h"
#include "packkit/BdaeWriter.h"
#include "packkit/ByteWriter.h"
#include "packkit/GmapWriter.h"
#include "scene/ISceneNode.h"
#include "support/HudOnMesaFixture.h"
#include "support/WorldCharacter.h"

namespace {

using testsupport::Rgba;

constexpr Rgba kPart{ 230, 40, 40, 255 };
constexpr Rgba kOtherPart{ 40, 40, 230, 255 };

// A part the item camera faces, in the colour given: a triangle across the
// y-z plane around (0, 0, 15), drawn from both sides, and a "lock" beside it;
// its still clip "idle" is its animation.
void WritePart(const char* file, Rgba colour)
{
    packkit::AnimatedModelWriter model;
    model.node("root").meshNode("deck", "root").meshNode("lock", "root").color(colour.r, colour.g, colour.b);
    packkit::bdae::Scene scene = model.scene();
    for (packkit::bdae::Geometry& geometry : scene.geometries) {
        geometry.streams[0] = packkit::bdae::floatStream({ 0, -12, 3, 0, 12, 3, 0, 0, 27 });
        geometry.buffers[0].indices = { 0, 1, 2, 0, 2, 1 };
        const float box[6] = { 0, -12, 3, 0, 12, 27 };
        std::copy(box, box + 6, geometry.box);
    }
    scene.clips = { packkit::bdae::Clip{ "idle", 0, 1000 } };
    packkit::ByteWriter::writeFile(file, packkit::BdaeWriter::write(scene));
}

// A one-item list naming the library entry, which serves each kind.
void WriteItems(const char* file, const char* entry)
{
    packkit::GmapWriter items;
    items.record().int32(1).string(entry).int32(1).int32(0);
    items.writeFile(file);
}

class HudItemOnMesa : public testsupport::HudOnMesaFixture<hudtest::DisplayHud>
{
protected:
    // Character 0 owns the library's second part; the first, another
    // colour, is character 1's, and what a look-up that finds no item
    // falls back to.
    void Prepare() override
    {
        WritePart("other_deck.bdae", kOtherPart);
        WritePart("reward_deck.bdae", kPart);
        packkit::GmapWriter library;
        library.record().string("other_deck.bdae").string("").string("other_deck.bdae").string("Other").int32(0);
        library.record().string("reward_deck.bdae").string("").string("reward_deck.bdae").string("Reward").int32(0);
        library.writeFile("SkateboardDeckLibrary.gmap");
        WriteItems("reward_items.gmap", "Reward");
        WriteItems("other_items.gmap", "Other");
        packkit::GmapWriter inventory;
        inventory.record().string("reward_items.gmap").string("reward_items.gmap").string("reward_items.gmap");
        inventory.record().string("other_items.gmap").string("other_items.gmap").string("other_items.gmap");
        inventory.writeFile("SkaterInventory.gmap");
        Application::GetInstance().m_inventory = new SkateInventoryConfiguration();
    }
    void Finish() override
    {
        Application& app = Application::GetInstance();
        delete app.m_inventory;
        app.m_inventory = nullptr;
    }

    // The HUD drawn over a black screen; whether the screen's centre (the
    // movie's (240, 160)) shows the part.
    bool partAtCentre()
    {
        beginHudFrame();
        const bool shown = pixelIs(319 - 160, 479 - 240, kPart, 8);
        driver->endScene();
        return shown;
    }

    const testsupport::WorldCharacter m_ridden{ 0 };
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
