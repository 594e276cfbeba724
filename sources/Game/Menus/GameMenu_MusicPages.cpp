// GameMenu: the music-library pages' commands and the drawing of a page.
// The shown list is a library list (the playlists, the artists, every song,
// or the songs of one playlist or artist) in "_root.mc_playlist", or the
// master playlist in "_root.mc_master_playlist". A page hands the movie up
// to kFlashArraySize rows through the root's FlashArray variables, three
// times over: the rows' numbers, names and button states.
//
// Row numbers come from the movie: a row outside the shown list is refused
// with a log line and changes nothing.

#include "Game/Menus/GameMenu.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "Game/Menus/SwfMenu.h"
#include "Game/Menus/VLRenderFX.h"
#include "IO/Audio/MusicPlayer.h"
#include "IO/Audio/SoundManager.h"
#include "IpodLibrary/MediaLibraryAccess.h"
#include "IpodLibrary/MediaText.h"
#include "IpodLibrary/cMediaPlayer.h"
#include "Text/StringMgr.h"
#include "platform/text/Utf8.h"
#include "swfplayer/as_value.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// OpenLibraryList and ShowList take these values and m_section keeps the last one. kSectionSongs
// makes ListTotal count one more row than the library has songs.
constexpr int kSectionPlaylists = 0;
constexpr int kSectionArtists = 1;
constexpr int kSectionSongs = 2;

// Button states of a row.
constexpr int kStateNotInPlaylist = 0;
// This state and the one before double as the flags in m_inPlaylist. AddAllSongs and
// RemoveAllSongs write those flags as plain 1 and 0, so the two numbers must not change.
constexpr int kStateInPlaylist = 1;
constexpr int kStateGroup = 2;
constexpr int kStateAddAll = 3;

// Song names longer than this many characters are cut to kKeptCharacters
// and "...".
constexpr int kMaxNameCharacters = 30;
// With the three dots a cut name comes to 30 characters, the longest length that is shown whole.
constexpr int kKeptCharacters = 27;

// Deferred actions wait this many updates, the activity indicator showing.
constexpr int kDeferredUpdates = 2;

// A row number from the movie: decimal, whole; false (logged) for
// anything else, which atoi would have read as row 0, the add-all row.
bool RowArgument(const char* command, const char* args, int& row)
{
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older ERANGE would
    // refuse a good number.
    errno = 0;
    const long value = std::strtol(args, &end, 10);
    // The tests catch in turn text without digits (also the empty text), trailing characters as in
    // "3x", values too large for a long, and values a long holds but an int does not. Negative
    // rows such as "-1" pass here and are left to the callers' range checks.
    if (end == args || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        Logs::errorf("\"%s\": \"%.40s\" is no row number; ignored", command, args);
        return false;
    }
    row = static_cast<int>(value);
    return true;
}

void RefuseRow(const char* command, int row)
{
    Logs::errorf("\"%s\": row %d is not on the shown list; ignored", command, row);
}

} // namespace

// Null without the system's media library, so callers test the result before use. The master
// playlist itself lives in m_musicPlayer and can be shown without a library.
cMediaPlayer* GameMenu::Library()
{
    return Application::s_isOS30Available ? Application::GetInstance().m_musicLibrary : nullptr;
}

void GameMenu::OpenPlaylists(const char* args)
{
    // The toggle flips only when the list was really opened; without a library both the shown list
    // and the flag stay as they were.
    if (SameWord(args, "true") && OpenLibraryList(MP_QUERY_PLAYLISTS, kSectionPlaylists))
        m_playlistAgain = !m_playlistAgain;
}

void GameMenu::OpenArtists(const char* args)
{
    if (SameWord(args, "true") && OpenLibraryList(MP_QUERY_ARTISTS, kSectionArtists))
        m_artistsAgain = !m_artistsAgain;
}

void GameMenu::OpenSongs(const char* args)
{
    if (SameWord(args, "true"))
        OpenLibraryList(MP_QUERY_SONGS, kSectionSongs);
}

// Points the library at a new query and makes its result the shown list. It sends no rows: the
// movie gets the list's size and a position reset through ShowList, and the rows go out with
// RefreshPlaylistPage. Returns false, with nothing changed, when there is no library.
bool GameMenu::OpenLibraryList(int queryType, int section)
{
    cMediaPlayer* library = Library();
    if (!library)
        return false;
    if (SoundManager* sounds = Sounds())
        sounds->stopAllSounds(0, true);
    m_masterList = false;
    // AdvancePlaylist takes a row as a group only while no group is selected, so a selection left
    // from earlier browsing would block it.
    library->m_selectedGroup = cMediaPlayer::kNoGroup;
    library->Reset(queryType);
    // All songs keep the main query: the groups browsed last.
    if (section != kSectionSongs)
        library->SetMainQueryType(queryType);
    // The clip must be set before ShowList, whose CallList goes to m_listClip; otherwise the list
    // shown before would be the one reset.
    m_listClip = m_menu ? m_menu->m_movie->Find("_root.mc_playlist") : nullptr;
    ShowList(library->GetNumberOfGroups(), section == kSectionSongs, section);
    return true;
}

