// Sprites and fonts on GL: atlases shared through the entry object's list
// (one texture, kept while any sprite draws with it), the list's limits,
// and a glyph of the synthetic font drawn through the 2D layer covering
// exactly its cell.

#include "support/OverlayGfxFixture.h"

#include "System/COrvixASprite.h"
#include "System/COrvixFont.h"
#include "System/OverlayAtlasList.h"
#include "NEW_STYLE_Game/OVQPlatform.h"
#include "packkit/SyntheticFont.h"
#include "support/CapturedLog.h"
#include "support/ScratchFolder.h"

#include <memory>
#include <string>

namespace overlaygfx {
namespace {

using orvix::COrvixASprite;
using orvix::OverlayAtlasList;
using packkit::SyntheticFont;

// Gives each test a resource folder with sprite files and atlases, all copies of the synthetic
// font, and an empty atlas list that sprites loaded afterwards share. The sprites a and b differ
// in name only, so a test can put two sprites on one atlas.
class OverlayTextGl : public OverlayGl
{
protected:
    void SetUp() override
    {
        OverlayGl::SetUp();
        orvix::OVQSetResourcePath(bundle.path().c_str());
        const std::vector<uint8_t> sprite = SyntheticFont::Sprite();
        const std::vector<uint8_t> atlas = SyntheticFont::Atlas().bytes();
        for (const char* name : { "a.bsprite", "b.bsprite", "synthetic.bsprite" })
            bundle.write(name, std::string(sprite.begin(), sprite.end()));
        for (const char* name : { "shared.gtx", "synthetic.gtx", "a_name_of_twenty_chars.gtx" })
            bundle.write(name, std::string(atlas.begin(), atlas.end()));
        COrvixASprite::SetAtlasList(&atlases);
    }

    // Answers 0, which GL never uses as a texture name, for a sprite without an image.
    static GLuint Texture(const COrvixASprite& sprite)
    {
        return sprite.GetImage() ? sprite.GetImage()->GetTexture() : 0;
    }

