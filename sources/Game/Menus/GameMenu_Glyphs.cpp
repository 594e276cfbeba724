// Glyph preloading: the Flash text renderer draws glyphs from atlases, and
// filling them while a loading screen shows keeps the first menu frames
// from stalling. Each step is a short list of slices (characters, font,
// pixel size, filter) that fits one loading frame on the phone. Japanese
// text uses sets of the characters the game's texts hold, built from the
// text tables; the other languages use fixed Latin sets.

#include "Game/Menus/GameMenu.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "Game/Menus/SwfMenu.h"
#include "Game/Menus/VLRenderFX.h"
#include "Game/World/World.h"
#include "Text/StringMgr.h"
#include "base/utf8.h"
#include "swfplayer/filter.h"
#include "swfplayer/player.h"

#include <vector>

namespace {

// The order carries meaning: values below SET_S0 index the list in FixedSet, and the rest, less
// SET_S0, index GameMenu::m_preloadFontSet. A new fixed set goes before SET_S0 with its characters
// at the same place in FixedSet.
enum CharacterSet
{
    SET_LATIN, // L
    SET_DIGITS, // D
    SET_KANA, // K
    SET_FIGURES, // E
    SET_CAPITALS, // U
    SET_S0, // the text tables' sets, S0 to S6
    SET_S1,
    SET_S2,
    SET_S3,
    SET_S4,
    SET_S5,
    SET_S6,
};

// FilterOf turns these into filters; PLAIN becomes a null pointer, which stands for no filter.
enum Glow
{
    PLAIN,
    G2, // glow, blur 2
    G3, // glow, blur 3
};

constexpr int kJapanese = LANGUAGE_JP;
constexpr unsigned int kIncrementalSteps = 7;
constexpr unsigned int kMainMenuSteps = 5;
static_assert(kIncrementalSteps == Application::kGlyphSetCount, "one glyph-slice flag a loading step");
constexpr const char* kCapture = "Capture it";
constexpr const char* kFrancisc = "francisc";
constexpr const char* kMplus = "mplus-1c-regular";
constexpr const char* kArial = "Arial";

unsigned int TextId(unsigned int table, unsigned int entry)
{
    // The table number fills the upper 16 bits and the entry the lower: table 3, entry 131 gives
    // 0x30083. An entry above 65535 would spill into the table number.
    return table << 16 | entry;
}

// Each byte becomes one code, so this suits only plain ASCII text; a multi-byte character would
// come out as several wrong codes.
std::vector<uint16_t> Ascii(const char* text)
{
    std::vector<uint16_t> codes;
    for (; *text; ++text)
        codes.push_back(static_cast<uint16_t>(*text));
    return codes;
}

std::vector<uint16_t> Kana()
{
    std::vector<uint16_t> codes;
    // Both ends are included, 188 codes in all, covering hiragana and katakana up to the
    // long-vowel mark.
    for (uint16_t code = 0x3041; code <= 0x30FC; ++code)
        codes.push_back(code);
    return codes;
}

const std::vector<uint16_t>& FixedSet(int set)
{
    // Built on the first call and kept, so the returned reference stays valid. The entries follow
    // CharacterSet's order and the index is not checked: callers pass only values below SET_S0.
    static const std::vector<uint16_t> kSets[] = {
        Ascii(" ,.:;'!?+()abcdefghijklmnopqrstuvwxyz-ABCDEFGHIJKLMNOPQRSTUVWXYZ/0123456789"),
        Ascii(",/0123456789"),
        Kana(),
        Ascii("0123456789,.:x/"),
        Ascii(" ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
    };
    return kSets[set];
}

swfplayer::filter GlowFilter(float blur)
{
    swfplayer::filter glow;
    glow.type = swfplayer::filter::GLOW;
    glow.blur_x = blur;
    glow.blur_y = blur;
    return glow;
}

const swfplayer::filter* FilterOf(int glow)
{
    // Static, so the pointers handed to a preloader remain valid after the call.
    static const swfplayer::filter kG2 = GlowFilter(2.0f);
    static const swfplayer::filter kG3 = GlowFilter(3.0f);
    return glow == G2 ? &kG2 : glow == G3 ? &kG3 : nullptr;
}

void PreloadThroughFlash(RenderFX& movie, const uint16_t* codes, int count, const char* font, int size,
                         const swfplayer::filter* filter)
{
    movie.PreloadGlyphs(codes, count, font, size, false, false, filter);
}

// Both RunSlices overloads end here, so a replacement sees every slice. ReloadAllText does not
// pass through it and talks to the movie directly.
GameMenu::GlyphPreloader s_preloader = PreloadThroughFlash;

bool IsJapanese()
{
    return Application::GetInstance().m_language == kJapanese;
}

// One call to the preloader: the characters of `set` in one font, pixel size and glow.
struct Slice
{
    int set;
    const char* font;
    int size;
    int glow;
};

using Slices = std::vector<Slice>;

// Per step of PreloadGlyphsIncremental; step 0 clears and reloads instead.
const Slices kLatinSteps[kIncrementalSteps] = {
    {},
    { { SET_LATIN, kCapture, 14, PLAIN }, { SET_LATIN, kFrancisc, 16, PLAIN }, { SET_LATIN, kCapture, 16, PLAIN } },
    { { SET_LATIN, kFrancisc, 18, PLAIN },
      { SET_LATIN, kCapture, 18, PLAIN },
      { SET_LATIN, kFrancisc, 16, G2 },
      { SET_LATIN, kCapture, 16, G2 } },
    { { SET_LATIN, kFrancisc, 18, G2 }, { SET_LATIN, kCapture, 18, G2 }, { SET_LATIN, kCapture, 20, PLAIN } },
    { { SET_LATIN, kCapture, 25, PLAIN }, { SET_LATIN, kCapture, 20, G2 } },
    { { SET_LATIN, kCapture, 25, G2 } },
    { { SET_DIGITS, kFrancisc, 36, PLAIN }, { SET_DIGITS, kFrancisc, 36, G2 } },
};

// Steps 2 to 6 draw on sets S0 to S5, which step 0 fills from the text tables. Before that the
// sets are empty and those slices would load nothing. S6 does not appear because only the intro
// uses it.
const Slices kJapaneseSteps[kIncrementalSteps] = {
    {},
    { { SET_KANA, kMplus, 18, PLAIN },
      { SET_FIGURES, kMplus, 16, PLAIN },
      { SET_KANA, kMplus, 16, PLAIN },
      { SET_FIGURES, kArial, 14, PLAIN } },
    { { SET_KANA, kMplus, 16, G2 },
      { SET_KANA, kMplus, 18, G2 },
      { SET_S1, kMplus, 16, PLAIN },
      { SET_S1, kMplus, 16, G2 } },
    { { SET_FIGURES, kMplus, 18, PLAIN },
      { SET_FIGURES, kMplus, 18, G2 },
      { SET_S0, kMplus, 18, PLAIN },
      { SET_S0, kMplus, 18, G2 } },
    { { SET_S3, kMplus, 25, PLAIN },
      { SET_S3, kMplus, 25, G2 },
      { SET_S2, kMplus, 18, PLAIN },
      { SET_S2, kMplus, 18, G2 } },
    { { SET_S5, kMplus, 20, PLAIN }, { SET_S4, kMplus, 20, PLAIN } },
    { { SET_S5, kMplus, 20, G2 },
      { SET_S4, kMplus, 20, G2 },
      { SET_FIGURES, kMplus, 36, PLAIN },
      { SET_FIGURES, kMplus, 36, G2 } },
};

// Per step of PreloadGlyphsIncrementalMainMenu.
const Slices kLatinMainMenuSteps[kMainMenuSteps] = {
    {},
    { { SET_LATIN, kCapture, 12, PLAIN },
      { SET_LATIN, kCapture, 14, PLAIN },
      { SET_LATIN, kCapture, 14, G2 },
      { SET_LATIN, kCapture, 16, PLAIN } },
    { { SET_LATIN, kCapture, 18, PLAIN }, { SET_LATIN, kCapture, 16, G2 } },
    { { SET_LATIN, kCapture, 18, G2 },
      { SET_LATIN, kCapture, 20, PLAIN },
      { SET_LATIN, kCapture, 20, G2 },
      { SET_LATIN, kCapture, 22, PLAIN } },
    { { SET_LATIN, kCapture, 24, PLAIN },
      { SET_LATIN, kCapture, 24, G3 },
      { SET_LATIN, kCapture, 26, PLAIN },
      { SET_LATIN, kCapture, 26, G2 } },
};

// Uses only fixed sets, so these steps do not depend on FillJapaneseSets having run.
const Slices kJapaneseMainMenuSteps[kMainMenuSteps] = {
    {},
    { { SET_KANA, kMplus, 12, PLAIN }, { SET_KANA, kMplus, 14, PLAIN }, { SET_KANA, kMplus, 14, G2 } },
    { { SET_KANA, kMplus, 16, PLAIN }, { SET_CAPITALS, kArial, 18, PLAIN }, { SET_CAPITALS, kArial, 18, G2 } },
    { { SET_KANA, kMplus, 18, PLAIN }, { SET_KANA, kMplus, 18, G2 } },
    { { SET_KANA, kMplus, 20, PLAIN }, { SET_KANA, kMplus, 20, G2 } },
};

// The glyph context a movie was loaded on; null without a movie.
swfplayer::player_context* ContextOf(const RenderFX& movie)
{
    // The root is tested first, so a movie object with nothing loaded gives null instead of being
    // asked for its player.
    const swfplayer::player* player = movie.GetRoot() ? movie.GetPlayer() : nullptr;
    return player ? player->get_context() : nullptr;
}

// Laid-out text names the fonts it was set in: fonts and atlases start
// afresh, then every text of the context's movies is loaded again.
void ReloadAllText(RenderFX& movie)
{
    swfplayer::player_context* context = ContextOf(movie);
    if (!context)
        return;
    // Both clears come before the reload, which fills the new atlases. They also undo earlier
    // slices on the same context, which is why this is step 0: run after the others, it would
    // throw their work away.
    RenderFX::ClearFonts(context);
    RenderFX::ClearGlyphTextureCaches(context);
    movie.PreloadGlyphs(static_cast<swfplayer::character*>(nullptr));
}

// The application's shared movie, logged when there is none.
RenderFX* SharedMovie()
{
    RenderFX* movie = Application::GetInstance().m_menuFX;
    if (!movie)
        Logs::errorf("glyph preloading before the Flash layer started; skipped");
    // Null is passed on after the log entry, and the callers then skip their slices.
    return movie;
}

void RunSlices(RenderFX& movie, const Slice* slices, int count)
{
    for (int i = 0; i < count; ++i) {
        const Slice& slice = slices[i];
        // Sets from the text tables are looked up at the time of the call, so a refilled set is
        // used at once. SET_S1 is 6 and SET_S0 is 5, which selects m_preloadFontSet[1].
        if (slice.set >= SET_S0) {
            const GameMenu::PreloadFontSet& set = GameMenu::m_preloadFontSet[slice.set - SET_S0];
            s_preloader(movie, set.codes, set.count, slice.font, slice.size, FilterOf(slice.glow));
        } else {
            const std::vector<uint16_t>& codes = FixedSet(slice.set);
            s_preloader(movie, codes.data(), static_cast<int>(codes.size()), slice.font, slice.size,
                        FilterOf(slice.glow));
        }
    }
}

void RunSlices(RenderFX& movie, const Slices& slices)
{
    RunSlices(movie, slices.data(), static_cast<int>(slices.size()));
}

} // namespace

void GameMenu::SetGlyphPreloader(GlyphPreloader preloader)
{
    s_preloader = preloader ? preloader : PreloadThroughFlash;
}

void GameMenu::PreloadGlyphsIncremental(unsigned int step)
{
    Application& app = Application::GetInstance();
    // The range test must come first, as it guards the index into the flags. The type is unsigned,
    // so a negative number passed in becomes a huge step and is refused as well.
    if (step >= kIncrementalSteps || app.m_glyphsPreloaded[step])
        return;
    RenderFX* movie = SharedMovie();
    // The flag stays clear here, so the step can still run once the shared movie exists.
    if (!movie)
        return;
    const bool japanese = IsJapanese();
    if (step == 0) {
        // The sets are filled here because the later Japanese steps only read them. After a change
        // to Japanese, this step's flag must be clear for them to be built.
        if (japanese)
            FillJapaneseSets();
        ReloadAllText(*movie);
    } else {
        RunSlices(*movie, (japanese ? kJapaneseSteps : kLatinSteps)[step]);
    }
    app.m_glyphsPreloaded[step] = true;
}

void GameMenu::PreloadGlyphsIncrementalMainMenu(unsigned int step)
{
    // No flag is tested, so each call repeats its work; calling step 0 again also discards the
    // slices loaded since.
    if (step >= kMainMenuSteps || !m_menu)
        return;
    RenderFX& movie = *m_menu->m_movie;
    if (step == 0) {
        ReloadAllText(movie);
        return;
    }
    const bool japanese = IsJapanese();
    RunSlices(movie, (japanese ? kJapaneseMainMenuSteps : kLatinMainMenuSteps)[step]);
    // Its Latin steps 2 and 3 cover the loading screen's slices of the same number.
    if (!japanese && (step == 2 || step == 3))
        Application::GetInstance().m_glyphsPreloaded[step] = true;
    // Step 4 is the last, so the textures are pushed only after the Japanese slices are in the
    // atlases.
    if (japanese && step == 4) {
        if (swfplayer::player_context* context = ContextOf(movie))
            RenderFX::ForceTexturesToVRAM(false, context);
    }
}

void GameMenu::PreloadGlyphsIntro()
{
    if (!IsJapanese())
        return;
    // The second text depends on the chosen character: index 2 gives entry 134 of table 3.
    const unsigned int ids[] = { TextId(3, 131), TextId(3, 132 + World::GetInstance().m_characterIndex), TextId(3, 184),
                                 TextId(3, 185) };
    // The count must match the array above. Set 6 is filled here and nowhere else in the glyph
    // steps, so the intro does not need step 0 to have run.
    RefreshPreloadFontSet(6, ids, 4);
    static const Slice kIntro = { SET_S6, kMplus, 16, PLAIN };
    if (RenderFX* movie = SharedMovie())
        RunSlices(*movie, &kIntro, 1);
}

void GameMenu::PreloadGlyphsInGame()
{
    if (!IsJapanese())
        return;
    // With the flag still set, the call below would return at once. The sets are not rebuilt: step
    // 3 uses set 0 as step 0 last filled it.
    Application::GetInstance().m_glyphsPreloaded[3] = false;
    PreloadGlyphsIncremental(3);
}

void GameMenu::FillJapaneseSets()
{
    m_preloadFontSet[0].count = 0;
    m_preloadFontSetInitialized = true;
    RefreshPreloadFontSet(0, TextId(5, 0), TextId(5, 75));
    // These entries also lie within set 0's range. They get a set of their own because the slices
    // load them at size 16, while set 0 is loaded at 18.
    RefreshPreloadFontSet(1, TextId(5, 70), TextId(5, 73));
    RefreshPreloadFontSet(2, TextId(3, 288), TextId(3, 291));
    RefreshPreloadFontSet(3, TextId(3, 292), TextId(3, 292));
    static const unsigned int kChallengeTexts[] = { 210, 216, 221, 226, 230, 234, 239, 245,
                                                    250, 254, 259, 263, 268, 273, 278, 282 };
    std::vector<unsigned int> ids;
    for (unsigned int entry : kChallengeTexts)
        ids.push_back(TextId(3, entry));
    RefreshPreloadFontSet(4, ids.data(), static_cast<unsigned int>(ids.size()));
    // The vector is reused; without this, set 5 would also take in the challenge texts of set 4.
    ids.clear();
    // Entries 76 to 110 without 99, which makes 34 texts.
    for (unsigned int entry = 76; entry <= 110; ++entry) {
        if (entry != 99)
            ids.push_back(TextId(2, entry));
    }
    RefreshPreloadFontSet(5, ids.data(), static_cast<unsigned int>(ids.size()));
}

void GameMenu::RefreshPreloadFontSet(unsigned int set, const unsigned int* ids, unsigned int count)
{
    if (set >= kPreloadSetCount) {
        Logs::errorf("no glyph set %u to fill", set);
        return;
    }
    // m_charSet is a sorted set, which gives the ascending order and drops repeats: the texts
    // "BAB" and "CA" leave A, B and C, a count of 3.
    m_charSet.clear();
    const StringMgr* texts = StringMgr::Get();
    // Without text tables or ids the loop does not run and the set ends up empty. Both loops stop
    // at 256 distinct characters, which keeps the copy below within `codes`.
    for (unsigned int i = 0; texts && ids && i < count && m_charSet.size() < kPreloadSetCapacity; ++i) {
        const char* at = texts->GetString(static_cast<int>(ids[i]));
        while (at && m_charSet.size() < kPreloadSetCapacity) {
            // Moves `at` past the character it decodes; 0 marks the end of the text. A missing
            // text gives a null `at` and is skipped.
            const unsigned int code = swfplayer::decode_next_unicode_character(&at);
            if (code == 0)
                break;
            // No font has a 16-bit code for the characters beyond.
            if (code <= 0xFFFF)
                m_charSet.insert(static_cast<uint16_t>(code));
        }
    }
    PreloadFontSet& out = m_preloadFontSet[set];
    // The old contents are replaced, not added to. Only the first `count` codes are valid;
    // anything after them may be left from an earlier fill.
    out.count = 0;
    for (uint16_t code : m_charSet)
        out.codes[out.count++] = code;
}

void GameMenu::RefreshPreloadFontSet(unsigned int set, unsigned int firstId, unsigned int lastId)
{
    std::vector<unsigned int> ids;
    // Both ends are included. When firstId is greater than lastId the list stays empty, and so
    // does the set.
    for (unsigned int id = firstId; id <= lastId; ++id) {
        ids.push_back(id);
        // Leaves before ++id could wrap from the largest value to 0, which would keep the loop
        // condition true for ever.
        if (id == lastId)
            break; // lastId may be the largest value
    }
    RefreshPreloadFontSet(set, ids.data(), static_cast<unsigned int>(ids.size()));
}
