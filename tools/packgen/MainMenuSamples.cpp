// The main menu's files: its movie "char_select.swf", the loading
// background "loading_bg01.tga", the black "char_select_black.tga", the
// character carousel's object library "SkaterLibrary.gmap" (eight items
// alternating the two characters' menu models "MENU_TATOOGUY.bdae" and
// "MENU_PUNK.bdae": the game's skinned figures wearing the characters'
// textures, at 80 % and turned towards the carousel's camera, each
// with "skater", "skater_goofy" and "lock", playing the clips of
// "ANIM_SKATER_MENU.bdae") and the preview board's clips
// "ANIM_SKATEBOARD_MENU.bdae", which keep the board under the figure's
// feet. The menu clips are "menu_tatoo_guy_idle",
// "menu_tatoo_guy_select", "menu_japanese_punk_idle" and
// "menu_japanese_punk_select", 1 s each: the idle breathes, the select
// cheers.
//
// The movie, made with the menu kit, holds every screen at once: a clip
// "mc_screen" shows which one is current by its label ("boot", "title",
// "language", "options", "credits", "char_select", "mode", "music"), and
// each button goes on to its next screen after its command:
//   - boot: the first frame the game advances sends "LoadTxtMenuValue" "3",
//     goes to "language" when _root.default_language_menu is 1, else to
//     "title", and shows "mc_splash" while _root.splashScreen is 1;
//   - title: "btn_play" (load3D char_select, then char_select), "btn_options",
//     "btn_credits" (a click each), "btn_music" ("masterplaylist" "true",
//     then music), "btn_social" ("LaunchOrvix": the social overlay opens
//     over the menu);
//   - language: "btn_lang_en" to "btn_lang_jp" ("SetLanguage" with the code,
//     then title);
//   - options: the kit's settings screen;
//   - credits: an HTML field bound to "aboutCredit_txt";
//   - char_select: the characters' placeholder "mc_dummy_3d_characters" at
//     the screen centre, "btn_left" ("rotate" "ccw") and "btn_right"
//     ("rotate" "cw") with their highlights "mc_arrow_left" and
//     "mc_arrow_right", the name field "txt_char_name" and the stat bars
//     "mc_stat_0" to "mc_stat_7" with their names and figures, of the
//     character LoadCharacter shows,
//     "btn_stance" ("stance" with the other stance than the character's,
//     which the game sends with its profile, said in words above it),
//     "btn_voice" ("PlayCharVoice"), "btn_reset" ("resetProfile"),
//     "btn_shop" ("load3D" "decks", then shop) and "btn_select"
//     ("playCharAnim", then mode), and Back ("load3D" "title", then title);
//   - shop: the placeholders "mc_dummy_3d_decks", "mc_dummy_3d_trucks" and
//     "mc_dummy_3d_wheels", the tabs "btn_decks", "btn_trucks" and
//     "btn_wheels" ("load3D" with the part), the part's name over
//     "Equipped" or "Locked" with "mc_lock" (shown while the part shown is
//     locked) and "btn_back" ("load3D" "char_select", then char_select);
//   - mode: "btn_free_ride" and "btn_career" ("startGame"), and Back
//     ("load3D" "char_select", then char_select);
//   - music: the kit's music-library pages, beneath the other buttons,
//     whose list's Back ("iPod_exit") leads, once the game has closed the
//     pages, to the title;
//   - logged root functions: the lists "FillArray_CharNames",
//     "FillArray_CharProfiles", "FillArray_ShopBoards",
//     "FillArray_ShopTrucks", "FillArray_ShopWheels" and
//     "FillArray_Inventory"; the items "LoadCharacter", "LoadBoard",
//     "LoadTrucks" and "LoadWheels"; the carousel's "UnlockCarousselMenu"
//     and "LockCarousselMenu" (the arrows enabled or not), "ScrollLeft" and
//     "ScrollRight" (a highlight toggled); and "LoadTxtByMenuIdx", which
//     fetches the title of table _root.LoadTxtMenuIdx ("MENU::TITLE_<n>")
//     into _root.title_<n>.

