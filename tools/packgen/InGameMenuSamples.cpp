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
//     "btn_exit" ("replay" "exit");
//   - login (the upload's account): "mc_youtube_login" with the labels of
//     the game's two login fields, the message "loginMessage",
//     "btn_login" ("replay" "login"), in its place while the site's answer
//     shows "btn_ok" ("alert" "ok", which takes the answer away and gives
//     the fields back), and "btn_login_back" ("replay" "upload_cancel",
//     back to the replay);
//   - upload: "mc_youtube_upload" with the bar "mc_upload_bar" and
//     "btn_cancel" ("replay" "upload_cancel", back to the replay);
//   - uploaded: "mc_youtube_uploaded", the end "uploadResult" and
//     "btn_uploaded_ok" (back to main). Each of the three clips the game
//     calls has the logged functions "nextSection" (on to the next
//     section; from the login only with "youtube_err" 0, else the message
//     says why), "resetBtns", "moveProgress" (the bar) and "transfer_end"
//     (the end's text; both log their argument) and "update_position";
//   - music: the kit's music pages, whose list's Back ("iPod_exit") leads,
//     once the game has closed them, to main;
//   - the logged root functions of the shop, the statistics and the replay
//     marker ("moveMarker" logs its argument and moves "mc_replay_marker"
//     along "mc_replay_track"); every screen but the replay shows the game
//     darkened under "mc_backdrop".

#include "InGameMenuLayout.h"
#include "MenuCaptions.h"
#include "MenuFonts.h"
#include "MenuMovieSamples.h"
#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/MenuMovieKit.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

using packkit::MenuMovieKit;
using A = packkit::ActionAssembler;

constexpr const char* kClick = "mem_sfx_clic.wav";
constexpr int kButton = 44; // a replay control
constexpr int kWideButton = 72;
const std::vector<std::string> kScreens = { "main",  "options", "shop",     "stats", "replay",
                                            "login", "upload",  "uploaded", "music" };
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

// The replay's position, a marker on a track across the screen under the
// controls, from 0 % at its left end to 100 % at its right.
constexpr Box kReplayTrack = { 8, 46, 464, 4 };
constexpr int kReplayMarkerWidth = 8;

// _root.moveMarker(p0): the marker to position p0 - 1 (percent):
//   _root.mc_replay_marker._x = track.x - half marker + (p0 - 1) * track.width / 100;
std::vector<uint8_t> MoveMarker()
{
    A code;
    code.pushString("_root").getVariable().pushString("mc_replay_marker").action(A::GET_MEMBER);
    code.pushString("_x").pushString("p0").getVariable().pushInt(1).action(A::SUBTRACT);
    code.pushDouble(kReplayTrack.width / 100.0).action(A::MULTIPLY);
    code.pushInt(kReplayTrack.x - kReplayMarkerWidth / 2).action(A::ADD2).action(A::SET_MEMBER);
    return code.bytes();
}

// The replay view's sections, each a screen of its own: "replay" the
// playback, "login" the video-site account (the game's login fields lie
// beside the labels), "upload" the progress of the upload and "uploaded"
// its end. The game calls "nextSection" on the section it leaves.
constexpr const char* kLoginPrompt = "Your video-site account";
constexpr const char* kUploadPrompt = "Sending your replay to the video site";
constexpr const char* kRefused = "The video site refused this account";
constexpr const char* kNoSite = "The video site cannot be reached";
constexpr const char* kUploaded = "Your replay is on the video site";
constexpr const char* kNotUploaded = "The video site did not take your replay";
const std::string kReplayTexts =
    std::string(kLoginPrompt) + kUploadPrompt + kRefused + kNoSite + kUploaded + kNotUploaded + "AccountPassword*";

// _root.<variable> = text;
std::vector<uint8_t> SetRootText(const char* variable, const char* text)
{
    return A().pushString("_root").getVariable().pushString(variable).pushString(text).action(A::SET_MEMBER).bytes();
}

// Pushes _root.youtube_err == value.
A& PushLoginError(A& code, int value)
{
    return code.pushString("_root")
        .getVariable()
        .pushString("youtube_err")
        .action(A::GET_MEMBER)
        .pushInt(value)
        .action(A::EQUALS2);
}

