// The main menu's loading, one step a frame behind the loading screen, the
// shorter reload of its texts after a language change, and the about text.
//
// Full loading: 0 and 1 flags, 2 the character records, 3 the menu movie,
// 4 to 15 glyph slices, 16 settings and texts, 17 the carousels and the
// character previews, 18 the previews' idle animations, 19 music and the
// movie's lists, 20 and 21 two frames of the movie, 22 finish.
// Reload: 0 the language, 1 to 12 glyph slices, 13 the about text, then one
// step per text table of the movie, then finish.

#include "Game/States/GSMainMenu.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "Data/Descriptors/SkateInventoryConfiguration.h"
#include "Data/Settings/GameProfile.h"
#include "Data/Settings/SkaterConfiguration.h"
#include "Data/Settings/SkaterResource.h"
#include "Game/Menus/LoadingMenu.h"
#include "Game/Menus/SpinMenu.h"
#include "Game/Menus/SubSpinMenuFramework.h"
#include "Game/Menus/SwfMenu.h"
#include "Game/Menus/VLRenderFX.h"
#include "IO/Audio/MusicPlayer.h"
#include "IO/Audio/SoundManager.h"
#include "IpodLibrary/cMediaPlayer.h"
#include "IpodLibrary/MediaLibraryAccess.h"
#include "Text/StringMgr.h"
#include "VUV/VUVSendInfo.h"
#include "platform/window/DeviceInfo.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

// The loading's steps.
enum LoadStep
{
    STEP_FLAGS = 0,
    STEP_CALLBACK_FLAGS = 1,
    STEP_SKATER_CONFIGS = 2,
    STEP_MENU_MOVIE = 3,
    STEP_GLYPHS = 4, // to 10
    STEP_MENU_GLYPHS = 11, // to 15
    STEP_SETTINGS = 16,
    STEP_CAROUSELS = 17,
    STEP_IDLE_ANIMATIONS = 18,
    STEP_MUSIC = 19,
    STEP_MOVIE_FRAMES = 20, // and 21
};

// The reload's steps.
enum ReloadStep
{
    RELOAD_LANGUAGE = 0,
    RELOAD_GLYPHS = 1, // to 7
    RELOAD_MENU_GLYPHS = 8, // to 12
    RELOAD_ABOUT = 13,
};

// The step values are fixed for seven slices: 4 + 7 = 11 is STEP_MENU_GLYPHS and 1 + 7 = 8 is
// RELOAD_MENU_GLYPHS. If the count grows, both enums must move with it, because LoadIncremental
// tests this range first and would take steps from the menu slices.
constexpr int kGlyphSlices = Application::kGlyphSetCount;
// Bound to the enums in the same way: 11 + 5 = 16 is STEP_SETTINGS, and 8 + 5 = 13 is
// RELOAD_ABOUT.
constexpr int kMenuGlyphSlices = 5;
// The ceiling LimitEquipment applies whatever limit it is given, as a record has no more slots
// than this per kind.
constexpr unsigned kLoadingSlots = SkaterConfiguration::SLOTS_PER_KIND;
constexpr int kMenuGlyphCacheSize = 1024;
constexpr const char* kGameVersion = "1.4.0";

// Indexed by carousel number, so the rows must keep the order of the CAROUSEL_ constants.
struct CarouselFiles
{
    const char* descriptor;
    const char* library;
};
constexpr CarouselFiles kCarouselFiles[GSMainMenu::CAROUSEL_COUNT] = {
    { "./SkaterCaroussel.array", "SkaterLibrary.gmap" },
    { "./SkateboardCaroussel.array", "SkateboardDeckLibrary.gmap" },
    { "./SkateboardTruckCaroussel.array", "SkateboardTruckLibrary.gmap" },
    { "./SkateboardWheelCaroussel.array", "SkateboardWheelLibrary.gmap" },
};
// The board-part carousels turn faster and take several steps a swipe.
constexpr float kPartSpeedFactor = 1.5f;

// The about text's frame and marks.
constexpr const char* kAboutHead = "<p align=\"right\"><font color=\"#FFFFFF\" size=\"16\" face=\"mplus-1c-regular\">";
constexpr const char* kAboutTail = "</font></p>";
constexpr const char* kYellowHead = "<font color=\"#FFFF00\">";
constexpr const char* kYellowTail = "</font>";
// A line that starts with this byte has a one-character code next and its text from the third
// character on. AboutLine removes both.
constexpr char kMarker = 0x0C;
constexpr char kYellowMarker = '2';

