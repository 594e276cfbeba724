// HudMenu: the music player of the movie (open, play, pause, previous,
// next, the playlist in the in-game menu) with its scrolling song title,
// and the map's show and hide calls. The music itself plays through the
// game's MusicPlayer and the phone's library player.
//
// The title is at most kSongTextSize - 1 bytes, cut on a whole character.
// A title of kSongWindow display characters or fewer shows whole; a longer
// one scrolls a character a second through a window of at most
// kSongWindow bytes, followed by kSongGap blank seconds. Once the end of
// the title is in view the panel closes kAutoHideSeconds after the last
// player command.
#include "Game/Menus/HudMenu.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "Game/Menus/GameMenuController.h"
#include "Game/Menus/InGameMenu.h"
#include "Game/Replay/ReplayManager.h"
#include "IO/Audio/MusicPlayer.h"
#include "IO/Audio/SoundManager.h"
#include "IpodLibrary/MediaText.h"
#include "IpodLibrary/cMediaPlayer.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr int kSongWindow = 20;
constexpr int kSongGap = 10;
// The window's end is near: the title has at most this many characters left.
constexpr int kSongEndInView = 9;
constexpr unsigned kAutoHideSeconds = 10;

// Display characters: an ASCII byte counts 1, any other character 2.
int CharacterWidth(unsigned char lead)
{
    return lead < 0x80 ? 1 : 2;
}

// The byte where the title's display position `position` begins, never past
// its end nor inside a character.
size_t ByteAt(std::string_view text, int position)
{
    size_t at = 0;
    for (int count = 0; count < position && at < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        count += CharacterWidth(lead);
        at = std::min(at + media::SequenceLength(lead), text.size());
    }
    return at;
}

int DisplayLength(std::string_view text)
{
    int length = 0;
    for (size_t at = 0; at < text.size(); at += media::SequenceLength(static_cast<unsigned char>(text[at])))
        length += CharacterWidth(static_cast<unsigned char>(text[at]));
    return length;
}

unsigned SecondsSince(int from, int to)
{
    return (static_cast<unsigned>(to) - static_cast<unsigned>(from)) / 1000;
}

} // namespace

void HudMenu::MusicPlayerCommand(const char* args)
{
    m_playerOpenedAt = Now();
    if (SameWord(args, "openPlayer")) {
        SetSongInfo();
        m_playerOpen = true;
    } else if (SameWord(args, "play")) {
        m_musicPlayer->play(true);
    } else if (SameWord(args, "pause")) {
        m_musicPlayer->pause(true);
    } else if (SameWord(args, "rewind") || SameWord(args, "forward")) {
        StepSong(SameWord(args, "forward"));
    } else if (SameWord(args, "playlist")) {
        OpenPlaylist();
    } else {
        Logs::errorf("HUD: unknown music player command \"%s\"", args);
    }
}

// A step plays at once, paused or not.
void HudMenu::StepSong(bool forward)
{
    if (forward)
        m_musicPlayer->playNext();
    else
        m_musicPlayer->playPrevious();
    SetMusicPlayerStatus(true);
    SetSongInfo();
}

void HudMenu::OpenPlaylist()
{
    PlayPauseSoundAlone();
    Application& app = Application::GetInstance();
    if (app.m_replayManager)
        app.m_replayManager->Pause();
    if (m_controller)
        m_controller->ShowMenu(true);
    app.ShowStatusBar(false);
    InGameMenu* menu = InGameMenu::s_inGameMenu;
    if (!menu) {
        Logs::errorf("HUD: no in-game menu to open the playlist in");
        return;
    }
    menu->CallFlashFunction("OpenPlaylist2");
    menu->SetFlashVariableInt("openFromInGamePlayer", 1);
}

void HudMenu::SetSongInfo()
{
    m_songScroll = -1;
    LoadSongTitle();
    m_songClock = Now();
    m_playerAutoHide = false;
    m_songLength = DisplayLength(m_songText);
    ShowSongInfo(0);
}

// The game's soundtrack names its track; the library player the song it
// plays, while the master playlist holds any.
void HudMenu::LoadSongTitle()
{
    const size_t maxBytes = kSongTextSize - 1;
    m_songText[0] = '\0';
    if (Application::s_gameMusicUsed) {
        media::CopyCut(m_songText, m_musicPlayer->getMusicTrackName(), maxBytes);
        return;
    }
    cMediaPlayer* library = Application::GetInstance().m_musicLibrary;
    if (!Application::s_isOS30Available || !library || m_musicPlayer->GetNbOfTrack() == 0)
        return;
    char name[media::kMaxTextBytes + 1] = {};
    library->GetCurrentPlayingName(name);
    media::CopyCut(m_songText, name, maxBytes);
}

void HudMenu::ShowSongInfo(int position)
{
    if (position == m_songScroll)
        return;
    m_songScroll = position;
    if (m_songLength <= kSongWindow) {
        SetFlashVariable("songInfo", m_songText);
        m_playerAutoHide = true;
        CallFlashFunction("pushMusic");
        return;
    }
    char padded[kSongTextSize + kSongGap];
    const size_t length = std::strlen(m_songText);
    std::memcpy(padded, m_songText, length);
    std::memset(padded + length, ' ', kSongGap);
    const std::string_view text(padded, length + kSongGap);
    const size_t start = ByteAt(text, position);
    char window[kSongWindow + 1];
    media::CopyCut(window, text.substr(start), kSongWindow);
    SetFlashVariable("songInfo", window);
    if (m_songLength - position <= kSongEndInView)
        m_playerAutoHide = true;
    CallFlashFunction("pushMusic");
}

// The frame scrolls the title, or closes the panel once it may.
void HudMenu::TickSongInfo(int now)
{
    if (!m_playerOpen)
        return;
    if (m_playerAutoHide && SecondsSince(m_playerOpenedAt, now) > kAutoHideSeconds) {
        CallFlashFunction("hideSPlayer");
        m_playerOpen = false;
        return;
    }
    ShowSongInfo(static_cast<int>(SecondsSince(m_songClock, now) % unsigned(m_songLength + kSongGap)));
}

void HudMenu::ResetMusicPlayer()
{
    if (m_playerOpen)
        CallFlashFunction("hideSPlayer");
    m_playerOpen = false;
}

void HudMenu::SetMusicPlayerStatus(bool playing)
{
    SetFlashVariable("musicPlayerStatus", playing ? "playing" : "plaused");
    if (HasLoadedMovie())
        CallFlashFunction("setMusicPlayerStatus");
}

void HudMenu::MapShow()
{
    CallFlashFunction("desactivateTutorial");
}

void HudMenu::MapHide()
{
    CallFlashFunction("activateTutorial");
}
