// The overlay's font and sprite packs that packgen writes beside the data
// folder, read back through the overlay's own readers (without GL): every
// character the fonts' map reaches has a glyph, and the sprites hold the
// frames the screens draw, placed where they draw them, all within their
// atlases.

#include "OverlayPackChecks.h"
#include "System/COrvixASprite.h"
#include "System/COrvixFont.h"
#include "System/COrvixMemoryStream.h"
#include "System/COrvixResFile.h"
#include "System/COrvixResourceManager.h"
#include "System/OvqGtxParser.h"
#include "NEW_STYLE_Game/COrvix.h"
#include "NEW_STYLE_Game/OVQPlatform.h"
#include "NEW_STYLE_Game/OrvixMenu.h"
#include "NEW_STYLE_Game/OrvixState.h"
#include "NEW_STYLE_Game/OrvixUtil.h"
#include "packkit/PngImageFile.h"
#include "platform/photos/PhotoPicker.h"
#include "support/CapturedLog.h"
#include "support/OverlayHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using orvix::COrvixASprite;

// The cases read the bundle folder the build wrote with the generator.
class OverlaySamples : public ::testing::Test
{
protected:
    // The slash is joined to the path at compile time, so a file name can be appended directly.
    static constexpr const char* kBundle = SAMPLE_BUNDLE "/";

    // Opens the pack of the bundle folder as the overlay's only pack.
    void Open(const char* name)
    {
        // The path comes first because the pack is opened by its bare name. Streams find their
        // files through the manager, so a test calls this before it loads a sprite or an atlas.
        orvix::OVQSetResourcePath(kBundle);
        ASSERT_TRUE(m_pack.Open(name));
        m_manager.AddResFile(&m_pack);
        orvix::COrvixMemoryStream::SetResourceManager(&m_manager);
    }

    // The sprite, read without a logged line.
    void LoadSprite(COrvixASprite& sprite, const std::string& name)
    {
        // A sprite can load and still log a complaint, so the result and the log are both checked.
        testsupport::CaptureLog();
        EXPECT_TRUE(sprite.LoadSprite(name.c_str())) << name;
        EXPECT_EQ(testsupport::CapturedLog(), "") << name;
    }

    // The atlas's size; every module of the sprites lies within it.
    void ExpectModulesInAtlas(const std::string& atlas, std::initializer_list<const COrvixASprite*> sprites)
    {
        // The atlas is read through the manager that Open installed. Its parsed size is the limit
        // for the modules below.
        orvix::COrvixMemoryStream stream((atlas + ".gtx").c_str());
        orvix::OvqTexturePixels pixels;
        ASSERT_TRUE(orvix::OVQParseGtx(stream.GetData(), stream.GetLength(), false, 1024, atlas.c_str(), pixels));
        for (const COrvixASprite* sprite : sprites) {
            const orvix::OvqBspriteData& data = sprite->GetData();
            for (int m = 0; m < data.ModuleCount(); ++m) {
                EXPECT_GE(data.moduleX[size_t(m)], 0) << atlas << " " << m;
                EXPECT_GE(data.moduleY[size_t(m)], 0) << atlas << " " << m;
                // A module may end exactly at the edge: in an atlas 64 wide, one at x 60 with
                // width 4 reaches 64 and passes.
                EXPECT_LE(data.moduleX[size_t(m)] + data.moduleWidth[size_t(m)], pixels.width) << atlas << " " << m;
                EXPECT_LE(data.moduleY[size_t(m)] + data.moduleHeight[size_t(m)], pixels.height) << atlas << " " << m;
            }
        }
    }

    // Declared before the manager, which is given its address, so that the pack is destroyed after
    // it.
    orvix::COrvixResFile m_pack;
    orvix::COrvixResourceManager m_manager;
};

// UTF-8 of a code point below 0x10000.
std::string Utf8(char32_t c)
{
    // The lead byte carries the high bits and each following byte six more. U+00E9 becomes C3 A9,
    // and U+20AC becomes E2 82 AC. Shifts bind tighter than & and |, so c >> 6 & 0x3F shifts
    // first.
    if (c < 0x80)
        return std::string(1, char(c));
    if (c < 0x800)
        return { char(0xC0 | c >> 6), char(0x80 | (c & 0x3F)) };
    return { char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F)) };
}

