#pragma once
// The in-game HUD, a Flash menu. Other subsystems reach the live one
// through the static `m_hudMenu`, set by the constructor and cleared by the
// destructor. Holds what the application, the sound engine and the career
// ask of the HUD so far; its movie, pad and screens are completed here as
// the menus are built.

#include "Game/Menus/GameMenu.h"

#include <cstdint>

class HudMenu : public GameMenu
{
public:
    static constexpr int kSongTextSize = 100;

    HudMenu();
    ~HudMenu() override;
    HudMenu(const HudMenu&) = delete;
    HudMenu& operator=(const HudMenu&) = delete;

    // The screen turned: the HUD's camera rebuilds its view and projection.
    // The HUD has no 3D view yet, so there is nothing to rebuild.
    void OnOrientationChanged() { }

    // The music-player controls of the HUD's movie: greyed out while another
    // application's music plays, restored after; and the playing or paused
    // state they show. The HUD has no movie yet, so they change nothing.
    virtual void disableMusicPlayer() { }
    virtual void enableMusicPlayer() { }
    virtual void SetMusicPlayerStatus(bool) { }
    // Whether the HUD's movie exists and is loaded: none is yet.
    virtual bool HasLoadedMovie() const { return false; }
    // Whether a finger holds the virtual pad (the stick); tilt steering
    // waits while it does.
    bool isTouchingDPad() const { return m_touchingDPad; }
    // The collect effect (a collectable picked up, or picked up again in a
    // replay). The HUD has no movie yet, so it shows nothing.
    virtual void CollectableFX() { }
    // Shows or hides the virtual stick and buttons (hidden while the screen
    // fades for a respawn). The HUD has no pad yet, so nothing changes.
    virtual void ShowControls(bool) { }
    // The trick timer stops while the application is paused and runs on
    // after. The HUD has no trick timer yet, so nothing changes.
    virtual void PauseTrickTimer() { }
    virtual void RestartTrickTimer() { }

    // What a starting or ending challenge asks of the HUD: the in-game
    // glyphs loaded (PreloadGlyphsInGame) and the timer shown by the movie's
    // "display_timer"; then the music player reset, the timer allowed
    // again, and the high score shown, which change nothing while the HUD
    // has no movie.
    virtual void PreloadInGameGlyphs();
    virtual void DisplayTimer();
    virtual void ResetMusicPlayer() { }
    virtual void setShowTimer(bool) { }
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
    bool m_touchingDPad = false;
};