#include "MainMenuLayout.h"
#include "MenuCaptions.h"
#include "MenuFonts.h"
#include "MenuMovieSamples.h"
#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/BdaeWriter.h"
#include "packkit/GmapWriter.h"
#include "packkit/MenuMovieKit.h"
#include "packkit/SkaterMotion.h"
#include "packkit/TgaImageFile.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using packkit::MenuMovieKit;
using A = packkit::ActionAssembler;
using Box = MenuMovieKit::Box;

const std::vector<std::string> kScreens = { "boot",        "title", "language", "options", "credits",
                                            "char_select", "shop",  "mode",     "music" };
constexpr int kCharacters = 8;
constexpr int kStats = 8;
constexpr int kStatFrames = 9; // a figure of 0 to 8

constexpr const char* kClick = "mem_sfx_clic.wav";

void pushRoot(A& code, const std::string& name)
{
    code.pushString("_root").getVariable().pushString(name).action(A::GET_MEMBER);
}

std::vector<uint8_t> goTo(const std::string& screen, bool sweep = true)
{
    return MenuMovieKit::goToScreen(screen, sweep);
}

// The first advance: the language choice or the title, and the splash
// picture while the game asks for it. Until then no screen shows.
void bootScript(A& code)
{
    code.pushString("boot").pushInt(1).pushString("_root").getVariable().pushString("showScreen");
    code.action(A::CALL_METHOD).pop();
    code.pushString("_root").getVariable().pushString("onEnterFrame").defineFunction("", {});
    pushRoot(code, "booted");
    code.ifTrue("done");
    code.pushString("_root").getVariable().pushString("booted").pushInt(1).action(A::SET_MEMBER);
    code.getUrl("FSCommand:LoadTxtMenuValue", "3");
    pushRoot(code, "default_language_menu");
    code.pushInt(1).action(A::EQUALS2).ifTrue("language");
    code.raw(goTo("title", false)).jump("shown");
    code.label("language").raw(goTo("language", false));
    code.label("shown");
    pushRoot(code, "mc_splash");
    code.pushString("_visible");
    pushRoot(code, "splashScreen");
    code.pushInt(1).action(A::EQUALS2).action(A::SET_MEMBER);
    code.label("done");
    code.endFunction().action(A::SET_MEMBER);
}

// fscommand("GetString", "MENU::TITLE_" + idx); _root["title_" + idx] = retval;
// and the buttons' captions anew, as the game has just loaded the texts.
std::vector<uint8_t> fetchTitle()
{
    A code;
    code.pushInt(0).pushString("_root").getVariable().pushString("showCaptions").action(A::CALL_METHOD).pop();
    code.pushString("FSCommand:GetString").pushString("MENU::TITLE_");
    pushRoot(code, "LoadTxtMenuIdx");
    code.action(A::ADD2).getUrl2(0);
    code.pushString("_root").getVariable().pushString("title_");
    pushRoot(code, "LoadTxtMenuIdx");
    code.action(A::ADD2);
    pushRoot(code, "retval");
    code.action(A::SET_MEMBER);
    return code.bytes();
}

// A heading across the screen's top, bound to _root.heading_<screen>.
void heading(MenuMovieKit& kit, uint16_t font, const std::string& screen, const std::string& caption)
{
    kit.textField("txt_heading_" + screen, "heading_" + screen, font, 20, { 20, 28, 440, 28 });
    kit.captionVariable("heading_" + screen, "BUTTONS::" + caption);
}

// "btn_<screen>_back": back to `to`, with a click, or with the "load3D"
// that shows `to`'s carousel (`carousel`: "title" for none).
void backButton(MenuMovieKit& kit, const std::string& screen, const std::string& to, const Box& box,
                const char* carousel = nullptr)
{
    Captioned(kit, "btn_" + screen + "_back", box, carousel ? "load3D" : "PlaySound", carousel ? carousel : kClick,
              "BACK", goTo(to));
}