TEST_F(OverlaySamples, EveryFontHasAGlyphForEveryCharacterItsMapReaches)
{
    Open("ovq_font.pak");
    std::vector<std::unique_ptr<COrvixASprite>> fonts;
    for (int n = 1; n <= 14; ++n) {
        fonts.push_back(std::make_unique<COrvixASprite>());
        COrvixASprite& sprite = *fonts.back();
        LoadSprite(sprite, "font" + std::to_string(n));
        EXPECT_EQ(sprite.GetFrameCount(), 14) << n;
        EXPECT_EQ(sprite.GetFModuleCount(13), 1) << n << ": the alternative minus";

        std::u32string characters = U"\u20AC\u2122\u2022\u2190"; // the arrow shows the unknown glyph
        for (char32_t c = 0x20; c < 0x7F; ++c)
            characters += c;
        // 0x7F to 0x9F are left out: they are control characters with nothing to draw.
        for (char32_t c = 0xA0; c <= 0xFF; ++c)
            characters += c;
        for (char32_t c : characters) {
            const std::string text = Utf8(c);
            int index = 0;
            const int code = orvix::COrvixFont::GetChar(text.c_str(), index);
            // Codes below 128 are character codes and the glyphs start at the space, so 'A', 65,
            // is glyph 33. Codes from 128 on are glyph indices already.
            const int glyph = code < 128 ? code - 32 : code;
            EXPECT_GT(sprite.GetFrameModuleWidth(0, glyph), 0) << "font" << n << " U+" << std::hex << unsigned(c);
        }
        orvix::COrvixFont font(&sprite, false);
        // The literal is split before the 5 because a hex escape takes every hex digit that
        // follows: "\xAC5" would be read as one escape and not as the last byte of the euro sign
        // and a digit.
        font.UpdateStringSize("\xC3\x89l\xC3\xA8ve \xE2\x82\xAC"
                              "5\nOK");
        EXPECT_GT(font.m_stringWidth, 20) << n;
        // One line break gives two lines, so the height is twice that of module 0 plus 4; a module
        // 16 high would give 36.
        EXPECT_EQ(font.m_stringHeight, 2 * sprite.GetModuleHeight(0) + 4) << n;
    }
    // The list counts from 0, so these are font1, font8 and font14, checked against the one atlas
    // they share.
    ExpectModulesInAtlas("font", { fonts[0].get(), fonts[7].get(), fonts[13].get() });
}

// A frame's parts are bands of its picture, top to bottom, together the
// frame's rectangle.
void ExpectBands(const COrvixASprite& sprite, int frame, int x, int y, int width, int height)
{
    const orvix::OvqBspriteData& data = sprite.GetData();
    // Runs down the frame: each part has to start where the one before ended, so a gap or an
    // overlap fails. Frame 8 starts at 248 and has to end at 248 + 47 = 295. A frame without parts
    // fails at the end, unless its height is 0.
    int bottom = y;
    for (int i = 0; i < sprite.GetFModuleCount(frame); ++i) {
        // The parts of all frames lie in one table, so the frame's first part is added to i. A
        // part holds its position and its module's number; the size comes from the module.
        const uint8_t* part = data.Part(data.frameFirstPart[size_t(frame)] + i);
        const size_t module = size_t(data.PartModule(part));
        EXPECT_EQ(data.PartX(part), x) << frame;
        EXPECT_EQ(data.PartY(part), bottom) << frame << " part " << i;
        EXPECT_EQ(data.moduleWidth[module], width) << frame;
        bottom += data.moduleHeight[module];
    }
    EXPECT_EQ(bottom, y + height) << frame;
}

