// GameMenu: the master playlist against the device library. Adding and
// removing a whole song list and closing the pages run a few updates after
// their commands, behind the activity indicator; on closing, the library's
// music takes over from the soundtrack when the player chose it.

#include "Game/Menus/GameMenu.h"

#include "Core/Application.h"
#include "Game/Menus/HudMenu.h"
#include "IO/Audio/MusicPlayer.h"
#include "IO/Audio/SoundManager.h"
#include "IpodLibrary/MediaLibraryAccess.h"
#include "IpodLibrary/cMediaPlayer.h"
#include "swfplayer/character.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

void GameMenu::AddAllSongs()
{
    cMediaPlayer* library = Library();
    if (library && m_songList) {
        char text[cMediaPlayer::kTextSize];
        for (int song = 0; song < static_cast<int>(m_inPlaylist.size()); ++song) {
            const unsigned long long id = library->GetGroupId(song);
            if (!m_musicPlayer->ContainsTrack(id)) {
                text[0] = '\0';
                library->GetGroupName(song, text);
                m_musicPlayer->AddTrack(id, text);
            }
            m_inPlaylist[static_cast<size_t>(song)] = 1;
        }
        m_flagsKnown = static_cast<int>(m_inPlaylist.size());
        RefreshPlaylistButtonsState();
    }
    Application::GetInstance().ShowActivityIndicator(false);
    m_addAllCountdown = -1;
}

void GameMenu::RemoveAllSongs()
{
    cMediaPlayer* library = Library();
    if (library && m_songList) {
        for (int song = 0; song < static_cast<int>(m_inPlaylist.size()); ++song) {
            m_musicPlayer->RemoveTrack(library->GetGroupId(song));
            m_inPlaylist[static_cast<size_t>(song)] = 0;
        }
        RefreshPlaylistButtonsState();
    }
    Application::GetInstance().ShowActivityIndicator(false);
    m_removeAllCountdown = -1;
}

void GameMenu::CheckMasterPlaylistWithPhoneMusic()
{
    cMediaPlayer* library = Library();
    if (!library)
        return;
    library->m_selectedGroup = cMediaPlayer::kNoGroup;
    library->Reset(MP_QUERY_SONGS);
    m_rowCount = std::max(library->GetNumberOfGroups(), 0);

    // Each id's first position, so that the library is read once rather
    // than the playlist searched per song.
    const int tracks = m_musicPlayer->GetNbOfTrack();
    std::unordered_map<unsigned long long, int> positionOf(static_cast<size_t>(tracks));
    for (int position = 0; position < tracks; ++position)
        positionOf.emplace(m_musicPlayer->GetTrackId(position), position);
    // The library index of each master-playlist entry; -1 while unseen.
    std::vector<int> songOf(static_cast<size_t>(tracks), -1);
    int found = 0;
    for (int song = 0; song < m_rowCount; ++song) {
        const auto position = positionOf.find(library->GetGroupId(song));
        if (position != positionOf.end() && songOf[static_cast<size_t>(position->second)] < 0) {
            songOf[static_cast<size_t>(position->second)] = song;
            ++found;
        }
    }
    if (found != static_cast<int>(songOf.size())) {
        for (int position = static_cast<int>(songOf.size()) - 1; position >= 0; --position) {
            if (songOf[static_cast<size_t>(position)] < 0)
                m_musicPlayer->RemoveTrack(position);
        }
        songOf.erase(std::remove(songOf.begin(), songOf.end(), -1), songOf.end());
    }
    if (found > 0)
        library->SetCustomPlaylist(songOf.data(), found);
}

void GameMenu::LeavePlaylist()
{
    CheckMasterPlaylistWithPhoneMusic();
    SetFlashVariableInt("playlist_size", m_rowCount);
    CallList("reset_position");
    m_inPlaylist.clear();
    m_songList = false;
    // A playlist that could not be written is tried again when the menu goes.
    m_playlistDirty = !m_musicPlayer->Save();
    CallList("ExitPlaylist");
    m_listClip = nullptr;
    Application::GetInstance().ShowActivityIndicator(false);
    m_exitCountdown = -1;
}

void GameMenu::ClosePages()
{
    LeavePlaylist();
    HandMusicOver();
}

// With the library chosen the soundtrack stops; the library plays the
// master playlist, or stops when that is empty.
void GameMenu::HandMusicOver()
{
    cMediaPlayer* library = Library();
    if (!library || Application::s_gameMusicUsed)
        return;
    SoundManager* sounds = Sounds();
    if (sounds)
        sounds->stopSoundsExtentions("BGM", 0);
    const bool chosen = m_musicPlayer->GetNbOfTrack() > 0;
    const bool playing = library->GetPlayerState() == cMediaPlayer::STATE_PLAYING;
    if (chosen && !playing) {
        library->Play();
        // The next other-audio check comes a second from now, once playback
        // has started.
        if (sounds)
            sounds->SetOtherAudioTimer(-SoundManager::kOtherAudioCheckMs);
    } else if (!chosen) {
        if (HudMenu* hud = HudMenu::InPlay())
            hud->m_songText[0] = '\0';
        library->Stop();
    }
}