// Both ends are included, so a caller with a count passes count - 1. A count of 0 gives the range
// 0 to -1, which no value meets.
bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

} // namespace

// Loading ---------------------------------------------------------------------

void GSMainMenu::LoadIncremental(int step)
{
    // Tested first and with >=, so a step past the last one also finishes instead of falling
    // through to the switch.
    if (step >= kLastLoadStep) {
        FinishLoading();
        return;
    }
    if (step >= STEP_GLYPHS && step < STEP_GLYPHS + kGlyphSlices) {
        PreloadGlyphsIncremental(static_cast<unsigned>(step - STEP_GLYPHS));
        return;
    }
    if (step >= STEP_MENU_GLYPHS && step < STEP_MENU_GLYPHS + kMenuGlyphSlices) {
        PreloadGlyphsIncrementalMainMenu(static_cast<unsigned>(step - STEP_MENU_GLYPHS));
        return;
    }
    switch (step) {
    case STEP_FLAGS:
        m_startGame = false;
        m_selectAnimPlaying = false;
        // Zero means no carousel is shown. RenderAbout then draws nothing, which matters because a
        // later step deletes and rebuilds the carousels.
        m_current3DMenu = 0;
        break;
    case STEP_CALLBACK_FLAGS:
        // The movie step makes a new movie that has none of the callbacks. A flag left set would
        // make InitPlayerSWFCallback return early, and that carousel would not be drawn.
        std::fill(std::begin(m_displayCallbackSet), std::end(m_displayCallbackSet), false);
        break;
    case STEP_SKATER_CONFIGS:
        LoadSkaterConfigs();
        break;
    case STEP_MENU_MOVIE:
        LoadMenuMovie();
        break;
    case STEP_SETTINGS:
        LoadSettings();
        break;
    case STEP_CAROUSELS:
        // The order matters. The old boards hang under nodes of the old carousels' characters, so
        // they go before MakeCarousels deletes those. MakePreviews comes last because it needs the
        // new characters carousel and the equipment that MakeCarousels has just limited.
        DeletePreviews();
        MakeCarousels();
        MakePreviews();
        break;
    case STEP_IDLE_ANIMATIONS:
        // MakeBoard started only the boards' clips. Starting character and board again together
        // puts the two in step.
        ResetAnim();
        break;
    case STEP_MUSIC:
        StartMusic();
        // Needs the movie and the character records of the earlier steps, since it reads the
        // records and writes to the movie.
        InitPlayerSWF();
        break;
    case STEP_MOVIE_FRAMES:
    case STEP_MOVIE_FRAMES + 1:
        GameMenu::Update();
        break;
    default:
        break;
    }
}

// Serves twice: as the base a saved record is loaded over, and as the source of replacement values
// in LimitEquipment. Each slot is filled with 0xFF before the inventory unlocks the default parts.
// Without an inventory the slots stay that way and an error is logged.
SkaterConfiguration GSMainMenu::DefaultConfig(int character)
{
    SkaterConfiguration config;
    config.m_characterIndex = character;
    for (auto& kind : config.m_slots) {
        for (SkaterConfiguration::ItemSlot& slot : kind)
            slot.m_itemId = 0xFF;
    }
    if (const SkateInventoryConfiguration* inventory = Application::GetInstance().m_inventory)
        config.UnlockDefaultEquipment(character, *inventory);
    else
        Logs::errorf("no inventory: character %d starts without parts", character);
    return config;
}

void GSMainMenu::LoadSkaterConfigs()
{
    // The carousels do not exist yet, so their item counts are unknown and the slot count is the
    // only limit. MakeCarousels repeats the check with the real counts.
    const unsigned slotLimits[SkaterConfiguration::PART_KINDS] = { kLoadingSlots, kLoadingSlots, kLoadingSlots };
    for (int i = 0; i < kCharacters; ++i) {
        // The state owns these records. Deleting the old one lets the full loading run again on
        // the same state without a leak.
        delete m_skaterConfigs[i];
        // The defaults go in before Load, so a character without a resource row still has a
        // complete record.
        m_skaterConfigs[i] = new SkaterConfiguration(DefaultConfig(i));
        if (const SkaterResource* resource = GetSkaterResource(static_cast<unsigned>(i)))
            m_skaterConfigs[i]->Load(resource->m_saveFile);
        LimitEquipment(i, slotLimits);
    }
}