TEST_F(OverlaySamples, TheSpritesHoldTheFramesTheScreensDrawAndEveryFlag)
{
    Open("ovq_res.pak");
    COrvixASprite menu, flag;
    LoadSprite(menu, "menu");
    LoadSprite(flag, "flag");
    EXPECT_EQ(menu.GetFrameCount(), 300);
    // Checked both ways: a drawn frame must have parts, and a frame no screen draws must be empty.
    for (int frame = 0; frame < menu.GetFrameCount(); ++frame)
        EXPECT_EQ(menu.GetFModuleCount(frame) > 0, IsDrawnMenuFrame(frame)) << frame;
    // Where frames lie on screen when drawn at (0, 0): buttons over their
    // touch zones (reaching over the title a page writes under or above
    // the zone), boxes where they stand.
    const struct
    {
        int frame, x, y, width, height;
    } placed[] = {
        { 0, 0, 0, 480, 320 },      { 8, 12, 248, 62, 47 },    { 11, 406, 251, 62, 44 },    { 20, 99, 85, 280, 150 },
        { 132, 99, 75, 280, 165 },  { 133, 276, 182, 63, 45 }, { 136, 141, 182, 63, 45 },   { 224, 0, 0, 64, 64 },
        { 25, 174, 250, 163, 63 },  { 27, 406, 229, 62, 85 },  { 108, 58, 92, 366, 110 },   { 223, 355, 276, 113, 28 },
        { 114, 10, 20, 230, 150 },  { 117, 400, 10, 69, 84 },  { 230, 285, 281, 195, 28 },  { 292, 0, 174, 200, 146 },
        { 169, 12, 88, 42, 44 },    { 178, 64, 277, 336, 30 }, { 284, 100, 59, 283, 199 },  { 104, 107, 223, 63, 45 },
        { 106, 314, 223, 63, 45 },  { 37, 105, 175, 165, 64 }, { 70, 277, 175, 165, 64 },   { 272, 69, 59, 344, 194 },
        { 276, 244, 187, 158, 37 }, { 127, 0, 0, 480, 50 },    { 131, 100, 110, 292, 170 }, { 157, 255, 230, 60, 80 },
        { 162, 408, 20, 60, 35 },   { 147, 0, 0, 326, 262 },   { 281, 20, 166, 420, 124 }
    };
    for (const auto& p : placed)
        ExpectBands(menu, p.frame, p.x, p.y, p.width, p.height);
    EXPECT_EQ(menu.GetFrameWidth(8), 62) << "the back button's touch zone";
    EXPECT_EQ(menu.GetFrameHeight(10), 44);
    EXPECT_EQ(flag.GetFrameCount(), 84);
    // Flag 0 stays empty and the countries count from 1, hence 84 frames for 83 flags.
    EXPECT_EQ(flag.GetFModuleCount(0), 0);
    for (int country = 1; country <= 83; ++country)
        ExpectBands(flag, country, 0, 0, 78, 53);
    ExpectModulesInAtlas("menu", { &menu });
    ExpectModulesInAtlas("flag", { &flag });
}

TEST_F(OverlaySamples, TheAdvertPictureIsAPngOfTheAdvertsSize)
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(packkit::PngImageFile::read(std::string(kBundle) + "ad.png", width, height, rgba));
    // The same 200 by 146 as the menu sprite's frame 292, which stands at y 174 and so reaches the
    // screen's lower edge at 320.
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 146);
}

TEST_F(OverlaySamples, ThePhotoLibraryOffersTheSamplePhoto)
{
    // The library is one object for the whole process. The reset at the end keeps this folder and
    // the count of presentations from reaching later tests.
    platform::PhotoPicker& library = platform::PhotoPicker::shared();
    library.setFolder(std::string(kBundle) + "photos");
    library.present([](const std::vector<uint8_t>* photo) {
        orvix::OvqTexturePixels picture;
        // A null photo fails here before it is read. The assertion leaves only the callback, so
        // the checks after present still run.
        ASSERT_TRUE(photo && orvix::OrvixUtil::DecodePicture(photo->data(), int(photo->size()), picture));
        EXPECT_EQ(picture.width, 320);
        EXPECT_EQ(picture.height, 240);
    });
    EXPECT_EQ(library.presentations(), 1);
    library.reset();
}

TEST_F(OverlaySamples, TheOverlayOpensOnThemWithoutALoggedError)
{
    testsupport::OverlayHarness::Options options;
    // The harness is told to leave out its packs, and the path is set before Open, so the overlay
    // starts on the bundle's own files.
    options.packs = false;
    testsupport::OverlayHarness overlay(options);
    orvix::OVQSetResourcePath(kBundle);
    // Capturing begins before Open, so a complaint from the opening counts as well as one from the
    // two frames.
    testsupport::CaptureLog();
    orvix::COrvix& orvix = overlay.Open();
    overlay.Frames(2);
    EXPECT_EQ(testsupport::CapturedLog(), "");
    ASSERT_EQ(overlay.State(), std::vector<int>{ orvix::OrvixState::STATE_LOGIN });
    const orvix::OrvixMenuItem* back = orvix.GetCurState()->GetMenu()->GetItem(0);
    EXPECT_STREQ(back->GetTitle(), "Back");
    // The width of the menu sprite's frame 8, so the button's touch zone follows the generated
    // picture.
    EXPECT_EQ(back->GetRect().width, 62);
}

} // namespace