    testsupport::ScratchFolder bundle;
    OverlayAtlasList atlases;
};

TEST_F(OverlayTextGl, SpritesOnOneAtlasShareItsTextureUntilTheLastIsGone)
{
    // Held by pointers so that the test decides when each sprite goes. The texture name is noted
    // while both are alive, to be asked about after they are gone.
    auto first = std::make_unique<COrvixASprite>("a", "shared", 1, false);
    auto second = std::make_unique<COrvixASprite>("b", "shared", 1, false);
    const GLuint texture = Texture(*first);
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(second->GetImage(), first->GetImage());
    EXPECT_EQ(atlases.GetCount(), 1);
    EXPECT_EQ(atlases.GetImageByName("shared.gtx"), first->GetImage());

    first.reset();
    EXPECT_TRUE(glIsTexture(texture)) << "the second sprite still draws with it";
    second.reset();
    EXPECT_FALSE(glIsTexture(texture));
    // The entry does not keep its image alive: once the last sprite has gone, the lookup finds
    // nothing, yet the entry's place remains and is used again below.
    EXPECT_EQ(atlases.GetImageByName("shared.gtx"), nullptr);

    COrvixASprite third("a", "shared", 1, false);
    EXPECT_NE(Texture(third), 0u) << "loaded again";
    EXPECT_EQ(atlases.GetCount(), 1) << "in the place of the old entry";

    // Affects sprites loaded from here on; third keeps its image. As its texture still exists, GL
    // cannot hand the same name to the new one, so comparing the names is a sound test.
    COrvixASprite::SetAtlasList(nullptr);
    COrvixASprite alone("b", "shared", 1, false);
    EXPECT_NE(Texture(alone), Texture(third)) << "without a list each sprite loads its own";
}

TEST_F(OverlayTextGl, AnAtlasTheListCannotTakeStaysTheSpritesOwn)
{
    testsupport::CaptureLog();
    // With ".gtx" the name has 26 characters, and the list takes at most 19. The atlas still
    // loads, but it belongs to this sprite alone and its texture goes with it.
    auto sprite = std::make_unique<COrvixASprite>("a", "a_name_of_twenty_chars", 1, false);
    EXPECT_NE(testsupport::CapturedLog().find("too long"), std::string::npos);
    const GLuint texture = Texture(*sprite);
    EXPECT_NE(texture, 0u);
    EXPECT_EQ(atlases.GetCount(), 0);
    sprite.reset();
    EXPECT_FALSE(glIsTexture(texture));
}

TEST_F(OverlayTextGl, AGlyphCoversExactlyItsCell)
{
    orvix::COrvixFont font;
    ASSERT_TRUE(font.Load("synthetic", "synthetic"));
    Begin();
    // Glyph i is 3 + i mod 5 wide: glyph 33 gives 3 + 3 = 6 and glyph 0xBE (190) gives 3 + 0 = 3.
    // Anchor 20 makes the given point the top left corner.
    font.DrawString(gfx.get(), "A", 100, 50, 20); // glyph 33: 6 x 10
    font.DrawString(gfx.get(), "\xC3\xA9", 200, 100, 20); // glyph 0xBE: 3 x 10, in the atlas's sixth row
    End();
    // For each glyph, pixels on the edge of the cell must be lit and their neighbours just outside
    // black. A cell shifted or stretched by one pixel, or one that takes in part of the next
    // glyph, fails here.
    ExpectPixels({
        { 100, 50, kWhite },
        { 105, 50, kWhite },
        { 100, 59, kWhite },
        { 105, 59, kWhite },
        { 99, 55, kBlack },
        { 106, 55, kBlack },
        { 102, 49, kBlack },
        { 102, 60, kBlack },
        { 200, 100, kWhite },
        { 202, 109, kWhite },
        { 203, 100, kBlack },
        { 199, 109, kBlack },
        { 201, 110, kBlack },
        { 201, 99, kBlack },
    });
}

TEST(OverlayAtlasListTest, HoldsTwentyShortNames)
{
    OverlayAtlasList list;
    // Holds the images for the whole test, since the list itself does not keep them alive and the
    // lookup of atlas7.gtx needs a living one.
    std::vector<std::shared_ptr<orvix::CGLImage>> images;
    for (int i = 0; i < OverlayAtlasList::kCapacity; ++i) {
        images.push_back(std::make_shared<orvix::CGLImage>());
        EXPECT_TRUE(list.Add(("atlas" + std::to_string(i) + ".gtx").c_str(), images.back()));
    }
    const auto extra = std::make_shared<orvix::CGLImage>();
    testsupport::CaptureLog();
    EXPECT_FALSE(list.Add("one_more.gtx", extra));
    EXPECT_NE(testsupport::CapturedLog().find("one_more.gtx"), std::string::npos);
    EXPECT_EQ(list.GetCount(), OverlayAtlasList::kCapacity);
    EXPECT_EQ(list.GetImageByName("atlas7.gtx"), images[7].get());
    EXPECT_EQ(list.GetImageByName("atlas7"), nullptr) << "names compare whole";
    EXPECT_EQ(list.GetImageByName(nullptr), nullptr);

    // A fresh list, because the full one would refuse any name. Here only the length decides: 19
    // characters fit and 20 do not. The refused names leave the count at 1.
    OverlayAtlasList names;
    EXPECT_TRUE(names.Add(std::string(19, 'n').c_str(), extra));
    testsupport::CaptureLog();
    EXPECT_FALSE(names.Add(std::string(20, 'n').c_str(), extra));
    EXPECT_FALSE(names.Add(nullptr, extra));
    testsupport::DropCapturedLog();
    EXPECT_EQ(names.GetCount(), 1);
}

} // namespace
} // namespace overlaygfx