// Brings a record's equipped parts and item counts back into range; the record must exist. With a
// limit of 10 for decks, a stored selection of 12 fails the range 0 to 9 and the default deck is
// equipped. If the default is 10 or more as well, the selection becomes 0. A limit of 0 also ends
// at 0.
void GSMainMenu::LimitEquipment(int character, const unsigned (&itemLimits)[3])
{
    SkaterConfiguration& config = *m_skaterConfigs[character];
    const SkaterConfiguration defaults = DefaultConfig(character);
    for (int kind = 0; kind < SkaterConfiguration::PART_KINDS; ++kind) {
        // The minimum is taken while both values are unsigned. Cast first, a very large limit
        // would turn negative and reject each selection.
        const int32_t limit = static_cast<int32_t>(std::min(itemLimits[kind], kLoadingSlots));
        if (!InRange(config.m_selected[kind], 0, limit - 1)) {
            Logs::errorf("character %d equips part %d of kind %d, of %d; the default is equipped", character,
                         config.m_selected[kind], kind, limit);
            config.m_selected[kind] = InRange(defaults.m_selected[kind], 0, limit - 1) ? defaults.m_selected[kind] : 0;
        }
        // Item counts are held to the slot count, not to the caller's limit: only the selection
        // has to fit the carousel.
        if (!InRange(config.m_itemCounts[kind], 0, static_cast<int32_t>(kLoadingSlots)))
            config.m_itemCounts[kind] = defaults.m_itemCounts[kind];
    }
}

void GSMainMenu::LoadMenuMovie()
{
    Application& app = Application::GetInstance();
    RenderFX::InitializationParameters params;
    params.glyph_cache_width = kMenuGlyphCacheSize;
    params.glyph_cache_height = kMenuGlyphCacheSize;
    params.fonts_in_memory = true;
    delete m_menu;
    m_menu = new SwfMenu(kMovie, this, &params);
    VLRenderFX& movie = *m_menu->m_movie;
    movie.SetMember("isOS30available", 0);
    movie.SetMember("default_language_menu", app.m_showLanguageMenu ? 1 : 0);
    movie.SetMember("splashScreen", app.m_showSplashScreen ? 1 : 0);
    // Both flags are used up once the movie has its copy, so loading the menu again shows neither
    // the language menu nor the splash screen unless something sets them again.
    app.m_showLanguageMenu = false;
    app.m_showSplashScreen = false;
    m_menu->m_cursorCount = 1;
    movie.PreloadGlyphs(movie.root_clip);
}

void GSMainMenu::LoadSettings()
{
    // The menu's own bitmaps, all in one step rather than at first sight.
    swfplayer::player_context* context = m_menu->m_movie->own_context;
    RenderFX::ForceTexturesToVRAM(false, context ? context : RenderFX::GetDefaultContext());
    GameProfile profile;
    const bool loaded = profile.Load(GameProfile::s_gameProfileResource);
    // The stored number indexes LANGUAGE_NAMES, so it is checked first. A value out of range
    // leaves the application's current language and the movie's variable alone.
    if (loaded && InRange(profile.m_language, LANGUAGE_EN, LANGUAGE_NONE - 1)) {
        SetFlashVariable("currentLanguage", LANGUAGE_NAMES[profile.m_language]);
        Application::GetInstance().m_language = profile.m_language;
    }
    UpdateAboutString();
    // The catalogue opens only after this message.
    vuv::VUVSendInfo().VUVSendGameInfo(loaded ? profile.m_language : 0, kGameVersion);
    if (loaded) {
        ApplyProfile(profile);
        return;
    }
    // Without a profile only the volumes and the orientation get start values; toggles and option
    // states stay as they are.
    SetStoredVolumes(nullptr);
    SetFlashVariableInt("currentOrientation", Application::ORIENTATION_AUTO);
}

// Each stored value outside its range is replaced (volumes) or skipped
// (the toggles and options) by itself.
void GSMainMenu::ApplyProfile(const GameProfile& profile)
{
    Application& app = Application::GetInstance();
    SetStoredVolumes(&profile);
    SetFlashVariableInt("currentOrientation", profile.m_orientationStyle);
    SetStoredToggles(profile);
    // Slot k belongs to generic character k, so m_genericCharacters needs at least
    // OPTION_SLOT_COUNT entries.
    for (int k = 0; k < GameProfile::OPTION_SLOT_COUNT; ++k) {
        const int32_t value = profile.m_optionSlots[k].m_value;
        if (GameProfile::IsOptionValue(value))
            app.m_genericCharacters[k].status = value;
    }
}