constexpr Box kBackButton = { 8, 274, 110, 38 };

// The credits roll up inside a window: the field starts below it and
// climbs kRollStep pixels a frame until its top meets the window's.
constexpr Box kCreditsWindow = { 40, 60, 400, 200 };
constexpr int kRollStep = 4;
constexpr int kSweepFrames = 4;

void creditsScreen(MenuMovieKit& kit, uint16_t font)
{
    heading(kit, font, "credits", "CREDITS");
    kit.mask("mc_credits_window", kCreditsWindow, 1);
    Box field = kCreditsWindow;
    field.height = 2 * kCreditsWindow.height;
    // The game sets the credits right-aligned ("<p align=\"right\">"), which
    // only the field's own alignment can do.
    kit.textField("txt_about", "aboutCredit_txt", font, 12, field, true, MenuMovieKit::Align::kRight);
    backButton(kit, "credits", "title", kBackButton);
    kit.placeholder("mc_credits_roll", 0, 0);
    A& code = kit.script();
    code.pushString("_root").getVariable().pushString("mc_credits_roll").action(A::GET_MEMBER);
    code.pushString("onEnterFrame").defineFunction("", {});
    pushRoot(code, "txt_about");
    code.pushString("_y").action(A::GET_MEMBER).pushInt(kCreditsWindow.y).action(A::GREATER).action(A::NOT);
    code.ifTrue("rolled");
    pushRoot(code, "txt_about");
    code.pushString("_y");
    pushRoot(code, "txt_about");
    code.pushString("_y").action(A::GET_MEMBER).pushInt(kRollStep).action(A::SUBTRACT).action(A::SET_MEMBER);
    code.label("rolled");
    code.endFunction().action(A::SET_MEMBER);
}

// The credits start again below their window.
std::vector<uint8_t> rollCredits()
{
    A code;
    pushRoot(code, "txt_about");
    code.pushString("_y").pushInt(kCreditsWindow.y + kCreditsWindow.height).action(A::SET_MEMBER);
    return code.bytes();
}

// The title's logo picture: a board seen from the side, an orange deck
// with a cream stripe, kicked up at both ends, over two dark wheels; the
// rest clear. Alpha, red, green, blue by pixel.
constexpr int kLogoWidth = 48;
constexpr int kLogoHeight = 20;

std::vector<uint8_t> LogoPicture()
{
    std::vector<uint8_t> argb(kLogoWidth * kLogoHeight * 4, 0);
    const auto paint = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        uint8_t* pixel = &argb[(y * kLogoWidth + x) * 4];
        pixel[0] = 255;
        pixel[1] = r;
        pixel[2] = g;
        pixel[3] = b;
    };
    for (int x = 2; x < kLogoWidth - 2; ++x) {
        // The kicks rise over the last six pixels at each end.
        const int fromEnd = std::min(x - 2, kLogoWidth - 3 - x);
        const int lift = fromEnd < 6 ? (6 - fromEnd) / 2 : 0;
        for (int y = 8 - lift; y < 12 - lift; ++y) {
            const bool stripe = y == 9 - lift;
            paint(x, y, 255, stripe ? 240 : 150, stripe ? 200 : 30);
        }
    }
    for (int centre : { 12, kLogoWidth - 13 }) {
        for (int y = 12; y < 19; ++y) {
            for (int x = centre - 3; x <= centre + 3; ++x) {
                const int dx = x - centre;
                const int dy = y - 15;
                if (dx * dx + dy * dy <= 10)
                    paint(x, y, dx * dx + dy * dy <= 2 ? 200 : 40, dx * dx + dy * dy <= 2 ? 200 : 36, 60);
            }
        }
    }
    return argb;
}

