// The main menu's files: its movie "char_select.swf", the loading
// background "loading_bg01.tga" and the character carousel's object library
// "SkaterLibrary.gmap" (eight items alternating the two characters).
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
//     then music);
//   - language: "btn_lang_en" to "btn_lang_jp" ("SetLanguage" with the code,
//     then title);
//   - options: the kit's settings screen;
//   - credits: an HTML field bound to "aboutCredit_txt";
//   - char_select: "btn_select" ("playCharAnim", then mode);
//   - mode: "btn_free_ride" and "btn_career" ("startGame");
//   - music: the kit's music-library pages, beneath the other buttons;
//   - the four placeholders "mc_dummy_3d_*" of the carousels, and the logged
//     item functions "LoadCharacter", "LoadBoard", "LoadTrucks",
//     "LoadWheels" and "LoadTxtByMenuIdx", which fetches the title of table
//     _root.LoadTxtMenuIdx ("MENU::TITLE_<n>") into _root.title_<n>.

#include "MenuMovieSamples.h"
#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/GmapWriter.h"
#include "packkit/MenuMovieKit.h"
#include "packkit/TgaImageFile.h"

#include <string>
#include <vector>

namespace {

using packkit::MenuMovieKit;
using A = packkit::ActionAssembler;
using Box = MenuMovieKit::Box;

const std::vector<std::string> kScreens = { "boot",    "title",       "language", "options",
                                            "credits", "char_select", "mode",     "music" };

constexpr const char* kClick = "mem_sfx_clic.wav";

void pushRoot(A& code, const std::string& name)
{
    code.pushString("_root").getVariable().pushString(name).action(A::GET_MEMBER);
}

// mc_screen.gotoAndStop(<label on the stack>).
void gotoPushedScreen(A& code)
{
    code.pushInt(1);
    pushRoot(code, "mc_screen");
    code.pushString("gotoAndStop").action(A::CALL_METHOD).pop();
}

std::vector<uint8_t> goTo(const std::string& screen)
{
    A code;
    code.pushString(screen);
    gotoPushedScreen(code);
    return code.bytes();
}

// The first advance: the language choice or the title, and the splash
// picture while the game asks for it.
void bootScript(A& code)
{
    code.pushString("_root").getVariable().pushString("onEnterFrame").defineFunction("", {});
    pushRoot(code, "booted");
    code.ifTrue("done");
    code.pushString("_root").getVariable().pushString("booted").pushInt(1).action(A::SET_MEMBER);
    code.getUrl("FSCommand:LoadTxtMenuValue", "3");
    pushRoot(code, "default_language_menu");
    code.pushInt(1).action(A::EQUALS2).ifTrue("language");
    code.pushString("title").jump("go");
    code.label("language").pushString("language");
    code.label("go");
    gotoPushedScreen(code);
    pushRoot(code, "mc_splash");
    code.pushString("_visible");
    pushRoot(code, "splashScreen");
    code.pushInt(1).action(A::EQUALS2).action(A::SET_MEMBER);
    code.label("done");
    code.endFunction().action(A::SET_MEMBER);
}

// fscommand("GetString", "MENU::TITLE_" + idx); _root["title_" + idx] = retval.
std::vector<uint8_t> fetchTitle()
{
    A code;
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

void titleScreen(MenuMovieKit& kit)
{
    kit.button("btn_play", { 10, 40, 60, 30 }, "load3D", "char_select", goTo("char_select"));
    kit.button("btn_options", { 80, 40, 60, 30 }, "PlaySound", kClick, goTo("options"));
    kit.button("btn_credits", { 150, 40, 60, 30 }, "PlaySound", kClick, goTo("credits"));
    kit.button("btn_music", { 220, 40, 60, 30 }, "masterplaylist", "true", goTo("music"));
}

void languageScreen(MenuMovieKit& kit)
{
    const char* const codes[] = { "EN", "FR", "DE", "SP", "IT", "JP" };
    const char* const names[] = { "en", "fr", "de", "sp", "it", "jp" };
    for (int i = 0; i < 6; ++i)
        kit.button(std::string("btn_lang_") + names[i], { 10 + 45 * i, 80, 40, 30 }, "SetLanguage", codes[i],
                   goTo("title"));
}

void carouselScreens(MenuMovieKit& kit)
{
    kit.button("btn_select", { 10, 210, 60, 30 }, "playCharAnim", "", goTo("mode"));
    kit.button("btn_free_ride", { 80, 210, 60, 30 }, "startGame", "free_ride");
    kit.button("btn_career", { 150, 210, 60, 30 }, "startGame", "career");
    const char* const placeholders[] = { "mc_dummy_3d_characters", "mc_dummy_3d_decks", "mc_dummy_3d_trucks",
                                         "mc_dummy_3d_wheels" };
    for (int i = 0; i < 4; ++i)
        kit.placeholder(placeholders[i], 300 + 40 * i, 40);
    for (const char* function : { "LoadCharacter", "LoadBoard", "LoadTrucks", "LoadWheels" })
        kit.loggedFunction("_root", function, 0);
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

// Animation file, texture, model, name, value; even items the first model.
std::vector<uint8_t> SkaterLibrary()
{
    packkit::GmapWriter library;
    for (int i = 0; i < 8; ++i) {
        const bool first = i % 2 == 0;
        library.record()
            .string("./ANIM_SKATER.bdae")
            .string("")
            .string(first ? "./CHAR_TATOOGUY.bdae" : "./CHAR_PUNK.bdae")
            .string(first ? "tatooguy" : "punk")
            .int32(i);
    }
    return library.bytes();
}

} // namespace

std::vector<uint8_t> CharSelectMovie()
{
    MenuMovieKit kit;
    const uint16_t font = kit.deviceFont("mplus-1c-regular");
    kit.clip("mc_screen", { 0, 0, 480, 16 }, kScreens);
    kit.clip("mc_splash", { 0, 16, 480, 20 });
    // First, so that the other screens' buttons lie above its lists.
    kit.musicPages();
    titleScreen(kit);
    languageScreen(kit);
    kit.settingsScreen(font, 120);
    kit.textField("txt_about", "aboutCredit_txt", font, 12, { 300, 90, 170, 220 }, true);
    carouselScreens(kit);
    bootScript(kit.script());
    return kit.finish();
}

void WriteMainMenuSamples(PackFolder& pack)
{
    pack.add("char_select.swf", CharSelectMovie());
    pack.add("loading_bg01.tga", LoadingBackground());
    pack.add("SkaterLibrary.gmap", SkaterLibrary());
}
