#pragma once
// The in-game HUD: the movie "./Tricks.swf" played over the world, and the
// game's touch controller. Other subsystems reach the live one through the
// static `m_hudMenu`, set by the constructor and cleared by the destructor.
//
// HudMenu.cpp holds the set-up, the frame's order of work, pause and
// resume; HudMenu_Stick.cpp the virtual stick (the d-pad, which may follow
// a new touch in its start zone) and the A, B, start, menu and "anywhere"
// buttons, which it turns into EvStickPressed, EvStickMove,
// EvStickReleased and EvVirtualButton on the event manager;
// HudMenu_Score.cpp the combo, the score, timed tricks, the timer and the
// balance meter; HudMenu_MusicPlayer.cpp the music player with its
// scrolling song title, and the map. What challenges, the tutorial and
// rewards show: HudMenu_Dialog.cpp the NPC dialog with its pages and the
// challenge button; HudMenu_Challenge.cpp the challenge screens, the trick
// list, objectives, alerts and the tutorial panels; HudMenu_Rewards.cpp the
// buy prompt, the trophy banner and the unlocked item, turned in 3D inside
// the movie; HudMenu_Commands.cpp and HudMenu_ChallengeCommands.cpp the
// movie's commands the HUD handles itself.
//
// The clips Init finds are known weakly (a script may remove one); a clip
// the movie lacks is logged once at Init and its uses are skipped. The skater
// and the world are read through ISkater and IWorldManager. Main thread only.

#include "Game/Menus/GameMenu.h"
#include "IO/TouchScreen/Point2D.h"
#include "menufx/RenderFX.h"
#include "swfplayer/as_value.h"
#include "swfplayer/weak_ptr.h"

#include <cstdint>
#include <string>
#include <vector>

class GameMenuController;
class GenericCamera;
class IEvent;
class SimpleAnimatedWorldObject;
class ISkater;
class TutorialChallenge;
class IWorldManager;

namespace engine {
namespace scene {
class ISceneManager;
}
} // namespace engine

namespace swfplayer {
class character;
class rect;
struct render_state;
} // namespace swfplayer

class HudMenu : public GameMenu, public RenderFX::EventListener
{
public:
    // The pause sound of every way into the pause menu; it plays on while
    // every other sound pauses.
    static constexpr const char* kPauseSound = "mem_sfx_menu_pause_wav";
    static void PlayPauseSoundAlone();

    static constexpr int kSongTextSize = 100;
    // The d-pad's centre at home and the range a moved one stays in, movie
    // pixels; new touches left of kStartZoneMaxX and below kStartZoneMinY
    // may take it.
    static constexpr int kDPadHomeX = 95;
    static constexpr int kDPadHomeY = 235;
    static constexpr int kDPadMaxX = 420;
    static constexpr int kDPadMinY = 100;
    static constexpr int kStartZoneMaxX = 240;
    static constexpr int kStartZoneMinY = 50;

    // The controller (the play state) opens the pause menu; null for none.
    explicit HudMenu(GameMenuController* controller = nullptr);
    ~HudMenu() override;
    HudMenu(const HudMenu&) = delete;
    HudMenu& operator=(const HudMenu&) = delete;

    // Loads "./Tricks.swf", finds its clips, puts the d-pad home and hands
    // the movie its language, texts and timer. Once, after construction.
    void Init();
    // Deletes the movie.
    void Deinit();
    // One frame: held buttons, the movie and its touches, the moving d-pad,
    // the stick, the timer, a running timed trick's score, the song title,
    // the stick report, a challenge left and the leave-tutorial prompt, in
    // that order.
    void Update() override;
    // The HUD's own commands (HudMenu_Commands.cpp); any other goes to the
    // shared ones.
    void OnFSCommand(const char* command, const char* args) override;
    // A touch event on one of the movie's clips (HudMenu_Stick.cpp).
    void OnEvent(RenderFX::Event& event) override;

    // The screen turned: the unlocked item's camera rebuilds its view and
    // projection at once.
    void OnOrientationChanged();

    // The music-player controls of the movie: greyed out while another
    // application's music plays, restored after; and the playing or paused
    // state they show.
    virtual void disableMusicPlayer();
    virtual void enableMusicPlayer();
    virtual void SetMusicPlayerStatus(bool playing);
    // Whether the movie exists and is loaded.
    virtual bool HasLoadedMovie() const;

