#pragma once
// The play state: a started game. It loads the level one step per update
// behind the loading screen (GS3DStuff_Loading.cpp), then owns the HUD and
// the pause menu, drives and draws the world each frame (GS3DStuff.cpp,
// GS3DStuff_Draw.cpp), turns the game's events into HUD calls
// (GS3DStuff_Events.cpp), pauses and resumes play around the pause menu,
// reloads every text of the running game when the language changes
// (GS3DStuff_TextReload.cpp), answers the developer keys
// (GS3DStuff_DeveloperKeys.cpp) and finally leaves for the main menu.
//
// One play state exists at a time (m_GS3DStuff). The world is the
// application's (its factory's), reached on the first loading step; the
// state holds a few sounds of the registry for the whole of play and
// releases each once when it is left. Main thread only.

#include "EventManager/IEventReceiver.h"
#include "Game/Menus/GameMenuController.h"
#include "Game/Menus/LoadingScreen.h"
#include "StateMachine/StateBase.h"

#include <string>

class HudMenu;
class InGameMenu;
class ISkater;
class IWorldManager;

class GS3DStuff : public StateBase, public IEventReceiver, public GameMenuController
{
public:
    static constexpr const char* kWorldList = "./skateworld.array";
    // The menus come at the world's step count + 1 to + 6; then the skip
    // tutorial check, the preloads and the finish.
    static constexpr int kSkipTutorialStep = 7;
    static constexpr int kFirstPreloadStep = 8;
    static constexpr int kPreloadSteps = 7;
    static constexpr int kFinishStep = kFirstPreloadStep + kPreloadSteps;
    // The loading screen's progress divides the step by this (a large level
    // passes 100); a text reload's by its own step count.
    static constexpr int kLoadingProgressSteps = 47;
    static constexpr int kTextReloadSteps = 32;
    // The sounds the HUD, the pause menu and the cheats play, held loaded
    // while the state lives, one a loading step (registry names).
    static const char* const kPreloadedSounds[kPreloadSteps];

    GS3DStuff();
    ~GS3DStuff() override;
    GS3DStuff(const GS3DStuff&) = delete;
    GS3DStuff& operator=(const GS3DStuff&) = delete;

    // StateBase.
    void ctor(const StateMachine* sm) override;
    void dtor(const StateMachine* sm) override;
    void update(StateMachine* sm) override;
    void draw(const StateMachine* sm) override;
    void Draw2D(const StateMachine* sm) override;
    static constexpr const char* kName = "GS3DStuff";
    const char* GetName() const override { return kName; }
    // The level is loaded and no text reload runs.
    bool IsReady() const override { return m_loaded; }
    // The loading screen's movie while loading, the pause menu while it is
    // open, else the HUD.
    GameMenu* GetShownMenu() const override;

    // The game's events (GS3DStuff_Events.cpp).
    void onEvent(const IEvent* event, const EventManager* bus) override;

    // GameMenuController: opening pauses the HUD, the skater, the replay and
    // the challenge and hides the HUD; asking for the state the menu is in
    // changes nothing. The main menu comes at the next update.
    void ShowMenu(bool show) override;
    void ShowMainMenu() override;

    // Loading (GS3DStuff_Loading.cpp): one step of the level's loading.
    void LoadIncremental(int step);
    // The texts of the running game in another language
    // (GS3DStuff_TextReload.cpp): the reload's start, and one of its steps.
    // A language outside 0 to 5 is logged and refused; one chosen while the
    // level loads is reloaded once the level is loaded.
    void StartIncrementalTxtLoading(int language);
    void LoadTxtIncremental(int step);

    HudMenu* GetHud() const { return m_hud; }
    InGameMenu* GetInGameMenu() const { return m_inGameMenu; }
    bool IsMenuShown() const { return m_menuShown; }
    bool IsHudHidden() const { return m_hudHidden; }
    bool IsReloadingTexts() const { return m_textReload; }
    int GetWorldStepCount() const { return m_worldSteps; }
    // What the loading screen shows before the next step, in percent.
    int Progress() const;

    // The play state in existence, or null.
    static GS3DStuff* m_GS3DStuff;

private:
    // The frame's cases (GS3DStuff.cpp).
    void AdvanceLoading();
    void LeaveForMainMenu(StateMachine* sm);
    void UpdateUnderMenu();
    void UpdatePlay();
    // The pause request of an application sent to the background opens the
    // menu, unless the HUD's pause, a challenge dialog or screen or the buy
    // prompt holds the game; then it is dropped.
    bool MayOpenMenuOnRequest() const;
    void OpenMenu();
    void CloseMenu();
    // The pause menu's replay view plays: the world goes on behind it.
    bool IsReplayViewActive() const;
    ISkater* Skater() const;

    // Loading (GS3DStuff_Loading.cpp).
    void LoadMenus(int menuStep);
    // Career mode offers to skip the tutorial when another character has
    // done it and the selected one has not.
    void CheckSkipTutorial();
    void Preload(int index);
    void ReleasePreloads();
    void FinishLoading();
    // The player's own songs, when chosen, play from the ride's start.
    static void StartChosenMusic();
    void FinishTextReload();
    // The HUD, the pause menu and the loading screen go.
    void DeleteMenus();

    // Events (GS3DStuff_Events.cpp).
    using EventHandler = void (*)(GS3DStuff& state, HudMenu& hud, const IEvent& event);
    struct EventRow
    {
        int id;
        EventHandler handler;
    };
    static const EventRow kEventRows[];
    static const int kAttachedIds[];
    void AttachEvents(bool attach);
    void ShowDialog(HudMenu& hud, const IEvent& event);
    // The kept dialog page again, forward or back.
    void ShowDialogPage(HudMenu& hud, bool next, bool previous);
    void SetBalanceShown(bool shown) { m_balanceShown = shown; }
    void SetGamePaused(bool paused);

    // Developer keys (GS3DStuff_DeveloperKeys.cpp).
    void OnKey(int keyCode, bool pressed, bool wasPressed);
    void TogglePauseWithSounds();
    void SetCameraAnim(const char* name);

    IWorldManager* m_world = nullptr;
    InGameMenu* m_inGameMenu = nullptr;
    HudMenu* m_hud = nullptr;
    bool m_hasNextPage = false;
    bool m_hasPreviousPage = false;
    // The NPC dialog in progress: a text of its own (copied: the raiser's
    // may be gone by the next page), else a text id.
    bool m_dialogHasText = false;
    std::string m_dialogText;
    int m_dialogTextId = -1;
    bool m_menuShown = false;
    // Set by ShowMainMenu (the menus' quit commands); read by update on the
    // next step.
    bool m_mainMenuRequested = false;
    bool m_balanceShown = false;
    bool m_hudHidden = false;
    bool m_loaded = false;
    bool m_textReload = false;
    int m_language = 0;
    // A language chosen during the level's loading; -1 none.
    int m_pendingLanguage = -1;
    int m_worldSteps = 0;
    int m_step = 0;
    LoadingScreen m_loadingScreen;
    // Registry ids of the sounds held, -1 where none is.
    int m_preloaded[kPreloadSteps];
    bool m_attached = false;
};
