#pragma once
// The pause menu of a running game: the Flash movie "./in_game_menu.swf",
// opened and closed by the play state through its GameMenuController. It
// holds the options (most of them the commands every menu shares), the
// board shop of the current character with three 3D carousels (decks,
// trucks, wheels) and the character's statistics (InGameMenu_Shop.cpp),
// and the replay view: playback of the recorded run between two marks and
// the upload of the marked part as a video (InGameMenu_Replay.cpp).
//
// Other subsystems reach the live menu through the static `s_inGameMenu`,
// set by the constructor and cleared by the destructor. The carousels exist
// from the first "load3D" until "exitmenu"; a carousel whose files are
// refused stays null and its part shows nothing. Main thread only; commands
// run inside the movie's update.

#include "Data/Settings/SkaterConfiguration.h"
#include "Game/Menus/GameMenu.h"
#include "menufx/RenderFX.h"

#include <array>

class GameMenuController;
class GameProfile;
class ReplayManager;
class SubSpinMenuFramework;
class VLReplayObserver;
struct SkatePerformanceProfileDescriptor;

namespace swfplayer {
struct render_state;
}

class InGameMenu : public GameMenu, public RenderFX::EventListener
{
public:
    static constexpr const char* kMovie = "./in_game_menu.swf";

    enum EReplayState
    {
        REPLAY_NONE = 0, // current clip "_root"
        REPLAY_PLAYBACK = 1, // "_root.mc_youtube"
        REPLAY_LOGIN_FORM = 2, // "_root.mc_youtube_login"
        REPLAY_LOGGING_IN = 3, // the login form's clip stays
        REPLAY_UPLOADING = 4, // "_root.mc_youtube_upload"
    };

    // The board parts, in the order of the carousels.
    enum Part
    {
        PART_DECKS = 0,
        PART_TRUCKS = 1,
        PART_WHEELS = 2,
        PART_COUNT = 3,
    };

    static constexpr int kStatCount = 8;
    static constexpr int kStatCells = 8;
    using StatBar = std::array<int, kStatCells>;
    // A marked part this long or shorter is refused for upload (seconds).
    static constexpr double kShortestUpload = 5.0;

    explicit InGameMenu(GameMenuController* controller = nullptr);
    ~InGameMenu() override;
    InGameMenu(const InGameMenu&) = delete;
    InGameMenu& operator=(const InGameMenu&) = delete;

    // Once while the level loads: the movie, the character's equipment, the
    // shop's lists, the statistics and the settings of "gameprofile.sav".
    void Init();
    // The movie, the carousels and the in-game-menu flag go.
    void Deinit();
    // The character's stored equipment again (the menu opens).
    void ReloadSkaterConfig();
    // The replay view's state, the movie and the shown carousel.
    void Update() override;
    void OnFSCommand(const char* command, const char* args) override;
    void OnEvent(RenderFX::Event&) override { }

    // Loads the glyphs the intro's texts need before they show
    // (PreloadGlyphsIntro).
    virtual void PreloadIntroGlyphs() { PreloadGlyphsIntro(); }

    // Replay view (InGameMenu_Replay.cpp).
    void SwitchReplayState(EReplayState next);
    // Playback stops where it is, the buttons reset on the next update.
    void PauseReplay(bool stopSounds);
    // "youtube_err" for an error of the upload observer; errors it does not
    // know answer 2, as a network failure does.
    static int LoginErrorCode(int error);

    // Board shop (InGameMenu_Shop.cpp).
    void InitSpinMenus();
    void InitSkateboardSWF();
    void RefreshSkaterStatsSWF();
    // Display callback of the three carousel placeholders: the shown
    // carousel, or nothing.
    static void RenderAbout(swfplayer::render_state& state, void* menu);
    // One statistic bar: `base` cells of 1, then the board's gain as cells
    // of 3 (or its loss as cells of 2), then 0; cells past the eighth are
    // dropped and negative runs hold none.
    static StatBar StatCells(int64_t base, int64_t total);

    EReplayState GetReplayState() const { return m_replayState; }
    SubSpinMenuFramework* GetCarousel(int part) const { return m_spinMenus[part]; }
    bool IsBoardChanged() const { return m_boardChanged; }

    // The live menu, or null.
    static InGameMenu* s_inGameMenu;

    // The character's equipment as the shop shows and changes it.
    SkaterConfiguration m_configuration;

private:
    static const CommandRow<InGameMenu> kCommands[];

    // Commands (InGameMenu.cpp).
    void EnterMain(const char* args);
    void ExitMain(const char* args);
    void ExitMenu(const char* args);
    void ExitGame(const char* args);
    void SetLanguageInGame(const char* args);
    void Alert(const char* args);
    void SetReplayBegin(const char* args);
    void SetReplayEnd(const char* args);
    // The profile's settings into the movie and the application; null when
    // none was stored.
    void MirrorSettings(const GameProfile* profile);

    // Shop (InGameMenu_Shop.cpp).
    void Load3D(const char* args);
    void UpdateStats(const char* args);
    void Toggle3DScrolling(const char* args);
    void ShowPart(int part);
    void HideOwnedLockMarkers(int part);
    // Shows item `item` of the part: "array_index", "isLocked" and the
    // part's load call; an unlocked item becomes the selection.
    void ShowItem(int part, unsigned item);
    bool IsLocked(int part, unsigned item) const;
    // The selection saved, into the skater's gear, and the skater rebuilt.
    void ApplyBoard();
    void UpdateCarousel();
    void DeleteCarousels();
    // The shown carousel when it exists, else null.
    SubSpinMenuFramework* ShownCarousel() const;
    static int32_t Figure(const SkatePerformanceProfileDescriptor* entry, int k);

    // Replay view (InGameMenu_Replay.cpp).
    void Replay(const char* args);
    void Rewind();
    void Reverse();
    void Play();
    void Pause();
    void Forward();
    void Upload();
    void CancelUpload();
    void Login();
    void EnterReplay();
    void CloseReplayView();
    void UpdateLogin();
    void UpdateUpload();
    void UpdatePlayback();
    // The playing replay's length (s); 0 when none plays.
    double Duration() const;
    // Where playback is, percent of the replay; 0 for an empty replay.
    float Position() const;
    void GoTo(float percent);
    void SetCurrentClip(const char* path);
    // Calls the current clip's function with no argument or one.
    void CallClip(const char* function);
    void CallClip(const char* function, const swfplayer::as_value& argument);
    void LeaveReplayState(EReplayState next);
    void EnterReplayState(EReplayState next);

    EReplayState m_replayState = REPLAY_NONE;
    bool m_carouselUnlocked = false;
    bool m_hudControlsShown = true;
    bool m_spinMenusCreated = false;
    float m_replayBegin = 0.0f;
    float m_replayEnd = 100.0f;
    float m_replayPos = 0.0f;
    int m_current3DMenu = PART_DECKS;
    bool m_resetButtons = false;
    GameMenuController* m_controller;
    SubSpinMenuFramework* m_spinMenus[PART_COUNT] = {};
    bool m_displayCallbackSet = false;
    bool m_boardChanged = false;
    bool m_configLoaded = false;
    int m_skaterIndex = 0;
};