    // The controls and their reset requests, served to the HUD itself
    // through these calls.
    virtual swfplayer::character* GetDPad() const { return Clip(CLIP_DPAD_BUTTON); }
    virtual swfplayer::character* GetAButton() const { return Clip(CLIP_A); }
    virtual swfplayer::character* GetBButton() const { return Clip(CLIP_B); }
    virtual int GetDPadID() const { return m_dpadTouchId; }
    virtual bool IsDPadResetNeeded() const { return m_dpadResetNeeded; }
    virtual void SetResetDPad(bool needed) { m_dpadResetNeeded = needed; }
    virtual bool IsButtonsResetNeeded() const { return m_buttonsResetNeeded; }
    virtual void SetResetButtons(bool needed) { m_buttonsResetNeeded = needed; }
    // Whether a finger holds the stick; tilt steering waits while it does.
    virtual bool isTouchingDPad() const { return m_touchingDPad; }
    // Whether the timer shows; the movie is told at the next frame.
    virtual void setShowTimer(bool show) { m_showTimer = show; }

    // The game stops under the HUD (EvPauseGame) and goes on
    // (EvResumeGame): the skater's node and pause flag, the clock speed
    // restored, a timed trick's start moved past the pause.
    void PauseGame();
    void ResumeGame();
    // PauseGame or a freeze holds the game.
    bool IsGamePaused() const { return m_gamePaused; }
    // The world pauses and resumes: a timed trick's start moves past the
    // pause.
    virtual void PauseTrickTimer();
    virtual void RestartTrickTimer();
    // The collect effect (a collectable picked up, or again in a replay): a
    // click and a short white fade.
    virtual void CollectableFX();

    // Shows or hides the stick, the buttons and the map (hidden while the
    // screen fades for a respawn); hiding also sends the d-pad home and
    // releases every pad key.
    virtual void ShowControls(bool show);
    bool AreControlsShown() const { return m_controlsShown; }
    void HideControls();
    // Whether the touch may take the d-pad: it exists, the controls are not
    // flipped, and it lies in the start zone; x and y get its point.
    bool IsPointInValidDPadStartZone(int touchId, int& x, int& y) const;
    // Moves the d-pad under the touch, which then holds it.
    void SetDPadPosition(int touchId, int x, int y);
    // Places the d-pad under a new touch in its start zone, or sends it home.
    void UpdateMovingDPad();

    // What a starting or ending challenge asks of the HUD: the in-game
    // glyphs loaded (PreloadGlyphsInGame), the timer shown by the movie's
    // "display_timer", the music player closed and the total shown.
    virtual void PreloadInGameGlyphs();
    virtual void DisplayTimer();
    virtual void ResetMusicPlayer();
    virtual void Push_HighScore(int total);

    // Score, combo and timed tricks (HudMenu_Score.cpp). Scores add up in
    // 64 bits and saturate at the int range, so a long combo never
    // overflows; the total is capped at kMaxTotal before the bonus. While
    // the skater is in the tutorial Push_move, UpdateComboScore,
    // Landed_trick and Push_HighScore change nothing.
    static constexpr int kMaxTotal = 9999999;
    void Push_move(int textId, int points, bool timed);
    void UpdateComboScore(int score);
    void Landed_trick(int bonus);
    void Bail();
    // The bonus of a multiplier `factor` on the running combo; the second
    // value is not used.
    void MultBonus(float factor, float second);
    void StopTimedTrick();
    void PauseTimedTrick();
    void ResumeTimedTrick();
    void ResetScore();
    void ShowScore();
    void HideScore();
    // The timer: seconds to show (the frame draws them) and whether it shows.
    void setTimer(int seconds);
    void ShowTimer(bool show);
    virtual void KillTimer();
    // The balance meter: its orientation and side frames, then shown; the
    // bar's frame each frame.
    void InitBalance(bool vertical, int leftFrame, int rightFrame);
    void ShowBalance();
    void HideBalance();
    void UpdateBalance(int frame);

    // The music player and the map (HudMenu_MusicPlayer.cpp). The song
    // title is loaded and its first window shown, or the window at a scroll
    // position (display characters, an ASCII byte counting 1 and any other
    // character 2).
    void SetSongInfo();
    void ShowSongInfo(int position);
    void MapShow();
    void MapHide();

    // The unlocked-trophy banner: the skater's step raises the events that
    // show and hide it and times it by m_trophyBannerTime.
    bool IsUnlockedTrophyShown() const { return m_trophyBannerShown; }