void titleScreen(MenuMovieKit& kit, uint16_t font)
{
    kit.picture("mc_logo", { 60, 22, 2 * kLogoWidth, 2 * kLogoHeight }, kLogoWidth, kLogoHeight, LogoPicture());
    kit.staticText("txt_title_logo", "SKATE", font, 40, { 0, 24, MenuMovieKit::kWidth, 48 }, MenuMovieKit::kButtonFill,
                   true);
    kit.badge("mc_version_badge", { 396, 34, 70, 24 }, mainmenu_layout::kVersionBadge, font, { 60, 200, 90 });
    // A warm glow under the first choice, the one a player most wants.
    const Box play = mainmenu_layout::kPlayButton;
    kit.glow("mc_play_glow", { play.x - 40, play.y - 24, play.width + 80, play.height + 48 }, { 255, 170, 60 });
    const struct
    {
        const char* name;
        const char* command;
        const char* argument;
        const char* caption;
        const char* next;
    } column[] = {
        { "btn_play", "load3D", "char_select", "PLAY", "char_select" },
        { "btn_options", "PlaySound", kClick, "OPTIONS", "options" },
        { "btn_credits", "PlaySound", kClick, "CREDITS", "credits" },
        { "btn_music", "masterplaylist", "true", "MUSIC", "music" },
    };
    Box box = mainmenu_layout::kPlayButton;
    for (const auto& button : column) {
        std::vector<uint8_t> then = goTo(button.next);
        if (std::string(button.next) == "credits") {
            const std::vector<uint8_t> roll = rollCredits();
            then.insert(then.begin(), roll.begin(), roll.end());
        }
        Captioned(kit, button.name, box, button.command, button.argument, button.caption, then);
        box.y += mainmenu_layout::kTitleButtonStep;
    }
    Box row = mainmenu_layout::kSocialButton;
    row.x -= row.width + 9;
    Captioned(kit, "btn_language", row, "PlaySound", kClick, "LANGUAGE", goTo("language"));
    Captioned(kit, "btn_social", mainmenu_layout::kSocialButton, "LaunchOrvix", "", "FRIENDS");
    row.x += 2 * (row.width + 9);
    Captioned(kit, "btn_catalogue", row, "VUV", "true", "MORE_GAMES");
}

// Each language in its own name, in every language.
const char* const kOwnNames[] = { "English",
                                  "Fran\xc3\xa7"
                                  "ais",
                                  "Deutsch",
                                  "Espa\xc3\xb1"
                                  "ol",
                                  "Italiano",
                                  "Nihongo" };

void languageScreen(MenuMovieKit& kit, uint16_t font)
{
    heading(kit, font, "language", "LANGUAGE");
    const char* const codes[] = { "EN", "FR", "DE", "SP", "IT", "JP" };
    const char* const names[] = { "en", "fr", "de", "sp", "it", "jp" };
    for (int i = 0; i < 6; ++i) {
        Box box = mainmenu_layout::kFirstLanguageButton;
        box.x += mainmenu_layout::kLanguageColumnStep * (i % 2);
        box.y += mainmenu_layout::kLanguageRowStep * (i / 2);
        kit.button(std::string("btn_lang_") + names[i], box, "SetLanguage", codes[i], goTo("title"));
        Box words = box;
        words.y += (box.height - 18 * 5 / 4) / 2;
        kit.staticText(std::string("txt_lang_") + names[i], kOwnNames[i], font, 18, words, MenuMovieKit::kCaptionColour,
                       true);
    }
    backButton(kit, "language", "title", kBackButton);
}

// _root[<prefix> + <the value on the stack>]'s name on the stack.
void pushJoined(A& code, const std::string& prefix, const std::vector<uint8_t>& suffix)
{
    code.pushString(prefix).raw(suffix).action(A::ADD2);
}

std::vector<uint8_t> rootMember(const std::string& name)
{
    A code;
    pushRoot(code, name);
    return code.bytes();
}

// _root["stat_" + array_index + "_" + k].
std::vector<uint8_t> statName(int k)
{
    A code;
    pushJoined(code, "stat_", rootMember("array_index"));
    code.pushString("_" + std::to_string(k)).action(A::ADD2);
    return code.bytes();
}