std::vector<uint8_t> ShowSection(const char* section)
{
    return MenuMovieKit::goToScreen(section, false);
}

// The login form's "Log in" or its message's "OK", which share a place:
// _root.loginMessage = message; btn_login._visible = !message;
// btn_ok._visible = message (under _root.mc_youtube_login).
std::vector<uint8_t> ShowLoginMessage(const char* message)
{
    const bool shown = message[0] != '\0';
    A code;
    code.raw(SetRootText("loginMessage", message));
    for (const auto& [button, visible] : { std::make_pair("btn_login", !shown), std::make_pair("btn_ok", shown) }) {
        code.pushString("_root").getVariable().pushString("mc_youtube_login").action(A::GET_MEMBER);
        code.pushString(button).action(A::GET_MEMBER).pushString("_visible").pushBool(visible).action(A::SET_MEMBER);
    }
    return code.bytes();
}

// Back from the login form: with "youtube_err" 0 the upload follows; a
// refused or failed login stays with its message, whose OK gives the form
// back.
std::vector<uint8_t> AfterLogin()
{
    A code;
    PushLoginError(code, 0).ifTrue("accepted");
    PushLoginError(code, 1).ifTrue("refused");
    code.raw(ShowLoginMessage(kNoSite)).jump("done");
    code.label("refused").raw(ShowLoginMessage(kRefused)).jump("done");
    code.label("accepted").raw(ShowLoginMessage("")).raw(ShowSection("upload"));
    code.label("done");
    return code.bytes();
}

// _root.uploadResult by the argument p0: true for a failed upload.
std::vector<uint8_t> TransferEnd()
{
    A code;
    code.pushString("p0").getVariable().pushBool(true).action(A::EQUALS2).ifTrue("failed");
    code.raw(SetRootText("uploadResult", kUploaded)).jump("done");
    code.label("failed").raw(SetRootText("uploadResult", kNotUploaded));
    code.label("done");
    return code.bytes();
}

// _root.mc_youtube_upload.mc_upload_bar.gotoAndStop(p0 + 1)
std::vector<uint8_t> MoveProgress()
{
    A code;
    code.pushString("p0").getVariable().pushInt(1).action(A::ADD2).pushInt(1);
    code.pushString("_root").getVariable().pushString("mc_youtube_upload").action(A::GET_MEMBER);
    code.pushString("mc_upload_bar").action(A::GET_MEMBER).pushString("gotoAndStop").action(A::CALL_METHOD).pop();
    return code.bytes();
}

// The player's controls at the top, over the sky, where they leave the
// skater in view, marked with their symbols, the others captioned; under
// them the track the replay's position marker runs along.
void PlaybackSection(MenuMovieKit& kit, uint16_t font)
{
    kit.clip("mc_replay_track", kReplayTrack, {}, { 30, 44, 96 });
    kit.clip("mc_replay_marker",
             { kReplayTrack.x - kReplayMarkerWidth / 2, kReplayTrack.y - 6, kReplayMarkerWidth, 16 }, {},
             MenuMovieKit::kButtonFill);
    kit.beginContainer("mc_youtube", 0, 10);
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
}

// The account's labels stand left of the game's two login fields.
void LoginSection(MenuMovieKit& kit, uint16_t font)
{
    const MenuMovieKit::Fill light = { 235, 235, 245 };
    kit.beginContainer("mc_youtube_login", 0, 0);
    kit.staticText("txt_login_prompt", kLoginPrompt, font, 20, { 20, 60, 440, 28 }, light, true);
    // Below the fields: a field being edited moves up, above the keyboard.
    kit.textField("txt_login_message", "_root.loginMessage", font, 16, { 20, 244, 440, 24 }, false,
                  MenuMovieKit::Align::kCentre);
    kit.staticText("txt_account", "Account", font, 16, { 120, 170, 130, 24 }, light);
    kit.staticText("txt_password", "Password", font, 16, { 120, 210, 130, 24 }, light);
    // Log in sends the account; while the site's answer shows, OK stands in
    // its place, takes the answer away and gives the fields back.
    ButtonRow(kit, { { "btn_login", "replay", "login" } }, 280, kWideButton, 94);
    kit.button("btn_ok", { 94, 280, kWideButton, 28 }, "alert", "ok", ShowLoginMessage(""));
    ButtonRow(kit, { { "btn_login_back", "replay", "upload_cancel", "replay" } }, 280, kWideButton,
              94 + kWideButton + 2);
    kit.caption("btn_login", "BUTTONS::LOGIN");
    kit.caption("btn_ok", "SYSTEM::OK");
    kit.caption("btn_login_back", "BUTTONS::BACK");
    kit.endContainer();
}