    // The NPC dialog and the challenge button (HudMenu_Dialog.cpp). The
    // dialog shows one page of a text at a time, paged on the real height of
    // "txt_dialog"; ShowChallengeText answers bit 1 when a next page exists
    // and bit 0 when a previous one does. The character is not used.
    void ShowChallengeHud();
    void HideChallengeHud();
    void ResetChallengeText();
    // Portraits by index; anything outside the table is the radio.
    void SetDialogImage(int index);
    int ShowChallengeText(const char* text, int character, bool next, bool previous);
    int ShowChallengeText(int textId, int character, bool next, bool previous);
    // resultTextId -1 shows no previous result.
    void ShowChallengeBtn(int textId, int resultTextId, int value);
    void HideChallengeBtn();

    // The challenge screens, the trick list (rows 1 to 5), objectives,
    // alerts and the tutorial panels (HudMenu_Challenge.cpp). The arrays
    // hold four challenges.
    static constexpr int kChallengeCount = 4;
    static constexpr int kTrickRows = 5;
    static constexpr int kTrickNameSize = 128;
    void ShowChallenge(int titleId, const int* nameIds, const int* levels, const bool* done, const int* kinds);
    void ShowChallengeDesc(int textId, const char* text, int level);
    void ShowChallengeTricks(const char names[kTrickRows][kTrickNameSize], bool flag);
    void RefreshChallengeTricks();
    void RemoveChallenge(int row, const char names[kTrickRows][kTrickNameSize], bool flag, bool rebuild);
    void HideChallengeTricks();
    // Toggles the row between its controls (a, b or "null", c) and its name.
    void ShowInitChallengeControls(int row, const char* a, const char* b, const char* c);
    void UpdateChallengeMove(int row, const char* text);
    void InitChallengeObjective();
    void DeinitChallengeObjective();
    void CreateChallengeObjective(const char* a, const char* b, const char* c);
    void UpdateObjectives(const char* text);
    void ShowObjectives();
    void HideObjectives() { }
    void UpdateAlert(const char* text);
    void ShowAlert();
    void HideAlert();
    void ShowTutorialHud();
    // The movie holds the panels' texts; only the panel number is used.
    void ShowTutorialText(int panel, const char* title, const char* text, int extra, bool, bool);
    void HideTutorialHud();
    void ReduceTutorialHud();
    void ShowSkipTutorial();
    void HideSkipTutorial();

    // The buy prompt, the trophy banner and the unlocked item
    // (HudMenu_Rewards.cpp). Kind -1 is a character (index is its number),
    // 0 a deck, 1 trucks, 2 wheels (index is the selected character's item).
    void BuyNow();
    void ShowUnlockedTrophy(int id);
    void HideUnlockedTrophy();
    void ShowUnlockedItem(int kind, int index);
    void HideUnlockedItem();
    // The item's scene and camera, made by Init.
    void InitScene();
    // Builds the unlocked board part in the item scene; nothing for a
    // character or a part no library entry names (logged).
    void Init3dUnlockedItem();
    // The display callback of "mc_trac": draws the item scene.
    static void Render3dUnlockedItem(swfplayer::render_state& state, void* hud);

    // The live HUD, or null.
    static HudMenu* m_hudMenu;
    // The live HUD while in play with its movie loaded, or null: the one
    // whose music player and song text show the music's state.
    static HudMenu* InPlay();

    // Real ms at which the banner was last requested; 0 none.
    int m_trophyBannerTime = 0;
    // Non-zero holds the banner back.
    uint8_t m_trophyBannerBlocked = 0;
    // The banner is on screen (between the show and the hide events).
    bool m_trophyBannerShown = false;

    // The HUD's own menu is open, which holds the game still.
    bool m_menuShown = false;
    // The title the song display shows (UTF-8, cut on a character); the
    // sound engine clears it when the library stops.
    char m_songText[kSongTextSize] = {};
    // The music player's panel is open.
    bool m_playerOpen = false;

    // A touch holds the stick.
    bool m_touchingDPad = false;
    // The movie's "moving d-pad" option (the d-pad follows a new touch).
    bool m_movingDPadEnabled = true;
    // A challenge is to be left at the next frame.
    bool m_exitChallengeRequested = false;
    // ms of the engine clock: a timed trick's start (0 none) and the last
    // pause. The timer's value in seconds (-1 shows "0:00") and start.
    int m_timedStart = 0;
    int m_trickPausedAt = 0;
    int m_timerValue = -1;
    int m_timerStart = 0;
    int m_totalScore = 0;

protected:
    enum ClipId
    {
        CLIP_HUD,
        CLIP_MENU,
        CLIP_MAP,
        CLIP_MAP_BUTTON,
        CLIP_THUMB,
        CLIP_DPAD_BUTTON,
        CLIP_DPAD,
        CLIP_A,
        CLIP_B,
        CLIP_BAR,
        CLIP_LEFT_SIDE,
        CLIP_RIGHT_SIDE,
        CLIP_START,
        CLIP_LEAVE_TUTORIAL,
        CLIP_COUNT
    };
    static const char* const kClipNames[CLIP_COUNT];