// Common start of every list: sets the row count, the section and the first row, and drops the
// flags of the previous list. For a song list the flags are allocated here but looked up later,
// page by page, in SetIpodListIcons. A negative count is taken as an empty list.
void GameMenu::ShowList(int rows, bool songs, int section)
{
    rows = std::max(rows, 0);
    m_songList = songs;
    m_inPlaylist.assign(songs ? static_cast<size_t>(rows) : 0, kStateNotInPlaylist);
    if (songs)
        m_flagsKnown = 0;
    m_rowCount = rows;
    m_section = section;
    m_page = 0;
    // A song list has the add-all row on top, so 40 songs make a list of 41 rows; m_rowCount stays
    // at 40.
    SetFlashVariableInt("playlist_size", songs ? rows + 1 : rows);
    CallList("reset_position");
}

// From a group's songs back to the groups; the master playlist is checked
// and saved on every back step.
void GameMenu::BackSection(const char*)
{
    cMediaPlayer* library = Library();
    if (!library)
        return;
    // Opening every song does not set the main query, so this still names the groups browsed last.
    const int query = library->GetMainQueryType();
    // True only inside one group's songs. From the list of every song, or from the groups
    // themselves, the shown list stays and only the check, the save and the redraw follow.
    if (library->m_selectedGroup != cMediaPlayer::kNoGroup &&
        (query == MP_QUERY_PLAYLISTS || query == MP_QUERY_ARTISTS)) {
        library->m_selectedGroup = cMediaPlayer::kNoGroup;
        library->Reset(query);
        library->SetMainQueryType(query);
        ShowList(library->GetNumberOfGroups(), false,
                 query == MP_QUERY_PLAYLISTS ? kSectionPlaylists : kSectionArtists);
    }
    // The order matters: the check leaves the library on the all-songs query and m_rowCount at the
    // number of all songs, so the shown list has to be reopened before the redraw. Saving after
    // the check keeps out the entries it removed.
    CheckMasterPlaylistWithPhoneMusic();
    ReopenLibraryList();
    m_musicPlayer->Save();
    RefreshPlaylistPage();
}

// The check lists every song; the page goes on showing its own list.
void GameMenu::ReopenLibraryList()
{
    cMediaPlayer* library = Library();
    if (m_masterList || !library)
        return;
    // m_songList is tested first because a song list needs the songs query whatever section is
    // set; the section then tells artists from playlists.
    const int query = m_songList       ? MP_QUERY_SONGS
        : m_section == kSectionArtists ? MP_QUERY_ARTISTS
                                       : MP_QUERY_PLAYLISTS;
    library->Reset(query);
    m_rowCount = std::max(library->GetNumberOfGroups(), 0);
}

void GameMenu::ChangePage(const char* args)
{
    // The number is the first row to show, not a page index: 20 starts the page at row 20. Values
    // below 0 count as 0, and a start past the end draws an empty list.
    m_page = std::max(ArgInt(args), 0);
    RefreshPlaylistPage();
}

// Row 0 of a song list starts the delayed AddAllSongs; row n adds song n - 1 at once. The playlist
// is marked as changed only if the row was accepted.
void GameMenu::AddToMasterPlaylist(const char* args)
{
    int row = 0;
    cMediaPlayer* library = Library();
    if (!RowArgument("add_playlist", args, row) || !library)
        return;
    int song = 0;
    if (row == 0 && m_songList) {
        m_addAllCountdown = kDeferredUpdates;
        Application::GetInstance().ShowActivityIndicator(true);
    } else if (SongRow(row, song)) {
        char text[cMediaPlayer::kTextSize] = "";
        library->GetGroupName(song, text);
        m_musicPlayer->AddTrack(library->GetGroupId(song), text);
        // SetIpodListIcons does not look again at songs below m_flagsKnown, so the flag has to
        // follow the change here.
        m_inPlaylist[static_cast<size_t>(song)] = kStateInPlaylist;
    } else {
        RefuseRow("add_playlist", row);
        return;
    }
    m_playlistDirty = true;
}

