/*
 * Pairs a player handle with a query handle and passes its operations on to the MP_ functions.
 * Browsing starts with GetNumberOfGroups, which makes the list that names, ids and Prepare(group)
 * then index. m_selectedGroup decides whether the query's own list or the narrowed one is read.
 */
#include "IpodLibrary/cMediaPlayer.h"

#include "IpodLibrary/MediaLibraryAccess.h"

void cMediaPlayer::Initialize()
{
    MP_Initialize();
}

void cMediaPlayer::ShutDown()
{
    MP_ShutDown();
}

// A failed creation leaves a negative handle, which the range checks of the MP_ functions refuse
// later on.
cMediaPlayer::cMediaPlayer(int playerType, int queryType)
    : m_player(MP_CreateMusicPlayerController(playerType)), m_query(MP_createQuery(queryType)),
      m_mainQueryType(queryType)
{
}

cMediaPlayer::~cMediaPlayer()
{
    MP_ReleaseMediaObject(m_query);
    MP_ReleaseMediaObject(m_player);
}

int cMediaPlayer::GetPlayerState() const
{
    return MP_GetPlayerState();
}

int cMediaPlayer::ReadState()
{
    m_lastState = MP_GetPlaybackState(m_player);
    m_playing = m_lastState == STATE_PLAYING;
    return m_lastState;
}

int cMediaPlayer::Play()
{
    MP_Play(m_player);
    return ReadState();
}

int cMediaPlayer::Pause()
{
    MP_Pause(m_player);
    return ReadState();
}

int cMediaPlayer::Stop()
{
    MP_Stop(m_player);
    return ReadState();
}

int cMediaPlayer::Skip(int kind)
{
    MP_Skip(m_player, kind);
    return ReadState();
}

int cMediaPlayer::Reset(int queryType)
{
    // Released first, so that even a full table has a free entry for the new query.
    MP_ReleaseMediaObject(m_query);
    m_query = MP_createQuery(queryType);
    return ReadState();
}

int cMediaPlayer::GetNumberOfGroups()
{
    // With a group selected the list is only counted: listing the query again would replace the
    // group's songs.
    return m_selectedGroup == kNoGroup ? MP_GetCollectionSize(m_query) : MP_GetCollectionSizeNoQuery();
}

int cMediaPlayer::GetGroupName(int index, char* text)
{
    return m_selectedGroup == kNoGroup ? MP_GetCollectionItem(m_query, index, text)
                                       : MP_GetCollectionItemNoQuery(index, text);
}

unsigned long long cMediaPlayer::GetGroupId(int index)
{
    return m_selectedGroup == kNoGroup ? MP_GetCollectionItemId(m_query, index) : MP_GetCollectionItemIdNoQuery(index);
}

void cMediaPlayer::Prepare()
{
    MP_SetQueueWithQuery(m_player, m_query);
}

void cMediaPlayer::Prepare(int group)
{
    // Other main query types leave the list as it is.
    if (m_mainQueryType == MP_QUERY_PLAYLISTS)
        MP_SetPlaylist(m_query, group);
    else if (m_mainQueryType == MP_QUERY_ALBUMS || m_mainQueryType == MP_QUERY_ARTISTS)
        MP_SetArtist(m_query, group);
}

void cMediaPlayer::SetNowPlayingItem(int index)
{
    MP_SetPlayingItem(m_player, index);
}

void cMediaPlayer::SetCustomPlaylist(int* indices, int count)
{
    // A count below 1 clears the flag and leaves the player's queue as it is.
    m_customPlaylist = count >= 1;
    MP_SetPlaylistWithIndices(m_player, indices, count);
}

int cMediaPlayer::GetCurrentPlayingName(char* text)
{
    return MP_GetPlayingItemName(m_player, text);
}
