// The promotion catalogue's bundle files: "textures" (the pack index and six
// made-up games' packs) and "strings.bar" (the catalogue's 51 interface texts
// in six languages; English in full, the others behind their code).

#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/PngImageFile.h"
#include "packkit/VuvPackWriter.h"
#include "packkit/VuvResLibWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct SampleGame
{
    const char* code;     // the catalogue's 4-letter game code
    const char* language; // pack language: "EN", or "EN_US" for one game
    const char* title;
    const char* subtitle;
    const char* description;
    uint8_t red, green, blue; // the game's picture colour
    bool wideShot;            // a 256 x 170 screenshot, else 130 x 170
    int iconSharedWith;       // the earlier game whose icon this pack refers to, or -1
};

const SampleGame kGames[] = {
    {"GRND", "EN", "Grind City", "Street skating", "Rail after rail through a city that never sleeps.",
     200, 60, 40, true, -1},
    {"KART", "EN", "Kart Rush", "Racing", "Twelve tracks, four cups and a kart that drifts on rails.",
     40, 120, 200, true, -1},
    {"TILE", "EN", "Tile Drop", "Puzzle", "Match falling tiles before the well fills up.", 220, 180, 30,
     false, -1},
    {"SURF", "EN_US", "Big Wave", "Surfing", "Ride the swell and land aerials off the lip.", 30, 170, 160,
     true, -1},
    {"SNOW", "EN", "Powder Day", "Snowboarding", "Carve fresh lines down three mountains.", 230, 230, 240,
     false, -1},
    {"BMXR", "EN", "Dirt Jumper", "BMX", "Back flips, tail whips and a dirt park to build.", 150, 90, 50,
     true, 4},
};

// Catalogue text ids 0 to 50, named after their use: tab titles (0 to 5, 9,
// 10, 13, 16), captions of the game and review pages, link failures (11, 12)
// and the alerts' button (19).
const char* const kEnglish[] = {
    "Best sellers", "For you", "Games", "What's new", "Feedback", "Write a review",       // 0-5
    "Nickname:", "Rate it:", "Your review:", "Top games", "Top charts",                  // 6-10
    "The store could not be opened.", "The video could not be opened.", "All games",    // 11-13
    "Free", "Your review", "Game info", "Send", "Sending...", "OK",                       // 14-19
    "Thank you for your review !", "The review could not be sent.", "Please choose a game.",
    "Please write a review.", "Please enter your nickname.", "Please enter a valid e-mail address.", // 20-25
    "No network connection.", "Your nickname", "Loading...", "Write your review here",  // 26-29
    "Send me news of new games", "Buy", "Watch video", "Screenshots", "Description",     // 30-34
    "Rating", "Price", "New", "Updated", "All games", "E-mail:",                          // 35-40
    "Downloading...", "Your e-mail", "Back", "More games", "Choose a game",              // 41-45
    "Version", "ratings", "rating", "Paid", "Free",                                      // 46-50
};
static_assert(sizeof kEnglish / sizeof kEnglish[0] == 51, "the catalogue reads 51 texts");

// Catalogue languages in the library's order, with the tag of their sample texts.
const char* const kLanguageTags[] = {"", "[FR] ", "[DE] ", "[SP] ", "[IT] ", "[JP] "};

// A picture of the game's colour with a diagonal band, so covers differ at a
// glance and rotation or flipping shows.
std::vector<uint8_t> picture(const SampleGame& game, int width, int height)
{
    std::vector<uint8_t> rgba;
    rgba.reserve(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool band = (x + y) % 64 < 12;
            rgba.insert(rgba.end(), {uint8_t(band ? 255 : game.red), uint8_t(band ? 255 : game.green),
                                     uint8_t(band ? 255 : game.blue), 255});
        }
    }
    return packkit::PngImageFile::encode(width, height, rgba);
}

packkit::VuvPackWriter::Pack pack(const SampleGame& game)
{
    packkit::VuvPackWriter::Pack out;
    out.name = std::string(game.code) + "_" + game.language + ".VUV";
    out.cover = picture(game, 161, 255);
    if (game.iconSharedWith < 0)
        out.icon = picture(game, 57, 57);
    out.iconSharedWith = game.iconSharedWith;
    out.shortTitle = game.title;
    out.secondTitle = game.subtitle;
    out.description = game.description;
    out.screenshot = picture(game, game.wideShot ? 256 : 130, 170);
    return out;
}

} // namespace

void WriteCatalogueSamples(PackFolder& folder)
{
    std::vector<packkit::VuvPackWriter::Pack> packs;
    for (const SampleGame& game : kGames)
        packs.push_back(pack(game));
    folder.add("textures", packkit::VuvPackWriter::textures(packs).bytes());

    std::vector<std::vector<std::string>> languages;
    for (const char* tag : kLanguageTags) {
        languages.emplace_back();
        for (const char* text : kEnglish)
            languages.back().push_back(tag + std::string(text));
    }
    folder.add("strings.bar", packkit::VuvResLibWriter::strings(languages).bytes());
}