void GSMainMenu::MakeCarousels()
{
    DeleteCarousels();
    for (int k = 0; k < CAROUSEL_COUNT; ++k) {
        // The state keeps one record per character item.
        const unsigned maxItems = k == CAROUSEL_CHARACTERS ? kCharacters : UINT_MAX;
        auto* carousel =
            new SubSpinMenuFramework(kCarouselFiles[k].descriptor, kCarouselFiles[k].library, nullptr, maxItems);
        // A carousel that fails to load is dropped and the loop goes on, so the rest are still
        // made. The check after the loop decides whether the set can be used.
        if (!carousel->IsValid()) {
            delete carousel; // logged by the carousel
            continue;
        }
        if (k != CAROUSEL_CHARACTERS) {
            carousel->m_spinMenu->m_multiStep = true;
            carousel->m_spinMenu->m_speedFactor = kPartSpeedFactor;
        }
        m_spinMenus[k] = carousel;
    }
    // The limits below read three carousels through their pointers, so this check has to come
    // first.
    if (!HasCarousels())
        return;
    // Listed in the order of the part kinds: 0 decks, 1 trucks, 2 wheels. A selection that passed
    // the looser slot limit in LoadSkaterConfigs can still lie past the end of a carousel, and is
    // replaced here before MakePreviews reads it.
    const unsigned partLimits[SkaterConfiguration::PART_KINDS] = { m_spinMenus[CAROUSEL_DECKS]->m_count,
                                                                   m_spinMenus[CAROUSEL_TRUCKS]->m_count,
                                                                   m_spinMenus[CAROUSEL_WHEELS]->m_count };
    for (int i = 0; i < kCharacters; ++i)
        LimitEquipment(i, partLimits);
}

// With the device's library in use and a master playlist, the library plays.
// Until the master playlist is queued (the application makes the library's
// player with the whole library queued), it is queued here, and the queue
// starts at its first song.
void GSMainMenu::StartMusic()
{
    if (!Application::s_isOS30Available)
        return;
    Application& app = Application::GetInstance();
    // The player belongs to the application and outlives this state, so it is made once and later
    // loads of the menu reuse it.
    if (!app.m_musicLibrary) {
        cMediaPlayer::Initialize();
        app.m_musicLibrary = new cMediaPlayer(MP_PLAYER_APPLICATION, MP_QUERY_SONGS);
        app.m_musicLibrary->SetMainQueryType(MP_QUERY_SONGS);
        app.m_musicLibrary->Prepare();
    }
    if (!app.m_musicLibrary->HasCustomPlaylist())
        CheckMasterPlaylistWithPhoneMusic();
    // The master playlist's player plays the library (and times the next
    // other-audio check) when it has entries.
    if (!Application::s_gameMusicUsed && app.m_musicPlayer)
        app.m_musicPlayer->play(true);
}

void GSMainMenu::FinishLoading()
{
    // UpdateCarouselFeedback lights arrows only once this is set.
    m_spinIdle = true;
    // The movie's arrow calls toggle, and SendArrowHighlights makes them only when these flags
    // differ from the new state. The flags must therefore agree with what the movie shows, or the
    // highlights stay inverted.
    m_scrollLeftOn = false;
    m_scrollRightOn = false;
    Application::GetInstance().SetDefaultAnimationInterval();
    // Must be set before the pending language is started: StartIncrementalTxtLoading would
    // otherwise take the full loading as still running and store the request again.
    m_loaded = true;
    m_loadingScreen.Hide();
    // A negative value means that no language is waiting. The request is cleared before it is
    // started, so it runs once.
    if (m_pendingLanguage >= 0) {
        const int language = m_pendingLanguage;
        m_pendingLanguage = -1;
        StartIncrementalTxtLoading(language);
    }
}

// Language reload ------------------------------------------------------------

