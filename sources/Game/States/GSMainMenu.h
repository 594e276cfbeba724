#pragma once
// The main-menu state, between the splash and a game: it shows the Flash
// main menu "./char_select.swf", loads itself one step a frame behind the
// loading screen (GSMainMenu_Loading.cpp), answers the movie's commands
// (GSMainMenu_Commands.cpp, every other command goes to the menu base),
// reloads the menu texts when the player picks another language, and leaves
// to a game ("startGame"), to the promotion catalogue ("VUV", which tears
// the menu down; the state rebuilds itself once the catalogue has closed)
// or to the social overlay.
//
// The four carousels exist from loading step 17 on; a carousel command that
// arrives before is logged once and ignored. The character carousel holds
// at most kCharacters items (the state keeps one record for each). Each
// character item carries a preview board wearing the character's equipped
// parts (GSMainMenu_Preview.cpp); the movie draws the carousel it shows
// into its placeholder clip, gets its lists from InitPlayerSWF
// (GSMainMenu_PlayerData.cpp) and hears each frame how the shown carousel
// turns (GSMainMenu_Feedback.cpp).
//
// Main thread only; commands arrive synchronously while the movie advances.

#include "Game/Menus/GameMenu.h"
#include "Game/Menus/LoadingScreen.h"
#include "EventManager/IEventReceiver.h"
#include "StateMachine/StateBase.h"
#include "menufx/RenderFX.h"

#include <set>
#include <string>

class GameProfile;
class SimpleAnimatedWorldObject;
class SkatePerformanceProfileDescriptorArray;
class SkaterConfiguration;
class SubSpinMenuFramework;

namespace engine {
namespace scene {
class ISceneNode;
}
namespace video {
class ITexture;
}
} // namespace engine
namespace swfplayer {
struct render_state;
}

class GSMainMenu : public StateBase, public GameMenu, public RenderFX::EventListener, public IEventReceiver
{
public:
    static constexpr const char* kMovie = "./char_select.swf";
    static constexpr const char* kSlideSound = "mem_sfx_character_select_slide.wav";
    static constexpr int kCharacters = 8;
    // Carousels, in m_spinMenus order; m_current3DMenu is the index + 1.
    enum Carousel
    {
        CAROUSEL_CHARACTERS = 0,
        CAROUSEL_DECKS = 1,
        CAROUSEL_TRUCKS = 2,
        CAROUSEL_WHEELS = 3,
        CAROUSEL_COUNT = 4,
    };
    // The loading's steps: the last one finishes, and its progress is
    // kLastLoadStep * 100 / kProgressSteps (above 100).
    static constexpr int kLastLoadStep = 22;
    static constexpr int kProgressSteps = 19;
    // The reload's steps before the movie's text tables.
    static constexpr int kReloadStepsBeforeTables = 14;
    static constexpr int kDefaultMenuTextCount = 21;
    static constexpr int kAboutTable = 1;
    static constexpr int kAboutLines = 208;
    // Board-part kinds, in the order of the part carousels.
    static constexpr int kPartKinds = 3;
    // The progress flags a character needs for 100 % completion.
    static constexpr int kCompletionFlags = 36;

    GSMainMenu();
    ~GSMainMenu() override;

    // StateBase.
    void ctor(const StateMachine* sm) override;
    void dtor(const StateMachine* sm) override;
    void update(StateMachine* sm) override;
    void draw(const StateMachine* sm) override;
    static constexpr const char* kName = "GSMainMenu";
    const char* GetName() const override { return kName; }
    // Loaded, and not reloading its texts.
    bool IsReady() const override { return m_loaded && !m_reloadingTexts; }
    // The menu itself once loaded, else the loading screen (as drawn).
    GameMenu* GetShownMenu() const override;

    // The state answers its movie through commands only.
    void OnEvent(RenderFX::Event&) override { }
    void OnFSCommand(const char* command, const char* args) override;
    // Event 70: the menu's language changed.
    void onEvent(const IEvent* event, const EventManager* bus) override;

