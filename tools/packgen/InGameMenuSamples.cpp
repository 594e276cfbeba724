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
//     "btn_wheels" ("load3D" with the part), "mc_lock", "btn_apply"
//     ("updateIGMstats") and "btn_back" ("exitIGMMain");
//   - stats: the bars "mc_stat_0" to "mc_stat_7";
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
//   - the logged root functions of the shop, the statistics and the replay
//     marker ("moveMarker" logs its argument), and the music pages.

#include "MenuMovieSamples.h"
#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/MenuMovieKit.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using packkit::MenuMovieKit;
using A = packkit::ActionAssembler;

constexpr const char* kClick = "mem_sfx_clic.wav";
constexpr int kButton = 36;

// _root.openIGM: mc_screen.gotoAndStop("main"), then "enterIGMMain".
std::vector<uint8_t> OpenMain()
{
    A code;
    code.pushString("main").pushInt(1);
    code.pushString("_root").getVariable().pushString("mc_screen").action(A::GET_MEMBER);
    code.pushString("gotoAndStop").action(A::CALL_METHOD).pop();
    code.getUrl("FSCommand:enterIGMMain", "");
    return code.bytes();
}

struct Button
{
    const char* name;
    const char* command;
    const char* argument;
};

// The buttons side by side from the left, at height y.
void ButtonRow(MenuMovieKit& kit, std::initializer_list<Button> buttons, int y)
{
    int x = 4;
    for (const Button& b : buttons) {
        kit.button(b.name, { x, y, kButton, 24 }, b.command, b.argument);
        x += kButton + 4;
    }
}

void MainScreen(MenuMovieKit& kit)
{
    ButtonRow(kit,
              { { "btn_resume", "exitmenu", "" },
                { "btn_quit", "exitgame", "" },
                { "btn_options", "PlaySound", kClick },
                { "btn_shop", "load3D", "decks" },
                { "btn_stats", "PlaySound", kClick },
                { "btn_replay", "replay", "enter" },
                { "btn_music", "masterplaylist", "true" } },
              20);
}

void LanguageButtons(MenuMovieKit& kit)
{
    const char* const codes[] = { "EN", "FR", "DE", "SP", "IT", "JP" };
    const char* const names[] = { "en", "fr", "de", "sp", "it", "jp" };
    for (int i = 0; i < 6; ++i)
        kit.button(std::string("btn_lang_") + names[i], { 300 + 30 * i, 20, 26, 24 }, "SetLanguage", codes[i]);
}

void ShopScreen(MenuMovieKit& kit)
{
    const char* const parts[] = { "decks", "trucks", "wheels" };
    for (int i = 0; i < 3; ++i) {
        kit.placeholder(std::string("mc_dummy_3d_") + parts[i], 60, 150);
        kit.button(std::string("btn_") + parts[i], { 4 + 44 * i, 100, 40, 24 }, "load3D", parts[i]);
    }
    kit.clip("mc_lock", { 140, 100, 24, 24 });
    kit.button("btn_apply", { 170, 100, 40, 24 }, "updateIGMstats", "");
    kit.button("btn_back", { 214, 100, 40, 24 }, "exitIGMMain", "");
    for (int k = 0; k < 8; ++k)
        kit.clip("mc_stat_" + std::to_string(k), { 430, 40 + 12 * k, 40, 8 });
}

// The three clips of the replay view and their buttons, at the bottom.
void ReplayScreen(MenuMovieKit& kit)
{
    kit.beginContainer("mc_youtube", 0, 250);
    ButtonRow(kit,
              { { "btn_rewind", "replay", "rewind" },
                { "btn_reverse", "replay", "reverse" },
                { "btn_play", "replay", "play" },
                { "btn_pause", "replay", "pause" },
                { "btn_forward", "replay", "forward" },
                { "btn_mark_begin", "setReplayBegin", "10" },
                { "btn_mark_end", "setReplayEnd", "90" },
                { "btn_upload", "replay", "youtube" },
                { "btn_exit", "replay", "exit" } },
              0);
    kit.endContainer();
    kit.beginContainer("mc_youtube_login", 0, 280);
    ButtonRow(kit, { { "btn_login", "replay", "login" }, { "btn_ok", "alert", "ok" } }, 0);
    kit.endContainer();
    kit.beginContainer("mc_youtube_upload", 100, 280);
    ButtonRow(kit, { { "btn_cancel", "replay", "upload_cancel" } }, 0);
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
    for (const char* rows :
         { "FillArray_ShopBoards", "FillArray_ShopTrucks", "FillArray_ShopWheels", "FillArray_CharProfiles" })
        kit.loggedFunction("_root", rows, 8);
    kit.loggedFunction("_root", "FillArray_Inventory", 4);
    for (const char* item : { "LoadBoard", "LoadTrucks", "LoadWheels" })
        kit.loggedFunction("_root", item, 0);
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
    const uint16_t font = kit.deviceFont("mplus-1c-regular");
    kit.clip("mc_screen", { 0, 0, 480, 16 }, { "main", "options", "shop", "stats", "replay", "music" });
    // First, so that the other screens' buttons lie above its lists.
    kit.musicPages();
    MainScreen(kit);
    LanguageButtons(kit);
    kit.settingsScreen(font, 50);
    ShopScreen(kit);
    ReplayScreen(kit);
    RootFunctions(kit);
    return kit.finish();
}

void WriteInGameMenuSamples(PackFolder& pack)
{
    pack.add("in_game_menu.swf", InGameMenuMovie());
}