// The names and the profiles' figures kept by character.
std::vector<uint8_t> keepNames()
{
    A code;
    for (int k = 0; k < kCharacters; ++k) {
        code.pushString("_root").getVariable().pushString("name_" + std::to_string(k));
        pushRoot(code, "array_" + std::to_string(k));
        code.action(A::SET_MEMBER);
    }
    return code.bytes();
}

// _root["regular_" + <the character on the stack>]'s name on the stack.
std::vector<uint8_t> stanceName(const std::vector<uint8_t>& character)
{
    A code;
    pushJoined(code, "regular_", character);
    return code.bytes();
}

// The figures and the stance (array_1: 1 regular, 0 goofy) by character.
std::vector<uint8_t> keepFigures()
{
    A code;
    for (int k = 0; k < kStats; ++k) {
        code.pushString("_root").getVariable().raw(statName(k));
        pushRoot(code, "array_" + std::to_string(k + 2));
        code.action(A::SET_MEMBER);
    }
    code.pushString("_root").getVariable().raw(stanceName(rootMember("array_index")));
    pushRoot(code, "array_1");
    code.action(A::SET_MEMBER);
    return code.bytes();
}

// The name field, the bars (the figure, plus one frame) and the figures of
// character _root.array_index.
std::vector<uint8_t> showCharacter()
{
    A code;
    code.pushString("_root").getVariable().pushString("char_name");
    code.pushString("_root").getVariable();
    pushJoined(code, "name_", rootMember("array_index"));
    code.action(A::GET_MEMBER).action(A::SET_MEMBER);
    for (int k = 0; k < kStats; ++k) {
        code.pushString("_root").getVariable().raw(statName(k)).action(A::GET_MEMBER);
        code.pushInt(1).action(A::ADD2);
        code.pushInt(1);
        pushRoot(code, "mc_stat_" + std::to_string(k));
        code.pushString("gotoAndStop").action(A::CALL_METHOD).pop();
        code.pushString("_root").getVariable().pushString("stat_value_" + std::to_string(k));
        code.pushString("_root").getVariable().raw(statName(k)).action(A::GET_MEMBER).action(A::SET_MEMBER);
    }
    // The shop shows this character's parts, and the stance is its own.
    // Coming back to the screen, the game names the character's model row
    // (0 or 1): the character shown last stays, when it is of that model.
    // The characters' carousel turns one character at a time, so a turn
    // never rests on a character of the model shown before.
    pushRoot(code, "array_index");
    pushRoot(code, "shownCharacter");
    code.pushInt(2).action(A::MODULO).action(A::EQUALS2).ifTrue("showCharacter.same");
    code.pushString("_root").getVariable().pushString("shownCharacter");
    pushRoot(code, "array_index");
    code.action(A::SET_MEMBER);
    code.label("showCharacter.same");
    code.pushString("_root").getVariable().pushString("goofy");
    code.pushString("_root").getVariable().raw(stanceName(rootMember("shownCharacter"))).action(A::GET_MEMBER);
    code.pushInt(0).action(A::EQUALS2).action(A::TO_NUMBER).action(A::SET_MEMBER);
    return code.bytes();
}

// _root.<clip>.<property> = value on the stack.
std::vector<uint8_t> setClipMember(const std::string& clip, const std::string& property,
                                   const std::vector<uint8_t>& value)
{
    A code;
    pushRoot(code, clip);
    code.pushString(property).raw(value).action(A::SET_MEMBER);
    return code.bytes();
}

std::vector<uint8_t> enableArrows(bool enabled)
{
    A value;
    value.pushBool(enabled);
    std::vector<uint8_t> code = setClipMember("btn_left", "enabled", value.bytes());
    const std::vector<uint8_t> right = setClipMember("btn_right", "enabled", value.bytes());
    code.insert(code.end(), right.begin(), right.end());
    return code;
}

std::vector<uint8_t> toggleVisible(const std::string& clip)
{
    A value;
    pushRoot(value, clip);
    value.pushString("_visible").action(A::GET_MEMBER).action(A::NOT);
    return setClipMember(clip, "_visible", value.bytes());
}