// On the master playlist the row is its position; on a song list the song
// goes by its id, since two songs may share a text.
void GameMenu::RemoveFromMasterPlaylist(const char* args)
{
    int row = 0;
    if (!RowArgument("remove_playlist", args, row))
        return;
    cMediaPlayer* library = Library();
    int song = 0;
    // RemoveTrack is given a position here and a library id in the song branch. If it fails, no
    // later branch fits, since each needs m_masterList to be false, and the row is refused.
    if (m_masterList && m_musicPlayer->RemoveTrack(row)) {
        SetListMember("dir", "none");
        RefreshPlaylistPage();
    } else if (!m_masterList && library && row == 0 && m_songList) {
        m_removeAllCountdown = kDeferredUpdates;
        Application::GetInstance().ShowActivityIndicator(true);
    } else if (!m_masterList && library && SongRow(row, song)) {
        m_musicPlayer->RemoveTrack(library->GetGroupId(song));
        m_inPlaylist[static_cast<size_t>(song)] = kStateNotInPlaylist;
    } else {
        RefuseRow("remove_playlist", row);
        return;
    }
    m_playlistDirty = true;
}

// Turns a row into a song index: row 1 is song 0, and row 0, the add-all row, is no song. The flag
// array is checked as well as m_rowCount, because the playlist check rewrites m_rowCount without
// resizing the flags. The index is written even when the result is false, so use it only on true.
bool GameMenu::SongRow(int row, int& song) const
{
    song = row - 1;
    return m_songList && row >= 1 && row <= m_rowCount && song < static_cast<int>(m_inPlaylist.size());
}

// Into the songs of a playlist or an artist of the shown groups.
void GameMenu::AdvancePlaylist(const char* args)
{
    int group = 0;
    cMediaPlayer* library = Library();
    if (!RowArgument("advance_playlist", args, group) || !library)
        return;
    const int query = library->GetMainQueryType();
    // When songs or the master playlist are shown, the row is not a group; the command then only
    // redraws the page.
    const bool groupsShown = !m_songList && !m_masterList && library->m_selectedGroup == cMediaPlayer::kNoGroup;
    if (groupsShown && (query == MP_QUERY_PLAYLISTS || query == MP_QUERY_ARTISTS)) {
        if (group < 0 || group >= library->GetNumberOfGroups()) {
            RefuseRow("advance_playlist", group);
            return;
        }
        library->m_selectedGroup = group;
        library->Prepare(group);
        // After Prepare the same call counts the songs of the chosen group, no longer the groups.
        ShowList(library->GetNumberOfGroups(), true, kSectionSongs);
    }
    RefreshPlaylistPage();
}

void GameMenu::ShowMasterPlaylist(const char* args)
{
    if (!SameWord(args, "true"))
        return;
    m_listClip = m_menu ? m_menu->m_movie->Find("_root.mc_master_playlist") : nullptr;
    m_masterList = true;
    // Passing false for songs leaves out the add-all row and the flags: each entry here is in the
    // playlist by definition.
    ShowList(m_musicPlayer->GetNbOfTrack(), false, kSectionPlaylists);
    RefreshPlaylistPage();
}

void GameMenu::ResetListMenu(const char* args)
{
    if (SameWord(args, "true"))
        CallList("ResetMenu");
}

// The pages close two updates later, behind the activity indicator.
void GameMenu::ExitPages(const char* args)
{
    if (!SameWord(args, "true"))
        return;
    Application::GetInstance().ShowActivityIndicator(true);
    m_exitCountdown = kDeferredUpdates;
}

// The master playlist is counted afresh on each call, so a redraw right after a removal already
// sees the shorter list.
int GameMenu::ListTotal() const
{
    if (m_masterList)
        return m_musicPlayer->GetNbOfTrack();
    return m_section == kSectionSongs ? m_rowCount + 1 : m_rowCount;
}

// Draws the page that starts at row m_page. With 41 rows in the list and m_page at 40 a single row
// is left; with none left the list is created empty and no arrays are filled.
void GameMenu::RefreshPlaylistPage()
{
    SetFlashVariableInt("path_array", 0);
    const int rows = std::min(ListTotal() - m_page, kFlashArraySize);
    if (rows <= 0) {
        SetListMember("curr_buffer", 0);
        CallList("create_list");
        return;
    }
    // The last row shown is m_page + rows - 1 and row r is song r - 1, so this is also the number
    // of songs whose flags are needed. Rows 0 to 9, for example, show songs 0 to 8, which are
    // nine.
    if (m_songList)
        SetIpodListIcons(m_page + rows - 1);
    SetListMember("curr_buffer", rows);
    SetListMember("list_root", "true");
    CallList("create_list");

    // The numbers, names and states all travel in the same FlashArray variables, so each fill
    // function has to run before the next loop overwrites them.
    for (int i = 0; i < rows; ++i)
        SetFlashVariableInt(FlashArray[i], m_page + i);
    CallFlashFunction("FillArray_ArrId");
    char name[cMediaPlayer::kTextSize];
    for (int i = 0; i < rows; ++i) {
        RowName(m_page + i, name);
        SetFlashVariable(FlashArray[i], name);
    }
    CallFlashFunction("FillArray_ArrNames");
    SendButtonStates(rows, "refreshData");
}