void GSMainMenu::StartIncrementalTxtLoading(int language)
{
    if (!InRange(language, LANGUAGE_EN, LANGUAGE_NONE - 1)) {
        Logs::errorf("no language of index %d; the menu's texts stay", language);
        return;
    }
    // The full loading runs to its end first, or the menu would go live
    // without its carousels.
    if (!m_loaded && !m_reloadingTexts) {
        // One request is kept, and a later one overwrites it: asking for 2 and then 3 during the
        // full loading reloads only for 3.
        m_pendingLanguage = language;
        return;
    }
    // A request made during a reload also gets here. It starts again from step 0 with the new
    // language, so steps already done are repeated.
    m_loaded = false;
    m_reloadingTexts = true;
    m_loadStep = 0;
    m_reloadLanguage = language;
    m_loadingScreen.Show(Application::s_videoDriver, LoadingScreen::Tip::None);
    if (SoundManager* sounds = Application::GetInstance().m_soundManager)
        sounds->PauseAllSounds("");
}

// Each branch relies on the ones before it to exclude lower steps. Step 9 is menu glyph slice 1
// and step 15 is text table 2. With three text tables, steps 14 to 16 send tables 1 to 3 and step
// 17 finishes.
void GSMainMenu::LoadTxtIncremental(int step)
{
    Application& app = Application::GetInstance();
    if (step == RELOAD_LANGUAGE) {
        ApplyLanguage(m_reloadLanguage);
        app.SaveLanguage();
        // Cleared before the glyph steps that follow, so no set still counts as preloaded from the
        // previous language.
        std::fill(std::begin(app.m_glyphsPreloaded), std::end(app.m_glyphsPreloaded), false);
    } else if (step < RELOAD_MENU_GLYPHS) {
        PreloadGlyphsIncremental(static_cast<unsigned>(step - RELOAD_GLYPHS));
    } else if (step < RELOAD_ABOUT) {
        PreloadGlyphsIncrementalMainMenu(static_cast<unsigned>(step - RELOAD_MENU_GLYPHS));
    } else if (step == RELOAD_ABOUT) {
        UpdateAboutString();
    } else if (step - RELOAD_ABOUT <= m_menuTextCount) {
        // The movie's function takes no argument and reads the table number from this variable, so
        // the variable is set first. Tables count from 1.
        SetFlashVariableInt("LoadTxtMenuIdx", step - RELOAD_ABOUT);
        CallFlashFunction("LoadTxtByMenuIdx");
    } else {
        FinishTextReload();
    }
}

// Looks for no pending language, because a request during a reload restarts it instead of being
// stored. The arrow flags are left alone too, as the movie is still the same one.
void GSMainMenu::FinishTextReload()
{
    Application::GetInstance().SetDefaultAnimationInterval();
    m_loaded = true;
    m_reloadingTexts = false;
    m_loadingScreen.Hide();
    if (SoundManager* sounds = Application::GetInstance().m_soundManager)
        sounds->ResumeAllSounds(-1);
}

// About text ------------------------------------------------------------------

std::string GSMainMenu::AboutLine(const std::string& text, const std::string& versionLine)
{
    // The whole line is replaced, whatever follows the "V ". An empty line compares as different
    // and goes on to the next test.
    if (text.compare(0, 2, "V ") == 0)
        return versionLine;
    // Marked lines need at least one character of text after the two marks. Anything shorter is
    // returned unchanged, marks included.
    if (text.size() < 3 || text[0] != kMarker)
        return text;
    // The marker, '2' and "Art" give "Art" inside the yellow font tags; with any other code after
    // the marker the result is plain "Art".
    if (text[1] == kYellowMarker)
        return kYellowHead + text.substr(2) + kYellowTail;
    return text.substr(2);
}

void GSMainMenu::UpdateAboutString()
{
    // Asked of the device once and then reused each time the text is rebuilt, as after a language
    // reload.
    if (m_versionText.empty())
        m_versionText = "V " + platform::DeviceInfo::softwareVersion();
    const StringMgr* texts = StringMgr::Get();
    std::string about = kAboutHead;
    for (int entry = 0; entry < kAboutLines; ++entry) {
        // A string's id holds the table in the upper bits and the entry in the lower 16: table 3,
        // entry 5 is 3 * 65536 + 5 = 196613. A missing string becomes an empty line, so the lines
        // below it keep their places.
        const char* line = texts ? texts->GetString(kAboutTable << 16 | entry) : nullptr;
        about += AboutLine(line ? line : "", m_versionText);
        about += '\n';
    }
    about += kAboutTail;
    SetFlashVariable("aboutCredit_txt", about.c_str());
}