    // Loading (GSMainMenu_Loading.cpp): one step of the full loading, the
    // start of the language reload and one of its steps, and the about text.
    void LoadIncremental(int step);
    void StartIncrementalTxtLoading(int language);
    void LoadTxtIncremental(int step);
    void UpdateAboutString();
    // One line of the about text: a line starting "V " becomes the version
    // line; one of three or more characters starting with the control
    // character 0x0C loses its first two, a yellow heading when the second
    // is '2'; any other stays as it is.
    static std::string AboutLine(const std::string& text, const std::string& versionLine);

    // Name k (from 0) of a voice list separated by ";"; empty past its end.
    static std::string VoiceName(const char* list, int k);

    // Character previews and boards (GSMainMenu_Preview.cpp).
    // Restarts the idle animations of the characters and their boards.
    void ResetAnim();
    // Registers, once a movie, the display callback of carousel k (0
    // characters to 3 wheels) on its placeholder clip.
    void InitPlayerSWFCallback(int k);
    // The placeholders' display callback: draws the shown carousel.
    static void RenderAbout(swfplayer::render_state& state, void* menu);
    // Board i wears the character's equipped parts.
    void ChangeSkateboard(int i);
    // In the tree, board i's part textures become the defaults again.
    void FreeTexture(engine::scene::ISceneNode* node, int i);
    // Board i's parts become the library items deck, truck and wheel: in the
    // tree the default textures are replaced by theirs. An item outside its
    // library, or naming no texture, keeps the default.
    void ReplaceTexture(engine::scene::ISceneNode* node, int i, int deck, int truck, int wheel);

    // The movie's lists (GSMainMenu_PlayerData.cpp).
    // Every list of the movie: names, profiles, shop and inventories.
    void InitPlayerSWF();
    // Character i's profile row again, and the movie reloads the character.
    void ResetPlayerSWF(int i);
    // Percent of the kCompletionFlags progress flags set, clamped to 100.
    static int Completion(const SkaterConfiguration& config);

    // Opens the promotion catalogue unless one is open. Should the view fail
    // to make one, that is logged and the menu rebuilds itself at once.
    void StartVUV();

    // What the loading screen shows before the next step: the share of the
    // steps done, in percent (above 100 in the loading's last steps).
    int Progress() const;
    bool IsLoaded() const { return m_loaded; }
    bool IsReloadingTexts() const { return m_reloadingTexts; }
    int GetLoadStep() const { return m_loadStep; }
    int GetMenuTextCount() const { return m_menuTextCount; }
    int GetCurrent3DMenu() const { return m_current3DMenu; }
    SubSpinMenuFramework* GetCarousel(int index) const { return m_spinMenus[index]; }
    SkaterConfiguration* GetSkaterConfig(int character) const { return m_skaterConfigs[character]; }
    SimpleAnimatedWorldObject* GetBoard(int character) const { return m_boards[character]; }
    // The item the carousel rests on (position mod count).
    unsigned CurrentItem(int carousel) const;

private:
    // Commands (GSMainMenu_Commands.cpp).
    static const CommandRow<GSMainMenu> kCommands[];
    // Runs a command on the carousels once they are made; before, such a
    // command is logged once and ignored.
    template <void (GSMainMenu::*Handler)(const char* args)>
    void OnCarousels(const char* args);

    void BuyNow(const char* args);
    void ResetProfile(const char* args);
    void Load3D(const char* args);
    void LoadPart(int carousel);
    void Rotate(const char* args);
    void PlayCharAnim(const char* args);
    void StartGame(const char* args);
    void Stance(const char* args);
    void Twitter(const char* args);
    void Toggle3DScrolling(const char* args);
    void PreloadMovieGlyphs(const char* args);
    void RequestVUV(const char* args);
    void LaunchOrvix(const char* args);
    void SetLanguageCommand(const char* args);
    void PlayCharVoice(const char* args);
    void LoadTxtMenuValue(const char* args);
    bool HasCarousels() const;
    // "array_index" the part carousel's current item, that item equipped
    // unless locked, "isLocked" and the movie's load function.
    void SendPartItem(int carousel);
    // The current character's record.
    SkaterConfiguration& CurrentConfig() const;
    // Writes the character's record to its save file.
    void SaveConfig(int character) const;

