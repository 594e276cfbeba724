#pragma once
// The base of every Flash menu: it owns the menu movie (a SwfMenu, made and
// deleted by the concrete menu), forwards the frame's update and draw to it,
// writes the movie's root variables, calls its root functions and answers
// the Flash commands all menus share (GameMenu_Commands.cpp). It also warms
// the Flash glyph atlases ahead of text, one small slice a loading frame
// (GameMenu_Glyphs.cpp), and serves the music-library pages inside its
// movie: the library's playlists, artists and songs, and the master playlist
// of songs chosen for the game (GameMenu_MusicPages.cpp,
// GameMenu_MasterPlaylist.cpp). The settings a saved profile holds, as the
// main and pause menus apply them, are in GameMenu_StoredSettings.cpp; a
// performance profile as one row of a movie's list in
// GameMenu_ProfileRows.cpp.
//
// A concrete menu derives from GameMenu first and RenderFX::EventListener
// second, handles its own commands and hands every other one, unchanged, to
// GameMenu::OnFSCommand. Answers go back in root variables that the movie
// reads right after its fscommand returns: "retval", "tempo_text",
// "curr_titre_challenge", "currentLanguage" and "musicType".
//
// Main thread only; commands run inside SwfMenu::Update.

#include "swfplayer/weak_ptr.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

class GameProfile;
class MusicPlayer;
class RenderFX;
struct SkatePerformanceProfileDescriptor;
class SoundManager;
class SwfMenu;
class cMediaPlayer;

namespace swfplayer {
class character;
struct filter;
} // namespace swfplayer

class GameMenu
{
public:
    // Lists go to a movie at most this many rows a call, row i in FlashArray[i].
    static constexpr int kFlashArraySize = 18;
    static const char* const FlashArray[kFlashArraySize];

    // The character sets of Japanese text, filled from the text tables.
    static constexpr int kPreloadSetCount = 7;
    static constexpr int kPreloadSetCapacity = 256;
    struct PreloadFontSet
    {
        uint16_t codes[kPreloadSetCapacity];
        int count;
    };
    static PreloadFontSet m_preloadFontSet[kPreloadSetCount];
    static bool m_preloadFontSetInitialized;

    // Where every preload call goes: the characters, the font name, the
    // pixel size and the filter (null for none) for the movie's glyph
    // context. The default is RenderFX::PreloadGlyphs without bold or italic.
    using GlyphPreloader = void (*)(RenderFX& movie, const uint16_t* codes, int count, const char* font, int size,
                                    const swfplayer::filter* filter);
    // Null restores the default.
    static void SetGlyphPreloader(GlyphPreloader preloader);

    // Every language change of the menus and states: the texts of the
    // language, the application's index and the Flash fonts. False, logged,
    // for an index outside 0 to 5.
    static bool ApplyLanguage(int index);

    GameMenu();
    virtual ~GameMenu();
    GameMenu(const GameMenu&) = delete;
    GameMenu& operator=(const GameMenu&) = delete;

    virtual void SetEnabled(bool enabled) { m_enabled = enabled; }
    virtual void Update();
    virtual void Render();
    virtual void OnFSCommand(const char* command, const char* args);
    // The menu's movie; null without one.
    RenderFX* GetMovie() const;

    // Root variables and functions of the movie; nothing without one.
    void SetFlashVariable(const char* name, const char* value);
    void SetFlashVariableInt(const char* name, int value);
    void CallFlashFunction(const char* name);

    // Loading-screen slices on the application's shared movie: steps 0 to 6,
    // each at most once until its flag in the application is cleared.
    void PreloadGlyphsIncremental(unsigned int step);
    // The main menu's slices on its own movie: steps 0 to 4, every call.
    void PreloadGlyphsIncrementalMainMenu(unsigned int step);
    // Japanese only: the intro's texts, and step 3 again for the game.
    void PreloadGlyphsIntro();
    void PreloadGlyphsInGame();
    // Set number `set` becomes the distinct characters of the texts, in
    // ascending order, the first 256 met.
    void RefreshPreloadFontSet(unsigned int set, const unsigned int* ids, unsigned int count);
    void RefreshPreloadFontSet(unsigned int set, unsigned int firstId, unsigned int lastId);

