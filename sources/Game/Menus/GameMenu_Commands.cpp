// The Flash commands every menu shares. A command is matched against the
// exact rows first (whole name, any case), then the contains rows (the word
// anywhere in the command, with case), then the music-library pages' names;
// the first match runs, anything else is ignored. Arguments are whole texts
// of any length.

#include "Game/Menus/GameMenu.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "Data/PyData/PyDataConstants.h"
#include "Game/Menus/MenuText.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/ResManager/FileManager.h"
#include "IO/Audio/SoundManager.h"
#include "IpodLibrary/cMediaPlayer.h"
#include "Text/StringMgr.h"
#include "platform/runloop/MainThread.h"

#include <strings.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Splits "left::right" at its first "::"; false without one.
bool SplitQualified(const char* args, std::string& left, const char*& right)
{
    // "a::b::c" gives "a" and "b::c". `right` points into the argument, so it is valid only as
    // long as that text; without a separator neither output is touched.
    const char* separator = std::strstr(args, "::");
    if (!separator)
        return false;
    left.assign(args, separator);
    right = separator + 2;
    return true;
}

} // namespace

int GameMenu::ArgInt(const char* args)
{
    // Text that does not start with a number gives 0, and trailing text is ignored: "75%" gives
    // 75. "3000000000" gives 2147483647.
    const long value = std::strtol(args, nullptr, 10);
    return static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
}

bool GameMenu::SameWord(const char* a, const char* b)
{
    return strcasecmp(a, b) == 0;
}

SoundManager* GameMenu::Sounds()
{
    // Callers still have to test the result for null; the log entry is the only other effect.
    SoundManager* sounds = Application::GetInstance().m_soundManager;
    if (!sounds)
        Logs::errorf("a menu asked for sound before the sound engine started");
    return sounds;
}

const GameMenu::CommandRow<GameMenu> GameMenu::kExactRows[] = {
    { "PlaySound", &GameMenu::PlaySound },
    { "setMusicType", &GameMenu::SetMusicType },
    { "PlayLoop", &GameMenu::PlayLoop },
    { "StopSound", &GameMenu::StopSound },
    { "StopAllSound", &GameMenu::StopAllSound },
    { "SetLanguage", &GameMenu::SetLanguage },
    { "setVolume_Music", &GameMenu::SetMusicVolume },
    { "setVolume_SFX", &GameMenu::SetSfxVolume },
    { "toggleYInvert", &GameMenu::ToggleYInvert },
    { "SetOrientation", &GameMenu::SetOrientation },
    { "toggleLeftHanded", &GameMenu::ToggleLeftHanded },
};

// In this order: a command holding two of the words runs the first.
const GameMenu::CommandRow<GameMenu> GameMenu::kContainsRows[] = {
    { "GetString", &GameMenu::GetString },
    { "GetConstant", &GameMenu::GetConstant },
    { "toUpper", &GameMenu::ToUpper },
    { "removeAccent", &GameMenu::RemoveAccent },
};

// Whole names, any case, in this order.
const GameMenu::CommandRow<GameMenu> GameMenu::kMusicPageRows[] = {
    { "playlist", &GameMenu::OpenPlaylists },
    { "artists", &GameMenu::OpenArtists },
    { "songs", &GameMenu::OpenSongs },
    { "backsection", &GameMenu::BackSection },
    { "change_page", &GameMenu::ChangePage },
    { "add_playlist", &GameMenu::AddToMasterPlaylist },
    { "remove_playlist", &GameMenu::RemoveFromMasterPlaylist },
    { "advance_playlist", &GameMenu::AdvancePlaylist },
    { "masterplaylist", &GameMenu::ShowMasterPlaylist },
    { "addToPlaylist", &GameMenu::ResetListMenu },
    { "iPod_exit", &GameMenu::ExitPages },
};