    // Loading (GSMainMenu_Loading.cpp). AdvanceLoading runs the next step
    // of the loading or of the reload behind the loading screen.
    void AdvanceLoading();
    // A character's record as a first start makes it: the default parts
    // owned and equipped.
    static SkaterConfiguration DefaultConfig(int character);
    // The stored records, or the defaults.
    void LoadSkaterConfigs();
    // Equipment a stored record names outside the carousel or the record's
    // slots, and counts beyond them, fall back to the defaults.
    void LimitEquipment(int character, const unsigned (&itemLimits)[3]);
    void LoadMenuMovie();
    void LoadSettings();
    void ApplyProfile(const GameProfile& profile);
    void MakeCarousels();
    void StartMusic();
    void FinishLoading();
    void FinishTextReload();

    // Character previews and boards (GSMainMenu_Preview.cpp).
    // The black texture, the part textures and a board under each character.
    void MakePreviews();
    void CollectPartTextures();
    void MakeBoard(int i);
    // The library item of the character's equipped part of a kind.
    int EquippedMapId(int character, int kind) const;
    // Character i and its board play their idle or their selection clip.
    void PlayCharacterClip(int i, bool select);
    // The part carousels show character i's inventory ids.
    void RefreshPartItemIds(int i);
    // The boards' default textures back, the part textures out of the
    // driver, the boards and the black texture gone.
    void DeletePreviews();
    void RemovePartTextures();

    // The movie's lists (GSMainMenu_PlayerData.cpp).
    void SendCharacterNames(const SkatePerformanceProfileDescriptorArray& profiles);
    void SendCharacterProfile(const SkatePerformanceProfileDescriptorArray& profiles, int i);
    void SendShop(const char* profiles, const char* fillFunction);
    void SendInventories();

    // The shown carousel's frame and what the movie hears of it
    // (GSMainMenu_Feedback.cpp).
    void UpdateCarouselFeedback();
    void SendIdleChanges(bool idle);
    void SendArrowHighlights(int state);
    void SendNewItem(int carousel);

    // Teardown.
    void RemoveCharacterTextures();
    void DeleteSkaterConfigs();
    void DeleteCarousels();
    void ResetGlState();

    SubSpinMenuFramework* m_spinMenus[CAROUSEL_COUNT] = {};
    bool m_displayCallbackSet[CAROUSEL_COUNT] = {};
    SimpleAnimatedWorldObject* m_boards[kCharacters] = {};
    SkaterConfiguration* m_skaterConfigs[kCharacters] = {};
    // Not owned: the driver's.
    engine::video::ITexture* m_boardTextures[kCharacters][kPartKinds] = {};
    engine::video::ITexture* m_blackTexture = nullptr;
    // Every part texture the inventory's libraries name.
    std::set<std::string> m_partTextures;
    // Set by the "startGame" command; read by update on the next step,
    // which switches to the play state.
    bool m_startGame = false;
    bool m_selectAnimPlaying = false;
    bool m_startVUV = false;
    int m_current3DMenu = 0;
    bool m_loaded = false;
    bool m_reloadingTexts = false;
    int m_reloadLanguage = 0;
    int m_loadStep = 0;
    // Shown while the menu loads or reloads its texts.
    LoadingScreen m_loadingScreen;
    // "V <version>", made on the about text's first need.
    std::string m_versionText;
    int m_menuTextCount = kDefaultMenuTextCount;
    // Arrow feedback is on for the shown carousel (a "rotate" command turns
    // it off), and what the movie's arrows and carousel menu show.
    bool m_spinIdle = false;
    bool m_scrollLeftOn = false;
    bool m_scrollRightOn = false;
    bool m_carouselUnlocked = false;
    // A language chosen during the full loading, reloaded once it is done;
    // -1 none.
    int m_pendingLanguage = -1;
    bool m_toldNoCarousels = false;
    bool m_toldNoVUV = false;
};
