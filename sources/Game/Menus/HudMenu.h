#pragma once
// The in-game HUD: the movie "./Tricks.swf" played over the world, and the
// game's touch controller. Other subsystems reach the live one through the
// static `m_hudMenu`, set by the constructor and cleared by the destructor.
//
// HudMenu.cpp holds the set-up, the frame's order of work, pause and
// resume; HudMenu_Stick.cpp the virtual stick (the d-pad, which may follow
// a new touch in its start zone) and the A, B, start, menu and "anywhere"
// buttons, which it turns into EvStickPressed, EvStickMove,
// EvStickReleased and EvVirtualButton on the event manager.
//
// The clips Init finds are known weakly (a script may remove one); a clip
// the movie lacks is logged once at Init and its uses are skipped. The skater
// and the world are read through ISkater and IWorldManager. Main thread only.

#include "Game/Menus/GameMenu.h"
#include "IO/TouchScreen/Point2D.h"
#include "menufx/RenderFX.h"
#include "swfplayer/weak_ptr.h"

#include <cstdint>

class IEvent;
class ISkater;
class IWorldManager;

namespace swfplayer {
class character;
class rect;
} // namespace swfplayer

class HudMenu : public GameMenu, public RenderFX::EventListener
{
public:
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

    HudMenu();
    ~HudMenu() override;
    HudMenu(const HudMenu&) = delete;
    HudMenu& operator=(const HudMenu&) = delete;

    // Loads "./Tricks.swf", finds its clips, puts the d-pad home and hands
    // the movie its language, texts and timer. Once, after construction.
    void Init();
    // Deletes the movie.
    void Deinit();
    // One frame: held buttons, the movie and its touches, the moving d-pad,
    // the stick, the timer, the stick report, a challenge left and the
    // leave-tutorial prompt, in that order.
    void Update() override;
    void OnFSCommand(const char* command, const char* args) override { GameMenu::OnFSCommand(command, args); }
    // A touch event on one of the movie's clips (HudMenu_Stick.cpp).
    void OnEvent(RenderFX::Event& event) override;

    // The screen turned: the HUD's camera rebuilds its view and projection.
    // The HUD has no 3D view yet, so there is nothing to rebuild.
    void OnOrientationChanged() { }

    // The music-player controls of the movie: greyed out while another
    // application's music plays, restored after; and the playing or paused
    // state they show, which changes nothing yet.
    virtual void disableMusicPlayer();
    virtual void enableMusicPlayer();
    virtual void SetMusicPlayerStatus(bool) { }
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
    // glyphs loaded (PreloadGlyphsInGame) and the timer shown by the movie's
    // "display_timer"; then the music player reset and the high score
    // shown, which change nothing yet.
    virtual void PreloadInGameGlyphs();
    virtual void DisplayTimer();
    virtual void ResetMusicPlayer() { }
    virtual void Push_HighScore(int) { }

    // The unlocked-trophy banner: the skater's step raises the events that
    // show and hide it and times it by m_trophyBannerTime.
    bool IsUnlockedTrophyShown() const { return m_trophyBannerShown; }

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
    // The title the song display shows (UTF-8); the sound engine clears it
    // when the library stops.
    char m_songText[kSongTextSize] = {};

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
        CLIP_COUNT
    };
    static const char* const kClipNames[CLIP_COUNT];

    swfplayer::character* Clip(ClipId id) const { return m_clips[id].get_ptr(); }
    static ISkater* Skater();
    static IWorldManager* World();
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

    // Set-up (HudMenu.cpp, the last steps of a frame).
    void LeaveChallengeIfAsked();
    void PromptLeaveTutorialIfAsked();
    void ShiftTimedTrick(int now);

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
};
