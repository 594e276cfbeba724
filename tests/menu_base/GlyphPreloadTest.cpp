// Glyph preloading: which characters, fonts, sizes and filters each step
// hands the Flash layer (recorded on the preload seam), which steps run
// once, the Japanese character sets from the text tables, and one run into
// the real atlas of the application's glyph context.
#include "Core/Application.h"
#include "Game/Menus/VLRenderFX.h"
#include "Game/World/World.h"
#include "Text/StringMgr.h"
#include "base/utf8.h"
#include "packkit/TextTableWriter.h"
#include "support/MenuHarness.h"
#include "swfplayer/filter.h"
#include "swfplayer/glyph_provider.h"
#include "swfplayer/glyph_texture_cache.h"
#include "swfplayer/player_context.h"
#include "support/StreamCapture.h"

#include <set>

namespace {

using testsupport::HarnessMenu;
using Calls = std::vector<std::string>;

// SetName compares against this exactly, so the order of the characters and the leading space
// count too.
constexpr const char* kLatin = " ,.:;'!?+()abcdefghijklmnopqrstuvwxyz-ABCDEFGHIJKLMNOPQRSTUVWXYZ/0123456789";

// The preloader is a plain function without a fixture to write to, so its record lives in statics;
// SetUp empties the calls because they outlast a test.
Calls s_calls;
std::vector<uint16_t> s_lastCodes;

// "L Capture it 14 -": the set by name (S and its size for the sets of
// the text tables), the font, the size, the filter ("-", "G2" or "G3").
std::string SetName(const uint16_t* codes, int count)
{
    const std::u16string text(codes, codes + count);
    const auto ascii = [](const char* s) { return std::u16string(s, s + std::strlen(s)); };
    if (text == ascii(kLatin))
        return "L";
    if (text == ascii(",/0123456789"))
        return "D";
    if (text == ascii("0123456789,.:x/"))
        return "E";
    if (text == ascii(" ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
        return "U";
    // The kana are known by their count and their two ends only, U+3041 and U+30FC. The count is
    // tested first, so codes[187] is read only when it exists.
    if (count == 188 && codes[0] == 0x3041 && codes[187] == 0x30FC)
        return "K";
    // A set named this way shows its size but not its content; a test that cares about the content
    // reads s_lastCodes. An empty set becomes S0.
    return "S" + std::to_string(count);
}

// Takes the place of the real preloading and writes down each call as one line. Any filter must be
// a glow with equal blur on both axes, because the line keeps only blur_x, cut to a whole number:
// a blur of 2 gives G2.
void Record(RenderFX&, const uint16_t* codes, int count, const char* font, int size, const swfplayer::filter* filter)
{
    std::string glow = "-";
    if (filter) {
        EXPECT_EQ(filter->type, swfplayer::filter::GLOW);
        EXPECT_EQ(filter->blur_x, filter->blur_y);
        glow = "G" + std::to_string(int(filter->blur_x));
    }
    s_calls.push_back(SetName(codes, count) + " " + font + " " + std::to_string(size) + " " + glow);
    // Copied, so that the codes can still be compared after the call has returned.
    s_lastCodes.assign(codes, codes + count);
}

class GlyphPreloadTest : public testsupport::MenuHarness
{
protected:
    void SetUp() override
    {
        MenuHarness::SetUp();
        menu = &makeMenu<HarnessMenu>();
        menu->Init("./menu.swf");
        s_calls.clear();
        GameMenu::SetGlyphPreloader(Record);
    }
    void language(int index) { GameMenu::ApplyLanguage(index); }

    HarnessMenu* menu = nullptr;
};

TEST_F(GlyphPreloadTest, EachStepPreloadsItsSlices)
{
    const std::string m = " mplus-1c-regular ";
    const struct
    {
        int language;
        bool mainMenu;
        unsigned int step;
        // The order of the calls counts, and so do repeats. A set without characters is still
        // handed over, which is why S0 appears here, while a step with nothing to load expects an
        // empty list.
        Calls expected;
    } cases[] = {
        { 0, false, 1, { "L Capture it 14 -", "L francisc 16 -", "L Capture it 16 -" } },
        { 1, false, 2, { "L francisc 18 -", "L Capture it 18 -", "L francisc 16 G2", "L Capture it 16 G2" } },
        { 2, false, 6, { "D francisc 36 -", "D francisc 36 G2" } },
        { 0, false, 7, {} },
        { 5, false, 1, { "K" + m + "18 -", "E" + m + "16 -", "K" + m + "16 -", "E Arial 14 -" } },
        { 5, false, 6, { "S0" + m + "20 G2", "S0" + m + "20 G2", "E" + m + "36 -", "E" + m + "36 G2" } },
        { 0, true, 4, { "L Capture it 24 -", "L Capture it 24 G3", "L Capture it 26 -", "L Capture it 26 G2" } },
        { 0, true, 5, {} },
        { 5, true, 2, { "K" + m + "16 -", "U Arial 18 -", "U Arial 18 G2" } },
        { 5, true, 4, { "K" + m + "20 -", "K" + m + "20 G2" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + (c.mainMenu ? " main menu " : " step ") + std::to_string(c.step));
        language(c.language);
        // A step whose flag is set does nothing, and the main menu's steps share these flags with
        // the loading screen's, so without this a case could find its step already done by an
        // earlier one.
        std::fill(std::begin(m_app.m_glyphsPreloaded), std::end(m_app.m_glyphsPreloaded), false);
        s_calls.clear();
        if (c.mainMenu)
            menu->PreloadGlyphsIncrementalMainMenu(c.step);
        else
            menu->PreloadGlyphsIncremental(c.step);
        EXPECT_EQ(s_calls, c.expected);
    }
}

TEST_F(GlyphPreloadTest, AStepRunsOnceUntilItsFlagIsCleared)
{
    menu->PreloadGlyphsIncremental(3);
    menu->PreloadGlyphsIncremental(3);
    // Step 3 makes three calls in English; a second run that was not held back would make it six.
    EXPECT_EQ(s_calls.size(), 3u);
    EXPECT_TRUE(m_app.m_glyphsPreloaded[3]);

    menu->PreloadGlyphsInGame();
    EXPECT_EQ(s_calls.size(), 3u) << "only Japanese reloads in game";
    language(LANGUAGE_JP);
    menu->PreloadGlyphsInGame();
    // The log was not cleared, so the first three lines are still those of the English step 3. The
    // four Japanese ones after them are recorded although flag 3 is already set.
    EXPECT_EQ(s_calls,
              (Calls{ "L francisc 18 G2", "L Capture it 18 G2", "L Capture it 20 -", "E mplus-1c-regular 18 -",
                      "E mplus-1c-regular 18 G2", "S0 mplus-1c-regular 18 -", "S0 mplus-1c-regular 18 G2" }));

    // The main menu's Latin steps 2 and 3 stand in for the loading screen's.
    language(LANGUAGE_EN);
    // Cleared so that the main menu's step 2 is free to run; it then sets the flag that keeps the
    // loading screen's step 2 silent below.
    m_app.m_glyphsPreloaded[2] = false;
    menu->PreloadGlyphsIncrementalMainMenu(2);
    s_calls.clear();
    menu->PreloadGlyphsIncremental(2);
    EXPECT_TRUE(s_calls.empty());
}

TEST_F(GlyphPreloadTest, JapaneseSetsComeFromTheTexts)
{
    language(LANGUAGE_JP);
    menu->PreloadGlyphsIncremental(0);
    EXPECT_TRUE(GameMenu::m_preloadFontSetInitialized);
    EXPECT_TRUE(m_app.m_glyphsPreloaded[0]);
    // Set 5 is table 2's entries 76 to 110 but 99 (the board parts' names),
    // set 4 the challenge titles of table 3.
    EXPECT_GT(GameMenu::m_preloadFontSet[5].count, 0);
    EXPECT_GT(GameMenu::m_preloadFontSet[4].count, 0);

    World::GetInstance().m_characterIndex = 1;
    menu->PreloadGlyphsIntro();
    // A set drops repeats and sorts by code, which is the form the preloader is expected to hand
    // over.
    std::set<uint16_t> expected;
    // A text's number has its table in the high 16 bits and its entry in the low ones, so these
    // are four entries of table 3, the ones expected for character 1.
    for (int entry : { 131, 133, 184, 185 }) {
        // The decoder moves the pointer past each character, and the code 0 at the string's end
        // leaves the loop.
        for (const char* at = StringMgr::Get()->GetString(3 << 16 | entry);;) {
            const unsigned int code = swfplayer::decode_next_unicode_character(&at);
            if (code == 0)
                break;
            expected.insert(uint16_t(code));
        }
    }
    // Fatal, because the next line reads s_calls[0].
    ASSERT_EQ(s_calls.size(), 1u);
    EXPECT_EQ(s_calls[0], "S" + std::to_string(expected.size()) + " mplus-1c-regular 16 -");
    // The name above gives only the number of characters; this compares the characters themselves.
    EXPECT_EQ(s_lastCodes, std::vector<uint16_t>(expected.begin(), expected.end()));
    World::GetInstance().m_characterIndex = 0;
}

TEST_F(GlyphPreloadTest, ASetKeepsTheFirst256CharactersInOrder)
{
    // 300 distinct characters, the larger codes first.
    std::string text;
    std::vector<uint16_t> first;
    for (unsigned int code = 0x400 + 299; code >= 0x400; --code) {
        char bytes[4];
        int length = 0;
        swfplayer::encode_unicode_character(bytes, sizeof bytes, &length, code);
        text.append(bytes, size_t(length));
        text += "a"; // repeated: counted once
        // The letter a comes second in the text and takes one of the 256 places, which leaves 255
        // for the large codes: 0x52B down to 0x42D. The remaining 45 are dropped.
        if (first.size() < 255)
            first.push_back(uint16_t(code));
    }
    first.push_back('a');
    // The limit goes by the order in the text, but the kept codes are stored in ascending order,
    // so a moves to the front.
    std::sort(first.begin(), first.end());
    packkit::TextTableWriter tables;
    tables.addText(tables.addTable("WIDE"), "ALL", text);
    const std::vector<uint8_t> bytes = tables.bytes();
    StringMgr::Get()->SetLoadAllTable(true);
    ASSERT_TRUE(StringMgr::Get()->LoadTables(bytes.data(), int(bytes.size()), "text.EN.bin"));

    menu->RefreshPreloadFontSet(2, 0u, 0u);
    const GameMenu::PreloadFontSet& set = GameMenu::m_preloadFontSet[2];
    ASSERT_EQ(set.count, 256);
    EXPECT_EQ(std::vector<uint16_t>(set.codes, set.codes + set.count), first);

    // Entry 0 of table 5, which the file loaded above does not have. Refilling with it must empty
    // the set, not leave the 256 codes from before.
    const unsigned int none[] = { 5u << 16 };
    menu->RefreshPreloadFontSet(2, none, 1);
    EXPECT_EQ(GameMenu::m_preloadFontSet[2].count, 0);
    // A set number out of range is reported on the error stream.
    EXPECT_EQ(testsupport::PrintedBy([&] { menu->RefreshPreloadFontSet(7, 0u, 0u); }).err,
              "ERROR: no glyph set 7 to fill\n");
}

TEST_F(GlyphPreloadTest, StepsFillTheRealAtlas)
{
    // Null takes the recorder out again, so the steps reach the real glyph provider and its atlas.
    GameMenu::SetGlyphPreloader(nullptr);
    swfplayer::glyph_texture_cache* atlas = RenderFX::GetDefaultContext()->get_glyph_provider()->get_atlas();
    ASSERT_NE(atlas, nullptr);
    for (unsigned int step = 0; step < 7; ++step)
        menu->PreloadGlyphsIncremental(step);
    // Set L in four sizes with and without glow, D twice: well over a
    // thousand glyphs of DejaVu Sans standing in for both fonts.
    EXPECT_GT(atlas->get_used_count(), 500);
    // Steps 0 to 6 together must set every flag in the array, so a flag added without a step of
    // its own fails here.
    EXPECT_TRUE(std::all_of(std::begin(m_app.m_glyphsPreloaded), std::end(m_app.m_glyphsPreloaded),
                            [](bool done) { return done; }));
}

} // namespace
