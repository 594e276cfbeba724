// The in-game menu's movie "in_game_menu.swf", made with the menu kit. It
// holds every screen at once; "mc_screen" names the current one by its
// label ("main", "options", "shop", "stats", "replay", "music"):
//   - the logged root function "openIGM" shows "main" and sends
//     "enterIGMMain";
//   - main: "btn_resume" ("exitmenu"), "btn_quit" ("exitgame"),
//     "btn_options", "btn_shop" ("load3D" "decks"), "btn_stats",
//     "btn_replay" ("replay" "enter"), "btn_music" ("masterplaylist");
//   - options: the kit's settings screen and "btn_lang_en" to "btn_lang_jp"
//     ("SetLanguage" with the code);
//   - shop: the placeholders "mc_dummy_3d_decks", "mc_dummy_3d_trucks" and
//     "mc_dummy_3d_wheels", the tabs "btn_decks", "btn_trucks" and
//     "btn_wheels" ("load3D" with the part), the part's name over
//     "Equipped" or "Locked" with "mc_lock", "btn_apply" ("updateIGMstats")
//     and "btn_back" ("exitIGMMain");
//   - stats (on the shop's screen too, smaller, above the part): in
//     "mc_stats", the bars "mc_stat_0" to "mc_stat_7" with their names and
//     figures, across the page's middle;
//   - replay: "mc_youtube" with "btn_rewind", "btn_reverse", "btn_play",
//     "btn_pause", "btn_forward" ("replay" with each), the markers
//     "btn_mark_begin" ("setReplayBegin" "10") and "btn_mark_end"
//     ("setReplayEnd" "90"), "btn_upload" ("replay" "youtube") and
//     "btn_exit" ("replay" "exit"); "mc_youtube_login" with "btn_login"
//     ("replay" "login") and "btn_ok" ("alert" "ok"); "mc_youtube_upload"
//     with "btn_cancel" ("replay" "upload_cancel"). Each of the three clips
//     has the logged functions "nextSection", "resetBtns", "moveProgress"
//     and "transfer_end" (these two log their argument) and
//     "update_position";
//   - music: the kit's music pages, whose list's Back ("iPod_exit") leads,
//     once the game has closed them, to main;
//   - the logged root functions of the shop, the statistics and the replay
//     marker ("moveMarker" logs its argument).

#include "InGameMenuLayout.h"
#include "MenuCaptions.h"
#include "MenuFonts.h"
#include "MenuMovieSamples.h"
#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/MenuMovieKit.h"

#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