    swfplayer::character* Clip(ClipId id) const { return m_clips[id].get_ptr(); }
    static ISkater* Skater();
    static IWorldManager* World();
    // The engine clock, ms.
    static int Now();
    // The skater's flag; false without a skater.
    static bool SkaterFlag(int flag);
    static void SetSkaterFlag(int flag, bool on);

    // Set-up (HudMenu.cpp).
    void FindClips();
    void MeasureStick();
    void ShowTimerText(int now);

    // The stick and buttons (HudMenu_Stick.cpp).
    bool IsBlocked(const RenderFX::Event& event) const;
    void CancelPresses(RenderFX::Event& event);
    void DispatchEvent(RenderFX::Event& event);
    void ButtonEvent(const RenderFX::Event& event, ClipId clip, int button, bool& held);
    void StickPressOrMove(RenderFX::Event& event);
    void StickRelease(const RenderFX::Event& event);
    void SetStick(int dx, int dy);
    void PlaceKnob(float angle, float magnitude);
    void SendDPadHome();
    void RememberCursors();
    // The d-pad's bounds in the root's space, twips; false without it.
    bool DPadBounds(swfplayer::rect& bounds) const;
    // The first touch among the changed cursors that may take the d-pad.
    void TakeDPadWithNewTouch();
    void FeedHeldStick();
    void PerformResets();
    void ReportStick();
    void SendOwnEvent(swfplayer::character* clip, int type, float x, float y, int cursor);
    void GotoFrame(ClipId clip, int frame);
    static void Raise(const IEvent& event);
    static void RaiseButton(int phase, int button);

    // Calls a root function of the movie with arguments.
    void CallFlashFunction(const char* name, const swfplayer::as_value* args, int count);
    using GameMenu::CallFlashFunction;
    // The text of a table id as the dialog and screens show it.
    static const char* Text(int id);
    // A text of the tables with one value put in, when it holds exactly
    // one conversion of that letter; else the text as it stands (logged).
    static std::string FormatText(const char* format, char conversion, const char* value);

    // The dialog (HudMenu_Dialog.cpp).
    // The end of page `page` as far as it is known; 0 for none.
    size_t PageEnd(int page) const;
    // Fills the current page from `start` word by word until "txt_dialog"
    // overflows or the text ends; answers the page shown.
    std::string FillPage(const char* text, size_t start);
    bool DialogOverflows(swfplayer::character* field, const std::string& page);

    // The trick list (HudMenu_Challenge.cpp).
    static bool IsTrickRow(int row);
    void StoreTrickNames(const char names[kTrickRows][kTrickNameSize]);
    // "create_tricklist" with the non-empty names, and flag when all five are.
    void CreateTrickList(bool flag);
    // Which rows of the tutorial's trick list are done already.
    void RemoveCompletedTutorialRows();
    // The row shows its trick done (and its name, not its controls).
    void MarkRowDone(int row);

    // Rewards (HudMenu_Rewards.cpp).
    void RemoveUnlockedItem();
    void DestroyScene();
    // Whether the board-part library of the kind has entry id; logged when not.
    static bool IsLibraryPart(int kind, int id);

    // Commands (HudMenu_Commands.cpp, HudMenu_ChallengeCommands.cpp).
    static const CommandRow<HudMenu> kCommandRows[];
    void OpenStore(const char* args);
    void ExitGame(const char* args);
    void SetMovingDPad(const char* args);
    void OpenPauseMenu(const char* args);
    void ShowDestination(const char* level);
    void Teleport(const char* levelFile);
    void FreezeMap(const char* args);
    void FreezeGameplay(const char* args);
    // Freezes or thaws play under the HUD; a frozen map also closes the
    // trophy banner.
    void Freeze(bool frozen, bool map);
    void CloseTrophyBanner();
    // A combo on screen that was not landed is drawn again.
    void RedrawUnlandedCombo();
    void RefreshTexts(const char* args);
    void Display3dReward(const char* args);
    void ExitChallengeScreen(const char* args);
    void BackToChallengeList(const char* args);
    void ChallengeSelected(const char* args);
    void StartSelectedChallenge(const char* args);
    void SwitchMoveList(const char* args);
    void SkipTutorial(const char* args);
    void FreezeTutorial(const char* args);
    void RequestExitChallenge(const char* args);
    void ExitTutorial(const char* args);
    // True when the command only closed a reward screen.
    bool CloseRewardScreen();
    void NpcReappears();
    // Text buffering back on and the skater's challenge screen closed.
    void CloseChallengeScreen();
    // The skater's challenge when it is a tutorial lesson; else null.
    static TutorialChallenge* CurrentTutorial();
    // Stops or runs again the skater's node (animation and time).
    static void HoldSkaterNode(bool held);