// The other stance than the shown character's: _root.goofy (1 goofy, else
// regular), which the screen says in words, and the character's own.
std::vector<uint8_t> nextStance()
{
    A code;
    code.pushString("_root").getVariable().pushString("goofy");
    pushRoot(code, "goofy");
    code.action(A::NOT).action(A::TO_NUMBER).action(A::SET_MEMBER);
    code.pushString("_root").getVariable().raw(stanceName(rootMember("shownCharacter")));
    pushRoot(code, "goofy");
    code.action(A::NOT).action(A::TO_NUMBER).action(A::SET_MEMBER);
    pushRoot(code, "goofy");
    code.ifTrue("goofy").pushString("regular").jump("done");
    code.label("goofy").pushString("goofy");
    code.label("done");
    return code.bytes();
}

void characterScreen(MenuMovieKit& kit, uint16_t font)
{
    heading(kit, font, "char_select", "CHOOSE_SKATER");
    // The arrows flank the name under the characters, who all show.
    const Box left = mainmenu_layout::kLeftArrow;
    const Box right = mainmenu_layout::kRightArrow;
    kit.button("btn_left", left, "rotate", "ccw");
    kit.button("btn_right", right, "rotate", "cw");
    kit.staticText("txt_arrow_left", "<", font, 22, { left.x, left.y + 1, left.width, 28 },
                   MenuMovieKit::kCaptionColour, true);
    kit.staticText("txt_arrow_right", ">", font, 22, { right.x, right.y + 1, right.width, 28 },
                   MenuMovieKit::kCaptionColour, true);
    kit.clip("mc_arrow_left", { left.x, left.y + left.height + 2, left.width, 4 });
    kit.clip("mc_arrow_right", { right.x, right.y + right.height + 2, right.width, 4 });
    kit.textField("txt_char_name", "char_name", font, 16, { 182, 228, 116, 24 }, false, MenuMovieKit::Align::kCentre);
    StatRows(kit, font, 6, 62, kStatFrames);
    kit.buttonWithArgument("btn_stance", mainmenu_layout::RowButton(0), "stance", nextStance());
    kit.caption("btn_stance", "BUTTONS::STANCE");
    kit.textField("txt_stance", "goofy_word", font, 14, mainmenu_layout::kStanceWord, false,
                  MenuMovieKit::Align::kCentre);
    kit.stateWords("goofy", "BUTTONS::GOOFY", "BUTTONS::REGULAR");
    Captioned(kit, "btn_voice", mainmenu_layout::RowButton(1), "PlayCharVoice", "", "VOICE");
    Captioned(kit, "btn_reset", mainmenu_layout::RowButton(2), "resetProfile", "", "RESET");
    Captioned(kit, "btn_shop", mainmenu_layout::RowButton(3), "load3D", "decks", "SHOP", goTo("shop"));
    Captioned(kit, "btn_select", mainmenu_layout::RowButton(mainmenu_layout::kSelectIndex), "playCharAnim", "",
              "SELECT", goTo("mode"));
    backButton(kit, "char_select", "title", { 392, 28, 80, 30 }, "title");
}

void shopScreen(MenuMovieKit& kit, uint16_t font)
{
    heading(kit, font, "shop", "SHOP");
    const char* const parts[] = { "decks", "trucks", "wheels" };
    const char* const captions[] = { "DECKS", "TRUCKS", "WHEELS" };
    for (int i = 0; i < 3; ++i) {
        Captioned(kit, std::string("btn_") + parts[i], mainmenu_layout::RowButton(i), "load3D", parts[i], captions[i]);
    }
    PartLine(kit, font, mainmenu_layout::kLock);
    Captioned(kit, "btn_back", mainmenu_layout::RowButton(4), "load3D", "char_select", "BACK", goTo("char_select"));
}