namespace {

using packkit::MenuMovieKit;
using A = packkit::ActionAssembler;

constexpr const char* kClick = "mem_sfx_clic.wav";
constexpr int kButton = 44; // a replay control
constexpr int kWideButton = 72;
const std::vector<std::string> kScreens = { "main", "options", "shop", "stats", "replay", "music" };
using Box = MenuMovieKit::Box;

// _root.openIGM: the main screen, then "enterIGMMain".
std::vector<uint8_t> OpenMain()
{
    return A().raw(MenuMovieKit::goToScreen("main")).getUrl("FSCommand:enterIGMMain", "").bytes();
}

struct Button
{
    const char* name;
    const char* command;
    const char* argument;
    const char* next = nullptr; // the screen shown after the command, if any
};

// The buttons side by side from x, at height y, `width` wide.
void ButtonRow(MenuMovieKit& kit, std::initializer_list<Button> buttons, int y, int width = kButton, int x = 4)
{
    for (const Button& b : buttons) {
        kit.button(b.name, { x, y, width, 28 }, b.command, b.argument,
                   b.next ? MenuMovieKit::goToScreen(b.next) : std::vector<uint8_t>());
        x += width + 2;
    }
}

// A heading across the screen's top, bound to _root.heading_<screen>.
void Heading(MenuMovieKit& kit, uint16_t font, const std::string& screen, const std::string& key)
{
    kit.textField("txt_heading_" + screen, "heading_" + screen, font, 20, { 20, 16, 440, 28 });
    kit.captionVariable("heading_" + screen, key);
}

// "btn_<screen>_back": back to the main screen.
void BackButton(MenuMovieKit& kit, const std::string& screen, const Box& box)
{
    Captioned(kit, "btn_" + screen + "_back", box, "PlaySound", kClick, "BACK", MenuMovieKit::goToScreen("main"));
}

constexpr Box kBackButton = { 8, 274, 110, 38 };

void MainScreen(MenuMovieKit& kit, uint16_t font)
{
    Heading(kit, font, "main", "SYSTEM::PAUSED");
    // A warm glow under Resume, the way back to the ride.
    const Box resume = ingamemenu_layout::kFirstButton;
    kit.glow("mc_resume_glow", { resume.x - 30, resume.y - 20, resume.width + 60, resume.height + 40 },
             { 255, 170, 60 });
    const struct
    {
        Button button;
        const char* caption;
        const char* next; // the screen shown after the command, if any
    } grid[] = {
        { { "btn_resume", "exitmenu", "" }, "RESUME", nullptr },
        { { "btn_options", "PlaySound", kClick }, "OPTIONS", "options" },
        { { "btn_shop", "load3D", "decks" }, "SHOP", "shop" },
        { { "btn_stats", "PlaySound", kClick }, "STATS", "stats" },
        { { "btn_replay", "replay", "enter" }, "REPLAY", "replay" },
        { { "btn_music", "masterplaylist", "true" }, "MUSIC", "music" },
        { { "btn_quit", "exitgame", "" }, "QUIT", nullptr },
    };
    using namespace ingamemenu_layout;
    for (size_t i = 0; i < std::size(grid); ++i) {
        const bool last = i + 1 == std::size(grid);
        const Box box = last ? kQuitButton
                             : Box{ kFirstButton.x + kColumnStep * int(i % 2), kFirstButton.y + kRowStep * int(i / 2),
                                    kFirstButton.width, kFirstButton.height };
        const auto& b = grid[i];
        Captioned(kit, b.button.name, box, b.button.command, b.button.argument, b.caption,
                  b.next ? MenuMovieKit::goToScreen(b.next) : std::vector<uint8_t>());
    }
}

void OptionsScreen(MenuMovieKit& kit, uint16_t font)
{
    constexpr int kTop = 80;
    Heading(kit, font, "options", "BUTTONS::SETTINGS");
    kit.settingsScreen(font, kTop);
    CaptionSettings(kit, font, kTop);
    const char* const codes[] = { "EN", "FR", "DE", "SP", "IT", "JP" };
    const char* const names[] = { "en", "fr", "de", "sp", "it", "jp" };
    for (int i = 0; i < 6; ++i) {
        const Box box = { 130 + 58 * i, 278, 54, 32 };
        kit.button(std::string("btn_lang_") + names[i], box, "SetLanguage", codes[i],
                   MenuMovieKit::goToScreen("options"));
        kit.staticText(std::string("txt_lang_") + names[i], codes[i], font, 16, { box.x, box.y + 7, box.width, 20 },
                       MenuMovieKit::kCaptionColour, true);
    }
    BackButton(kit, "options", { 8, 274, 110, 38 });
}

// The bottom row's buttons, left to right.
Box RowButton(int index)
{
    return { 8 + 93 * index, 272, 87, 40 };
}

void ShopScreen(MenuMovieKit& kit, uint16_t font)
{
    Heading(kit, font, "shop", "BUTTONS::SHOP");
    const char* const parts[] = { "decks", "trucks", "wheels" };
    const char* const captions[] = { "DECKS", "TRUCKS", "WHEELS" };
    for (int i = 0; i < 3; ++i) {
        Captioned(kit, std::string("btn_") + parts[i], RowButton(i), "load3D", parts[i], captions[i]);
    }
    PartLine(kit, font, { 150, 236, 16, 16 });
    Captioned(kit, "btn_apply", RowButton(3), "updateIGMstats", "", "APPLY");
    Captioned(kit, "btn_back", RowButton(4), "exitIGMMain", "", "BACK", MenuMovieKit::goToScreen("main"));
}

// The statistics, in the container "mc_stats": the Stats page's middle,
// half as large again, and on the shop's screen, above the part. Each bar
// shows its filled cells (the character's own and the board's gain, 1 and
// 3), 0 to 8.
constexpr int kCells = 8;
constexpr const char* kStats = "mc_stats";
struct StatsPlace
{
    int x, y, scale; // percent
};
constexpr StatsPlace kStatsOnShop = { 182, 50, 100 };
// Two columns of 286 x 64 pixels, centred between the heading and Back.
constexpr StatsPlace kStatsPage = { 25, 112, 150 };

void SetStatsPlace(A& code, const StatsPlace& place)
{
    const std::pair<const char*, int> members[] = {
        { "_x", place.x }, { "_y", place.y }, { "_xscale", place.scale }, { "_yscale", place.scale }
    };
    for (const auto& [member, value] : members) {
        code.pushString("_root").getVariable().pushString(kStats).action(A::GET_MEMBER);
        code.pushString(member).pushInt(value).action(A::SET_MEMBER);
    }
}

// showScreen's end: the container where the screen `label` shows it.
std::vector<uint8_t> PlaceStats()
{
    A code;
    code.pushString("label").getVariable().pushString("stats").action(A::EQUALS2).ifTrue("placeStats.page");
    SetStatsPlace(code, kStatsOnShop);
    code.jump("placeStats.done").label("placeStats.page");
    SetStatsPlace(code, kStatsPage);
    return code.label("placeStats.done").bytes();
}

void StatBars(MenuMovieKit& kit, uint16_t font)
{
    kit.beginContainer(kStats, kStatsOnShop.x, kStatsOnShop.y);
    StatRows(kit, font, 0, 0, kCells + 1, 2);
    kit.endContainer();
    kit.afterScreens(PlaceStats());
}

// FillArray_CharProfiles' work: row array_index's cells onto its bar (the
// filled ones) and its figure: the character's own cells, then "+" the
// board's gain or "-" its loss, when it has one ("5+3").
std::vector<uint8_t> ShowStatRow()
{
    A code;
    // The local `kind` counts the cells of value `value`.
    const auto count = [&](const char* kind, int value) {
        code.pushString(kind).pushInt(0).action(A::DEFINE_LOCAL);
        for (int c = 0; c < kCells; ++c) {
            code.pushString(kind).pushString(kind).getVariable();
            code.pushString("_root").getVariable().pushString("array_" + std::to_string(c)).action(A::GET_MEMBER);
            code.pushInt(value).action(A::EQUALS2).action(A::TO_NUMBER).action(A::ADD2).action(A::SET_VARIABLE);
        }
    };
    count("own", 1);
    count("loss", 2);
    count("gain", 3);
    // _root["stat_value_" + array_index] = own + ("+" + gain) + ("-" + loss).
    code.pushString("_root").getVariable().pushString("stat_value_");
    code.pushString("_root").getVariable().pushString("array_index").action(A::GET_MEMBER).action(A::ADD2);
    code.pushString("").pushString("own").getVariable().action(A::ADD2);
    for (const auto& [kind, sign] : { std::pair{ "gain", "+" }, std::pair{ "loss", "-" } }) {
        const std::string none = std::string("showStatRow.no_") + kind;
        code.pushString(kind).getVariable().pushInt(0).action(A::GREATER).action(A::NOT).ifTrue(none);
        code.pushString(sign).action(A::ADD2).pushString(kind).getVariable().action(A::ADD2);
        code.label(none);
    }
    code.action(A::SET_MEMBER);
    // The bar: own and gained cells.
    code.pushString("own").getVariable().pushString("gain").getVariable().action(A::ADD2);
    code.pushInt(1).action(A::ADD2).pushInt(1);
    code.pushString("_root").getVariable().pushString(kStats).action(A::GET_MEMBER).pushString("mc_stat_");
    code.pushString("_root").getVariable().pushString("array_index").action(A::GET_MEMBER).action(A::ADD2);
    code.action(A::GET_MEMBER).pushString("gotoAndStop").action(A::CALL_METHOD).pop();
    return code.bytes();
}

// FillArray_Inventory's work: the character's row kept; the shop shows it.
std::vector<uint8_t> KeepCharactersInventory()
{
    A code;
    code.raw(KeepInventory());
    code.pushString("_root").getVariable().pushString("shownCharacter");
    code.pushString("_root").getVariable().pushString("array_index").action(A::GET_MEMBER).action(A::SET_MEMBER);
    return code.bytes();
}

// The three clips of the replay view and their buttons, at the bottom: the
// player's controls marked with their symbols, the others captioned.
void ReplayScreen(MenuMovieKit& kit, uint16_t font)
{
    kit.beginContainer("mc_youtube", 0, 240);
    ButtonRow(kit,
              { { "btn_rewind", "replay", "rewind" },
                { "btn_reverse", "replay", "reverse" },
                { "btn_play", "replay", "play" },
                { "btn_pause", "replay", "pause" },
                { "btn_forward", "replay", "forward" },
                { "btn_mark_begin", "setReplayBegin", "10" },
                { "btn_mark_end", "setReplayEnd", "90" } },
              0);
    ButtonRow(kit, { { "btn_upload", "replay", "youtube" }, { "btn_exit", "replay", "exit", "main" } }, 0, kWideButton,
              4 + 7 * (kButton + 2));
    const char* const symbols[] = { "<<", "<", ">", "||", ">>", "[", "]" };
    for (int i = 0; i < 7; ++i)
        kit.staticText("txt_symbol_" + std::to_string(i), symbols[i], font, 16,
                       { 4 + (kButton + 2) * i, 5, kButton, 20 }, MenuMovieKit::kCaptionColour, true);
    kit.caption("btn_upload", "BUTTONS::UPLOAD");
    kit.caption("btn_exit", "BUTTONS::EXIT");
    kit.endContainer();
    kit.beginContainer("mc_youtube_login", 0, 280);
    ButtonRow(kit, { { "btn_login", "replay", "login" }, { "btn_ok", "alert", "ok" } }, 0, kWideButton);
    kit.caption("btn_login", "BUTTONS::LOGIN");
    kit.caption("btn_ok", "SYSTEM::OK");
    kit.endContainer();
    kit.beginContainer("mc_youtube_upload", 160, 280);
    ButtonRow(kit, { { "btn_cancel", "replay", "upload_cancel" } }, 0, kWideButton);
    kit.caption("btn_cancel", "BUTTONS::CANCEL");
    kit.endContainer();
    for (const char* clip : { "_root.mc_youtube", "_root.mc_youtube_login", "_root.mc_youtube_upload" }) {
        for (const char* function : { "nextSection", "resetBtns", "update_position" })
            kit.loggedFunction(clip, function, 0);
        kit.loggedFunctionWithArguments(clip, "moveProgress", 1);
        kit.loggedFunctionWithArguments(clip, "transfer_end", 1);
    }
}

void RootFunctions(MenuMovieKit& kit)
{
    for (const char* rows : { "FillArray_ShopBoards", "FillArray_ShopTrucks", "FillArray_ShopWheels" })
        kit.loggedFunction("_root", rows, 8);
    kit.loggedFunction("_root", "FillArray_CharProfiles", 8, ShowStatRow());
    kit.loggedFunction("_root", "FillArray_Inventory", 4, KeepCharactersInventory());
    const char* const parts[] = { "LoadBoard", "LoadTrucks", "LoadWheels" };
    for (int kind = 0; kind < 3; ++kind)
        kit.loggedFunction("_root", parts[kind], 0, ShowPart(kind));
    for (const char* plain : { "LoadCharacter", "LoadStatsChar", "LockCarousselMenu", "UnlockCarousselMenu",
                               "OpenPlaylist2", "LoadTxtByMenuIdx" })
        kit.loggedFunction("_root", plain, 0);
    kit.loggedFunctionWithArguments("_root", "moveMarker", 1);
    kit.loggedFunction("_root", "openIGM", 0, OpenMain());
}

} // namespace