// Sends the states alone, as after AddAllSongs or RemoveAllSongs, where numbers and names stay the
// same. The clamp gives 0 rows when the page starts past the end.
void GameMenu::RefreshPlaylistButtonsState()
{
    SendButtonStates(std::clamp(ListTotal() - m_page, 0, kFlashArraySize), "refreshButtonsState");
}

void GameMenu::SendButtonStates(int rows, const char* listCallback)
{
    for (int i = 0; i < rows; ++i)
        SetFlashVariableInt(FlashArray[i], RowState(m_page + i));
    CallFlashFunction("FillArray_ArrPlaylist");
    CallList(listCallback);
}

int GameMenu::RowState(int row) const
{
    if (m_masterList)
        return kStateInPlaylist;
    if (!m_songList)
        return kStateGroup;
    int song = 0;
    // Row 0 is the add-all row; a row past the last song counts as not in the playlist.
    if (!SongRow(row, song))
        return row == 0 ? kStateAddAll : kStateNotInPlaylist;
    return m_inPlaylist[static_cast<size_t>(song)];
}

// The buffer must hold kTextSize characters, like the one in RefreshPlaylistPage. The add-all row
// gets its text without a number; the other rows read as "number.name".
void GameMenu::RowName(int row, char* out)
{
    char text[cMediaPlayer::kTextSize] = "";
    int number = row + 1;
    cMediaPlayer* library = Library();
    if (m_masterList) {
        const char* track = m_musicPlayer->GetTrackName(row);
        media::CopyCut(text, track ? track : "");
    } else if (m_songList && row == 0) {
        const StringMgr* texts = StringMgr::Get();
        const char* addAll = texts ? texts->GetString("MENU", "ADD_ALL") : nullptr;
        media::CopyCut(out, addAll ? addAll : "");
        return;
    } else if (library) {
        // On a song list the add-all row takes row 0, so row 1 is already "1." and names song 0.
        // On a list of groups row 0 is "1." and names group 0.
        number = m_songList ? row : row + 1;
        library->GetGroupName(m_songList ? row - 1 : row, text);
    }
    media::CopyCut(out, std::to_string(number) + "." + TruncateSongName(text));
}

// Flags below m_flagsKnown are settled and are not looked up again, so turning back a page costs
// nothing. If 9 are known and 19 are needed, only songs 9 to 18 are searched for in the playlist.
void GameMenu::SetIpodListIcons(int songs)
{
    cMediaPlayer* library = Library();
    const int known = std::min(songs, static_cast<int>(m_inPlaylist.size()));
    if (!library || known <= m_flagsKnown)
        return;
    for (int song = m_flagsKnown; song < known; ++song)
        m_inPlaylist[static_cast<size_t>(song)] =
            m_musicPlayer->ContainsTrack(library->GetGroupId(song)) ? kStateInPlaylist : kStateNotInPlaylist;
    m_flagsKnown = known;
}

// Works in place and returns a pointer into the given buffer, past its first dot if it has one.
// The result lives no longer than that buffer.
char* GameMenu::TruncateSongName(char* name)
{
    char* dot = std::strchr(name, '.');
    char* text = dot ? dot + 1 : name;
    const std::string_view view(text);
    size_t at = 0;
    size_t cut = 0;
    int characters = 0;
    // Counts characters rather than bytes, so that a multi-byte character is not split. The loop
    // stops at the 31st, which is enough to know the name is too long, and cut holds the byte
    // offset just after the 27th.
    while (at < view.size() && characters <= kMaxNameCharacters) {
        platform::nextCodePoint(view, at);
        if (++characters == kKeptCharacters)
            cut = at;
    }
    if (characters <= kMaxNameCharacters)
        return text;
    // Drops a space at the cut, so the dots follow the last word directly.
    if (text[cut - 1] == ' ')
        --cut;
    // The four bytes, dots and terminator, fit: at least four characters followed the cut, each at
    // least one byte long.
    std::memcpy(text + cut, "...", 4);
    return text;
}

// No clip is handed out once the menu is gone, so a caller that gets one may use m_menu without
// testing it. Without a clip, CallList and SetListMember do nothing.
swfplayer::character* GameMenu::ListClip() const
{
    return m_menu ? m_listClip.get_ptr() : nullptr;
}

void GameMenu::CallList(const char* function)
{
    if (swfplayer::character* list = ListClip())
        m_menu->m_movie->InvokeASCallback(list, function, nullptr, 0);
}

void GameMenu::SetListMember(const char* name, int value)
{
    if (swfplayer::character* list = ListClip())
        list->set_member(name, swfplayer::as_value(value));
}

void GameMenu::SetListMember(const char* name, const char* value)
{
    if (swfplayer::character* list = ListClip())
        list->set_member(name, swfplayer::as_value(value));
}