    // Music-library pages. A list shows kFlashArraySize rows a page; a song
    // list's row 0 adds every song and song j is row j + 1.
    // Redraws the page from row m_page: ids, names and button states.
    void RefreshPlaylistPage();
    // Hands the page's button states to the movie again.
    void RefreshPlaylistButtonsState();
    // Fills the master-playlist flags of the list's first `songs` songs, from
    // the first one not yet known.
    void SetIpodListIcons(int songs);
    // The part of name after its first '.' (all of it without one), cut in
    // place to its first 27 characters, less one trailing space, and "..."
    // when it has more than 30. Characters are UTF-8 sequences, a malformed
    // byte counting as one, never split.
    static char* TruncateSongName(char* name);
    // Every song of the list added to, or removed from, the master playlist;
    // the activity indicator goes.
    void AddAllSongs();
    void RemoveAllSongs();
    // Closes the pages: the master playlist checked and saved, the list clip
    // told and forgotten.
    void LeavePlaylist();
    // Drops the master-playlist entries whose songs left the library and
    // queues the others, in order, on the library player. Nothing without a
    // library.
    void CheckMasterPlaylistWithPhoneMusic();

protected:
    // A menu's own command: its word and the member that runs it with the
    // argument.
    template <class Menu>
    struct CommandRow
    {
        const char* word;
        void (Menu::*handler)(const char* args);
    };
    // The one dispatch of every menu: the first row whose word is the whole
    // command, in any case, runs with the argument ("" for none); any other
    // command, a missing one too, goes on unchanged to the commands all
    // menus share.
    template <class Menu, std::size_t N>
    void RunCommand(const CommandRow<Menu> (&rows)[N], const char* command, const char* args)
    {
        if (!command || !RunFirstMatch(rows, SameWord, command, args ? args : ""))
            GameMenu::OnFSCommand(command, args);
    }

    // A number argument as C's atoi reads it, clamped to int instead of
    // overflowing.
    static int ArgInt(const char* args);
    // Plays a sound of the registry once; nothing for a name it lacks.
    static void PlayRegistrySound(const char* name);
    // Whether two words are equal ignoring case.
    static bool SameWord(const char* a, const char* b);
    // Plays the named sound once unless it plays already, outside the
    // replay's recording.
    void PlaySound(const char* args);

    // Stored settings (GameMenu_StoredSettings.cpp): what a saved profile
    // sets on the movie and the game. The volumes in percent, shown and
    // applied; the stored ones, each outside 0 to 100 (or no profile) taking
    // its default; the stored Y inversion, left-handed controls and music
    // type, each outside its range skipped.
    void SetVolumes(int effects, int music);
    void SetStoredVolumes(const GameProfile* profile);
    void SetStoredToggles(const GameProfile& profile);

    // Profile rows (GameMenu_ProfileRows.cpp): the movies show a character's
    // or a board part's eight figures in one order.
    static constexpr int kProfileFigures = 8;
    // Figure k (0..7) of a performance profile in the order the movies read them: fields 3, 2, 6, 10, 11, 9, 4, 5.
    static int32_t ProfileFigure(const SkatePerformanceProfileDescriptor& entry, int k);
    // Sets "array_<firstArray>" .. "array_<firstArray + 7>" to the eight figures.
    void SetProfileRow(const SkatePerformanceProfileDescriptor& entry, int firstArray);

    // Music-library pages.
    int m_section = 0;
    int m_rowCount = 0;
    int m_page = 0;
    int m_flagsKnown = 0;
    bool m_songList = false;
    bool m_masterList = false;
    bool m_playlistDirty = false;
    bool m_artistsAgain = false;
    bool m_playlistAgain = false;
    // The game's one master-playlist player.
    MusicPlayer* m_musicPlayer;
    std::vector<int> m_inPlaylist;
    // Known weakly: a frame change may remove the list clip.
    swfplayer::weak_ptr<swfplayer::character> m_listClip;