void GameMenu::OnFSCommand(const char* command, const char* args)
{
    MAIN_THREAD_ONLY();
    // RunCommand hands a missing command on unchanged, so it is stopped here, before the matchers
    // would read it.
    if (!command) {
        Logs::errorf("a menu movie sent a command without a name; ignored");
        return;
    }
    // The handlers below rely on this: none of them checks its argument for null.
    if (!args)
        args = "";
    const auto contains = [](const char* text, const char* word) { return std::strstr(text, word) != nullptr; };
    // The || chain stops at the first table that finds a match, so at most one handler runs. The
    // music names are compared whole because "add_playlist" and "masterplaylist" both contain
    // "playlist" and would otherwise open the first row's page.
    RunFirstMatch(kExactRows, SameWord, command, args) || RunFirstMatch(kContainsRows, contains, command, args) ||
        RunFirstMatch(kMusicPageRows, SameWord, command, args);
}

// Unlike PlaySound it neither checks whether the sound is already playing nor pauses the replay,
// and a missing sound engine is passed over without a log entry.
void GameMenu::PlayRegistrySound(const char* name)
{
    SoundManager* sounds = Application::GetInstance().m_soundManager;
    const int id = FileManager::_GetId(name);
    if (sounds && id >= 0)
        sounds->playEx(id, nullptr, false, 1.0f, 0, 1.0f, nullptr);
}

// Once; played outside the replay's recording, so a replay never repeats a
// menu's click.
void GameMenu::PlaySound(const char* name)
{
    SoundManager* sounds = Sounds();
    const int id = FileManager::_GetId(name);
    // A sound that is still playing is not started a second time, so quick repeated clicks do not
    // pile up.
    if (!sounds || id < 0 || sounds->IsSoundPlaying(id, 0))
        return;
    ReplayManager* replay = Application::GetInstance().m_replayManager;
    // True when there is no recording to step around. A replay that was already paused must stay
    // so, and the Resume below would set it going again; Pause and Resume therefore run only as a
    // pair.
    const bool direct = !replay || replay->GetState() == ReplayManager::STATE_PAUSED;
    if (!direct)
        replay->Pause();
    sounds->playEx(id, nullptr, false, 1.0f, 0, 1.0f, nullptr);
    if (!direct)
        replay->Resume();
}

// 0 the game's soundtrack, 1 the user's library (which starts playing when
// the music pages close).
void GameMenu::SetMusicType(const char* args)
{
    Application& app = Application::GetInstance();
    const int type = ArgInt(args);
    // s_gameMusicUsed is true for type 0. Asking for the type already in use does nothing: no
    // save, and no restart of the music. An argument without a number reads as 0 and so selects
    // the soundtrack.
    if (type == 0 && !Application::s_gameMusicUsed) {
        // The flag changes before SaveMusicType, which is given no value and so has to find the
        // new one in the application.
        Application::s_gameMusicUsed = true;
        app.SaveMusicType();
        SetFlashVariableInt("musicType", 0);
        if (Application::s_isOS30Available && app.m_musicLibrary)
            app.m_musicLibrary->Stop();
        SoundManager* sounds = Sounds();
        // While the in-game menu is up or the game is paused, only the setting changes and no
        // track is started here.
        if (sounds && !app.m_inGameMenuShown && !app.m_pausedInGame)
            sounds->PlayRandomBGM(1.0f, true);
    } else if (type == 1 && Application::s_isOS30Available && Application::s_gameMusicUsed) {
        Application::s_gameMusicUsed = false;
        app.SaveMusicType();
        SetFlashVariableInt("musicType", 1);
    }
}

void GameMenu::PlayLoop(const char* name)
{
    SoundManager* sounds = Sounds();
    const int id = FileManager::_GetId(name);
    if (!sounds || id < 0)
        return;
    // A name holding "BGM", in capitals, starts a random background track instead of the named
    // sound, yet it must still be in the registry to get this far.
    if (std::strstr(name, "BGM"))
        sounds->PlayRandomBGM(1.0f, true);
    else
        sounds->playEx(id, nullptr, true, 1.0f, 0, 1.0f, nullptr);
}

void GameMenu::StopSound(const char* name)
{
    SoundManager* sounds = Sounds();
    const int id = FileManager::_GetId(name);
    if (sounds && id >= 0)
        sounds->stop(id, 0);
}

void GameMenu::StopAllSound(const char*)
{
    if (SoundManager* sounds = Sounds())
        sounds->stopAllSounds(0, true);
}