    // Set-up (HudMenu.cpp, the last steps of a frame).
    void LeaveChallengeIfAsked();
    // Shows the leave-tutorial prompt the skater asks for, and takes it
    // down once the tutorial has ended, where leaving means nothing.
    void PromptLeaveTutorialIfAsked();
    void ShiftTimedTrick(int now);

    // Score (HudMenu_Score.cpp).
    static bool InTutorial();
    // The points a running timed trick has earned by now.
    int64_t TimedPoints(int now) const;
    void TickTimedTrick(int now);
    void ClearCombo();
    void UnlockTrophyOnce(int id);
    // A landed combo banked into the total, the best combo and a score
    // challenge.
    void BankCombo(int score);
    // "apply_bonus" "true": the multiplier bonus joins the combo.
    void ApplyBonus(const char* args);

    // Music player (HudMenu_MusicPlayer.cpp).
    void MusicPlayerCommand(const char* args);
    void StepSong(bool forward);
    void OpenPlaylist();
    void LoadSongTitle();
    void TickSongInfo(int now);

    swfplayer::weak_ptr<swfplayer::character> m_clips[CLIP_COUNT];
    int m_thumbHomeX = 0;
    int m_thumbHomeY = 0;
    bool m_dpadMoved = false;
    // The movie's cursors' touch ids in the previous frame.
    int m_prevCursor[3] = { -1, -1, -1 };
    bool m_dpadResetNeeded = false;
    bool m_buttonsResetNeeded = false;
    // Where the touch that holds the d-pad began.
    Point2D<short> m_dpadStart;
    int m_dpadTouchId = -1;
    bool m_showTimer = false;
    bool m_controlsShown = true;
    bool m_anywhereTouch = false;
    // Twips; at least 1.
    int m_stickRadius = 1;
    float m_stickMagnitude = 0.0f;
    float m_stickAngle = 0.0f;
    bool m_aHeld = false;
    bool m_bHeld = false;
    bool m_startHeld = false;
    bool m_challengeButtonTouched = false;
    bool m_gamePaused = false;
    float m_savedClockSpeed = 1.0f;
    GameMenuController* m_controller = nullptr;

    // The running combo: its points, tricks, and whether "start_combo" went
    // out; a timed trick's points a second, pause (engine ms, 0 running) and
    // whether it counts for the timed-trick trophies; the multiplier bonus.
    int m_comboBase = 0;
    int m_moveCount = 0;
    bool m_comboStarted = false;
    int m_timedRate = 0;
    int m_timedPausedAt = 0;
    bool m_timedSpecial = false;
    int m_bonusScore = 0;
    bool m_comboShown = false;
    bool m_comboLanded = false;

    // The song title: the scroll position shown (-1 none yet), when it was
    // loaded and when the last player command came (engine ms), its length
    // in display characters, and whether the panel closes by itself.
    int m_songScroll = -1;
    int m_songClock = 0;
    int m_playerOpenedAt = 0;
    int m_songLength = 0;
    bool m_playerAutoHide = false;

    // Argument blocks of the trick list, the challenge list, a challenge's
    // page and a trick row's controls.
    swfplayer::as_value m_argsTrickList[kTrickRows + 1];
    swfplayer::as_value m_argsChallenge[1 + 3 * kChallengeCount];
    swfplayer::as_value m_argsDesc[3];
    swfplayer::as_value m_argsControls[4];

    // The dialog: the page on screen (0 first), the end offsets of the pages
    // computed so far (a page starts where the one before ends), and whether
    // the page on screen is the last.
    int m_pageIndex = 0;
    std::vector<size_t> m_pageEnd;
    bool m_lastPage = false;

    std::string m_trickNames[kTrickRows];
    bool m_rowControls[kTrickRows] = {};
    bool m_trickListShown = false;

    // The unlocked item: its scene, camera and object; its kind and library
    // index (-1 none).
    engine::scene::ISceneManager* m_itemScene = nullptr;
    GenericCamera* m_itemCamera = nullptr;
    SimpleAnimatedWorldObject* m_itemObject = nullptr;
    int m_itemKind = -1;
    int m_itemIndex = -1;
    bool m_itemCallbackSet = false;
};