    bool m_enabled = false;
    // Updates until the pending music-page action runs; -1 idle. The movie
    // stands still while the pages close.
    int m_exitCountdown = -1;
    int m_addAllCountdown = -1;
    int m_removeAllCountdown = -1;
    // Made and deleted by the concrete menu.
    SwfMenu* m_menu = nullptr;
    std::set<uint16_t> m_charSet;

private:
    // Runs the first row whose word matches the command; false when none
    // does.
    template <class Menu, std::size_t N>
    bool RunFirstMatch(const CommandRow<Menu> (&rows)[N], bool (*matches)(const char* command, const char* word),
                       const char* command, const char* args)
    {
        for (const CommandRow<Menu>& row : rows) {
            if (matches(command, row.word)) {
                (static_cast<Menu*>(this)->*row.handler)(args);
                return true;
            }
        }
        return false;
    }

    // Commands (GameMenu_Commands.cpp).
    static const CommandRow<GameMenu> kExactRows[];
    static const CommandRow<GameMenu> kContainsRows[];
    static const CommandRow<GameMenu> kMusicPageRows[];

    // The application's sound engine; null, logged, before it starts.
    static SoundManager* Sounds();

    void SetMusicType(const char* args);
    void PlayLoop(const char* args);
    void StopSound(const char* args);
    void StopAllSound(const char* args);
    void SetLanguage(const char* args);
    void SetMusicVolume(const char* args);
    void SetSfxVolume(const char* args);
    void ToggleYInvert(const char* args);
    void SetOrientation(const char* args);
    void ToggleLeftHanded(const char* args);
    void GetString(const char* args);
    void GetConstant(const char* args);
    void ToUpper(const char* args);
    void RemoveAccent(const char* args);
    // Counts a deferred action down; true on the update it reaches 0.
    static bool CountDown(int& countdown);

    // The music-library pages (GameMenu_MusicPages.cpp). Commands marked
    // so need the device library; all need their argument "true".
    void OpenPlaylists(const char* args); // library
    void OpenArtists(const char* args); // library
    void OpenSongs(const char* args); // library
    void BackSection(const char* args); // library
    void ChangePage(const char* args);
    void AddToMasterPlaylist(const char* args);
    void RemoveFromMasterPlaylist(const char* args);
    void AdvancePlaylist(const char* args);
    void ShowMasterPlaylist(const char* args);
    void ResetListMenu(const char* args);
    void ExitPages(const char* args);
    // The library player when the device library may be used; else null.
    static cMediaPlayer* Library();
    // Opens the library's list of the query type as section `section`;
    // false without the library.
    bool OpenLibraryList(int queryType, int section);
    // The list now shows `rows` groups, or songs with the add-all row first.
    void ShowList(int rows, bool songs, int section);
    // The shown library list again, as the query a check replaced left it.
    void ReopenLibraryList();
    // Rows of the shown list, the add-all row included.
    int ListTotal() const;
    // The button state of list row r.
    int RowState(int row) const;
    // Row r's display text, numbered, in a text buffer.
    void RowName(int row, char* out);
    void SendButtonStates(int rows, const char* listCallback);
    // The list clip while it lives; else null.
    swfplayer::character* ListClip() const;
    void CallList(const char* function);
    void SetListMember(const char* name, int value);
    void SetListMember(const char* name, const char* value);
    // The song list's song `song` when `row` names one (1 to its count).
    bool SongRow(int row, int& song) const;

    // The master playlist's side (GameMenu_MasterPlaylist.cpp): the pages
    // close, and the library's music takes over from the soundtrack when
    // the player chose it.
    void ClosePages();
    void HandMusicOver();

    // Glyphs (GameMenu_Glyphs.cpp): sets 0 to 5 from the text tables.
    void FillJapaneseSets();
};