std::vector<uint8_t> InGameMenuMovie()
{
    MenuMovieKit kit;
    const uint16_t font = menufonts::Embed(kit, menufonts::kMenu, "<>|[]");
    kit.captionFont(font);
    // The game shows through, darkened, while the menu is open.
    kit.beginScreen(kScreens);
    kit.backdrop("mc_backdrop", { 0, 0, MenuMovieKit::kWidth, MenuMovieKit::kHeight }, { 10, 14, 40 }, { 30, 44, 96 },
                 200);
    kit.endScreen();
    kit.clip("mc_screen", { 0, 0, 480, 6 }, kScreens, MenuMovieKit::kButtonFill);
    OnScreen(kit, "music", [&] {
        kit.musicPages(menufonts::Embed(kit, menufonts::kDisplay), MenuMovieKit::goToScreen("main"));
        CaptionMusicPages(kit);
    });
    OnScreen(kit, "main", [&] { MainScreen(kit, font); });
    OnScreen(kit, "options", [&] { OptionsScreen(kit, font); });
    // The carousels draw in their placeholders while the shop shows: the
    // game keeps them loaded until the menu closes.
    OnScreen(kit, "shop", [&] {
        for (const char* part : { "decks", "trucks", "wheels" })
            kit.placeholder(std::string("mc_dummy_3d_") + part, 200, 150);
    });
    OnScreen(kit, "shop", [&] { ShopScreen(kit, font); });
    OnScreen(kit, "stats", [&] {
        Heading(kit, font, "stats", "BUTTONS::STATS");
        BackButton(kit, "stats", kBackButton);
    });
    kit.beginScreen({ "shop", "stats" });
    StatBars(kit, font);
    kit.endScreen();
    OnScreen(kit, "replay", [&] { ReplayScreen(kit, font); });
    kit.beginScreen(kScreens);
    kit.screenSweep({ 255, 170, 60 }, 4);
    kit.endScreen();
    RootFunctions(kit);
    // Nothing shows until the game opens the menu.
    kit.script().pushString("none").pushInt(1).pushString("_root").getVariable().pushString("showScreen");
    kit.script().action(A::CALL_METHOD).pop();
    return kit.finish();
}

void WriteInGameMenuSamples(PackFolder& pack)
{
    pack.add("in_game_menu.swf", InGameMenuMovie());
}