void modeScreen(MenuMovieKit& kit, uint16_t font)
{
    heading(kit, font, "mode", "CHOOSE_MODE");
    // Either side of the chosen skater and the two beside it.
    Captioned(kit, "btn_free_ride", mainmenu_layout::kFreeRideButton, "startGame", "free_ride", "FREE_RIDE");
    Captioned(kit, "btn_career", mainmenu_layout::kCareerButton, "startGame", "career", "CAREER");
    backButton(kit, "mode", "char_select", kBackButton, "char_select");
}

void carouselFunctions(MenuMovieKit& kit)
{
    kit.loggedFunction("_root", "FillArray_CharNames", kCharacters, keepNames());
    kit.loggedFunction("_root", "FillArray_CharProfiles", 2 + kStats, keepFigures());
    for (const char* shop : { "FillArray_ShopBoards", "FillArray_ShopTrucks", "FillArray_ShopWheels" })
        kit.loggedFunction("_root", shop, kStats);
    // The kind and the first three ids: the sample's lists are no longer.
    kit.loggedFunction("_root", "FillArray_Inventory", 4, KeepInventory());
    kit.loggedFunction("_root", "LoadCharacter", 0, showCharacter());
    const char* const parts[] = { "LoadBoard", "LoadTrucks", "LoadWheels" };
    for (int kind = 0; kind < 3; ++kind)
        kit.loggedFunction("_root", parts[kind], 0, ShowPart(kind));
    kit.loggedFunction("_root", "UnlockCarousselMenu", 0, enableArrows(true));
    kit.loggedFunction("_root", "LockCarousselMenu", 0, enableArrows(false));
    kit.loggedFunction("_root", "ScrollLeft", 0, toggleVisible("mc_arrow_left"));
    kit.loggedFunction("_root", "ScrollRight", 0, toggleVisible("mc_arrow_right"));
    kit.loggedFunction("_root", "LoadTxtByMenuIdx", 0, fetchTitle());
}

// A dark blue gradient, brighter towards the bottom.
std::vector<uint8_t> LoadingBackground()
{
    constexpr int kWidth = 480;
    constexpr int kHeight = 320;
    std::vector<uint8_t> rgba;
    rgba.reserve(kWidth * kHeight * 4);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            rgba.push_back(uint8_t(16 + y / 8));
            rgba.push_back(uint8_t(24 + y / 5));
            rgba.push_back(uint8_t(64 + y / 3));
            rgba.push_back(255);
        }
    }
    return packkit::TgaImageFile::encode(kWidth, kHeight, rgba);
}

// The menu's clips, 1 s each, for the characters and their boards.
const std::vector<std::string> kMenuClips = { "menu_tatoo_guy_idle", "menu_tatoo_guy_select", "menu_japanese_punk_idle",
                                              "menu_japanese_punk_select" };

int MenuClipMs(const std::string&)
{
    return 1000;
}

// The figure at 80 %, its middle where the carousel's camera looks, turned
// most of the way towards it.
packkit::FigurePlacement MenuPlacement()
{
    packkit::FigurePlacement placement;
    placement.position[2] = -75;
    placement.turnDegrees = -60;
    placement.scale = 0.8f;
    return placement;
}

// A character's menu model: its figure wearing the character's texture,
// with the "lock" node.
packkit::bdae::Scene MenuCharacter(const char* texture)
{
    packkit::bdae::Scene scene = packkit::SkaterFigure::Model(texture, MenuPlacement());
    packkit::bdae::Node lock;
    lock.id = lock.name = "lock";
    scene.visualScenes[0].nodes[0].children.push_back(lock);
    return scene;
}

struct MenuModel
{
    const char* file;
    const char* texture; // the character's, written with the skater's files
};
constexpr MenuModel kMenuModels[] = { { "MENU_TATOOGUY.bdae", "char_tatooguy.tga" },
                                      { "MENU_PUNK.bdae", "char_punk.tga" } };
constexpr const char* kMenuAnimations = "ANIM_SKATER_MENU.bdae";