void UploadSection(MenuMovieKit& kit, uint16_t font)
{
    kit.beginContainer("mc_youtube_upload", 0, 0);
    kit.staticText("txt_upload_prompt", kUploadPrompt, font, 20, { 20, 100, 440, 28 }, { 235, 235, 245 }, true);
    kit.clip("mc_upload_track", { 86, 146, 308, 28 }, {}, { 20, 24, 56 });
    kit.progressClip("mc_upload_bar", { 90, 150, 300, 20 }, 101);
    ButtonRow(kit, { { "btn_cancel", "replay", "upload_cancel", "replay" } }, 280, kWideButton, 204);
    kit.caption("btn_cancel", "BUTTONS::CANCEL");
    kit.endContainer();
}

void UploadedSection(MenuMovieKit& kit, uint16_t font)
{
    kit.beginContainer("mc_youtube_uploaded", 0, 0);
    kit.textField("txt_upload_result", "_root.uploadResult", font, 20, { 20, 120, 440, 28 }, false,
                  MenuMovieKit::Align::kCentre);
    ButtonRow(kit, { { "btn_uploaded_ok", "", "", "main" } }, 280, kWideButton, 204);
    kit.caption("btn_uploaded_ok", "SYSTEM::OK");
    kit.endContainer();
}

void ReplaySections(MenuMovieKit& kit, uint16_t font)
{
    OnScreen(kit, "replay", [&] { PlaybackSection(kit, font); });
    OnScreen(kit, "login", [&] { LoginSection(kit, font); });
    OnScreen(kit, "upload", [&] { UploadSection(kit, font); });
    OnScreen(kit, "uploaded", [&] { UploadedSection(kit, font); });
    const struct
    {
        const char* clip;
        std::vector<uint8_t> next;
    } sections[] = {
        { "_root.mc_youtube", A().raw(ShowLoginMessage("")).raw(ShowSection("login")).bytes() },
        { "_root.mc_youtube_login", AfterLogin() },
        { "_root.mc_youtube_upload", ShowSection("uploaded") },
    };
    for (const auto& section : sections) {
        kit.loggedFunction(section.clip, "nextSection", 0, section.next);
        for (const char* function : { "resetBtns", "update_position" })
            kit.loggedFunction(section.clip, function, 0);
        kit.loggedFunctionWithArguments(section.clip, "moveProgress", 1, MoveProgress());
        kit.loggedFunctionWithArguments(section.clip, "transfer_end", 1, TransferEnd());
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
    kit.loggedFunctionWithArguments("_root", "moveMarker", 1, MoveMarker());
    kit.loggedFunction("_root", "openIGM", 0, OpenMain());
}

} // namespace

std::vector<uint8_t> InGameMenuMovie()
{
    MenuMovieKit kit;
    const uint16_t font = menufonts::Embed(kit, menufonts::kMenu, "<>|[]" + kReplayTexts);
    kit.captionFont(font);
    // The game shows through, darkened, while the menu is open; the replay
    // shows it as it was, under its controls.
    std::vector<std::string> dimmed = kScreens;
    dimmed.erase(std::find(dimmed.begin(), dimmed.end(), "replay"));
    kit.beginScreen(dimmed);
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
    // The carousels draw in their placeholders, which show with the shop's
    // screen: the game keeps them loaded until the menu closes, and they
    // would otherwise draw over the other screens and the replay.
    OnScreen(kit, "shop", [&] {
        for (const char* part : { "decks", "trucks", "wheels" })
            kit.placeholder(std::string("mc_dummy_3d_") + part, 200, 150);
        ShopScreen(kit, font);
    });
    OnScreen(kit, "stats", [&] {
        Heading(kit, font, "stats", "BUTTONS::STATS");
        BackButton(kit, "stats", kBackButton);
    });
    kit.beginScreen({ "shop", "stats" });
    StatBars(kit, font);
    kit.endScreen();
    ReplaySections(kit, font);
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