void GameMenu::SetLanguage(const char* code)
{
    // Codes match in any case. An unknown one changes nothing: no save, and "currentLanguage"
    // keeps its value.
    for (int index = LANGUAGE_EN; index < LANGUAGE_NONE; ++index) {
        if (SameWord(code, LANGUAGE_NAMES[index])) {
            // Has to come before SaveLanguage, since it puts the new index into the application.
            // The index comes from the loop's range, so the call cannot refuse it.
            ApplyLanguage(index);
            Application::GetInstance().SaveLanguage();
            // Answers with the table's spelling, not the argument's.
            SetFlashVariable("currentLanguage", LANGUAGE_NAMES[index]);
            return;
        }
    }
}

void GameMenu::SetMusicVolume(const char* percent)
{
    if (SoundManager* sounds = Sounds()) {
        // Percent to a factor: "75" gives 0.75. The volume is saved only when there is a sound
        // engine to take it.
        sounds->setMusicVolume(ArgInt(percent) / 100.0f);
        Application::GetInstance().SaveVolume();
    }
}

void GameMenu::SetSfxVolume(const char* percent)
{
    if (SoundManager* sounds = Sounds()) {
        sounds->setSfxVolume(ArgInt(percent) / 100.0f);
        Application::GetInstance().SaveVolume();
    }
}

void GameMenu::ToggleYInvert(const char*)
{
    Application& app = Application::GetInstance();
    // The setting is a sign, not a flag: -1 becomes 1, and 1 or 0 becomes -1.
    app.m_invertY = app.m_invertY < 0 ? 1 : -1;
    app.SaveInvertY();
}

// Any other word changes nothing, yet the profile is written all the same.
void GameMenu::SetOrientation(const char* style)
{
    Application& app = Application::GetInstance();
    for (int index : { Application::ORIENTATION_NORMAL, Application::ORIENTATION_AUTO }) {
        if (SameWord(style, Application::s_kOrientationStyles[index])) {
            app.m_orientationStyle = index;
            // Runs after the index is stored, so the style applied is the new one.
            app.ApplyOrientationStyle();
        }
    }
    app.SaveOrientationStyle();
}

void GameMenu::ToggleLeftHanded(const char*)
{
    Application& app = Application::GetInstance();
    app.m_leftHanded = !app.m_leftHanded;
    app.SaveToggleControls();
}

// "TABLE::NAME"; a name the tables lack answers the empty text.
void GameMenu::GetString(const char* args)
{
    std::string table;
    const char* name = nullptr;
    // Without "::" there is no answer at all and "retval" keeps its earlier value, unlike an
    // unknown name, which empties it.
    if (!SplitQualified(args, table, name))
        return;
    const StringMgr* texts = StringMgr::Get();
    const char* text = texts ? texts->GetString(table.c_str(), name) : nullptr;
    SetFlashVariable("retval", text ? text : "");
}

// "CLASS::MEMBER", answered as decimal text.
void GameMenu::GetConstant(const char* args)
{
    std::string className;
    const char* member = nullptr;
    if (!SplitQualified(args, className, member))
        return;
    const PyDataConstants* constants = Application::GetInstance().m_pyConstants;
    if (!constants) {
        Logs::errorf("no constant tables to answer \"%s\"", args);
        // "retval" is left as it was, so the movie reads whatever the last answer put there.
        return;
    }
    // The longest int, "-2147483648", takes 12 bytes with its terminator.
    char number[16];
    std::snprintf(number, sizeof number, "%d", constants->getConstant(className.c_str(), member));
    SetFlashVariable("retval", number);
}

void GameMenu::ToUpper(const char* text)
{
    // The temporary string lives until the end of the statement, so its characters stay valid
    // throughout the call; the same holds in RemoveAccent.
    SetFlashVariable("tempo_text", MenuText::UpperCase(text).c_str());
}

// Only French titles lose their accents.
void GameMenu::RemoveAccent(const char* text)
{
    // Follows the application's language index, so titles in other languages pass through
    // unchanged.
    const bool french = Application::GetInstance().m_language == LANGUAGE_FR;
    SetFlashVariable("curr_titre_challenge", french ? MenuText::WithoutAccents(text).c_str() : text);
}