// Animation file, texture, model, name, value; even items the first model.
std::vector<uint8_t> SkaterLibrary()
{
    packkit::GmapWriter library;
    for (int i = 0; i < kCharacters; ++i) {
        const bool first = i % 2 == 0;
        library.record()
            .string(std::string("./") + kMenuAnimations)
            .string("")
            .string(std::string("./") + kMenuModels[i % 2].file)
            .string(first ? "tatooguy" : "punk")
            .int32(i);
    }
    return library.bytes();
}

std::vector<uint8_t> BlackTexture()
{
    return packkit::TgaImageFile::encode(2, 2, std::vector<uint8_t>(2 * 2 * 4, 0));
}

// The music pages' tabs and list controls; once the game has closed them,
// the title.
void musicScreen(MenuMovieKit& kit, uint16_t font)
{
    kit.musicPages(font, goTo("title"));
    CaptionMusicPages(kit);
}

std::string staticTexts()
{
    std::string texts = std::string("SKATE<>") + mainmenu_layout::kVersionBadge;
    for (const char* name : kOwnNames)
        texts += name;
    return texts;
}

} // namespace

std::vector<uint8_t> CharSelectMovie()
{
    MenuMovieKit kit;
    const uint16_t font = menufonts::Embed(kit, menufonts::kMenu, staticTexts());
    kit.captionFont(font);
    kit.backdrop("mc_backdrop", { 0, 0, MenuMovieKit::kWidth, MenuMovieKit::kHeight }, { 10, 14, 40 }, { 30, 44, 96 });
    kit.clip("mc_screen", { 0, 0, 480, 6 }, kScreens, MenuMovieKit::kButtonFill);
    kit.clip("mc_splash", { 0, 6, 480, 3 });
    OnScreen(kit, "music", [&] { musicScreen(kit, menufonts::Embed(kit, menufonts::kDisplay)); });
    OnScreen(kit, "title", [&] { titleScreen(kit, font); });
    OnScreen(kit, "language", [&] { languageScreen(kit, font); });
    OnScreen(kit, "options", [&] {
        heading(kit, font, "options", "SETTINGS");
        kit.settingsScreen(font, 120);
        CaptionSettings(kit, font, 120);
        backButton(kit, "options", "title", kBackButton);
    });
    OnScreen(kit, "credits", [&] { creditsScreen(kit, font); });
    // The carousels draw in their placeholders while the game has them
    // loaded ("load3D"), whichever screen shows.
    kit.placeholder("mc_dummy_3d_characters", MenuMovieKit::kWidth / 2, MenuMovieKit::kHeight / 2);
    const char* const parts[] = { "decks", "trucks", "wheels" };
    for (int i = 0; i < 3; ++i)
        kit.placeholder(std::string("mc_dummy_3d_") + parts[i], 200 + 40 * i, 150);
    OnScreen(kit, "char_select", [&] { characterScreen(kit, font); });
    OnScreen(kit, "shop", [&] { shopScreen(kit, font); });
    OnScreen(kit, "mode", [&] { modeScreen(kit, font); });
    kit.beginScreen(kScreens);
    kit.screenSweep({ 255, 170, 60 }, kSweepFrames);
    kit.endScreen();
    carouselFunctions(kit);
    bootScript(kit.script());
    return kit.finish();
}

void WriteMainMenuSamples(PackFolder& pack)
{
    pack.add("char_select.swf", CharSelectMovie());
    pack.add("loading_bg01.tga", LoadingBackground());
    pack.add("SkaterLibrary.gmap", SkaterLibrary());
    pack.add("char_select_black.tga", BlackTexture());
    for (const MenuModel& model : kMenuModels)
        pack.add(model.file, packkit::BdaeWriter::write(MenuCharacter(model.texture)));
    pack.add(kMenuAnimations, packkit::BdaeWriter::write(packkit::SkaterMotion::Skater(kMenuClips, MenuClipMs)));
    pack.add("ANIM_SKATEBOARD_MENU.bdae",
             packkit::BdaeWriter::write(packkit::SkaterMotion::Board(kMenuClips, MenuClipMs, MenuPlacement())));
}
