/*
 * Runs a menu's frame: Update first repeats pending page commands and counts down the deferred
 * page actions, then updates the movie and ticks its list clip, and Render draws it. The helpers
 * that write root variables or call root functions do nothing without a movie. Language changes
 * pass through ApplyLanguage, which keeps texts, application index and Flash fonts on the same
 * language.
 */
#include "Game/Menus/GameMenu.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "Game/Menus/SwfMenu.h"
#include "Game/Menus/VLRenderFX.h"
#include "IO/Audio/MusicPlayer.h"
#include "Text/StringMgr.h"
#include "platform/runloop/MainThread.h"
#include "swfplayer/as_value.h"
#include "swfplayer/swfplayer_files.h"

const char* const GameMenu::FlashArray[kFlashArraySize] = {
    "array_0", "array_1",  "array_2",  "array_3",  "array_4",  "array_5",  "array_6",  "array_7",  "array_8",
    "array_9", "array_10", "array_11", "array_12", "array_13", "array_14", "array_15", "array_16", "array_17",
};

GameMenu::PreloadFontSet GameMenu::m_preloadFontSet[kPreloadSetCount] = {};
bool GameMenu::m_preloadFontSetInitialized = false;

bool GameMenu::ApplyLanguage(int index)
{
    if (index < LANGUAGE_EN || index >= LANGUAGE_NONE) {
        Logs::errorf("no language of index %d; the language stays", index);
        return false;
    }
    if (StringMgr* texts = StringMgr::Get()) {
        texts->SetLoadAllTable(true);
        texts->SetLanguage(static_cast<TypeLanguage>(index));
    }
    // Set even when there are no text tables, so the index and the fonts still agree.
    Application::GetInstance().m_language = index;
    set_flash_font_language(index);
    return true;
}

GameMenu::GameMenu() : m_musicPlayer(&MusicPlayer::getInstance()) { }

GameMenu::~GameMenu()
{
    if (!m_playlistDirty)
        return;
    // Checked before saving, so entries whose songs have left the library are not written back.
    CheckMasterPlaylistWithPhoneMusic();
    m_musicPlayer->Save();
}

RenderFX* GameMenu::GetMovie() const
{
    return m_menu ? m_menu->m_movie : nullptr;
}

void GameMenu::Update()
{
    MAIN_THREAD_ONLY();
    // OnFSCommand is virtual, so the repeated command enters through the concrete menu like one
    // sent by the movie.
    if (m_artistsAgain)
        OnFSCommand("artists", "true");
    if (m_playlistAgain)
        OnFSCommand("playlist", "true");
    if (m_exitCountdown > 0) {
        if (CountDown(m_exitCountdown))
            ClosePages();
        return;
    }
    if (CountDown(m_addAllCountdown))
        AddAllSongs();
    else if (CountDown(m_removeAllCountdown))
        RemoveAllSongs();
    if (m_menu)
        m_menu->Update();
    // A frame change or a script may take the list clip away.
    swfplayer::character* list = m_menu ? m_listClip.get_ptr() : nullptr;
    // The clip is fetched after the movie's update, and must be on stage too, since a removed clip
    // can still be referenced.
    if (list && RenderFX::IsOnStage(list)) {
        SetFlashVariableInt("currentDt", static_cast<int>(Application::getDT(true) * 1000.0));
        m_menu->m_movie->InvokeASCallback(list, "update_position", nullptr, 0);
    }
}

bool GameMenu::CountDown(int& countdown)
{
    if (countdown <= 0)
        return false;
    // From 3 the calls give false, false, true; the count then rests at 0 and does not fire again.
    return --countdown == 0;
}

void GameMenu::Render()
{
    if (m_menu)
        m_menu->Render();
}

void GameMenu::SetFlashVariable(const char* name, const char* value)
{
    if (m_menu)
        m_menu->m_movie->SetMemberText(name, value ? value : "");
}

void GameMenu::SetFlashVariableInt(const char* name, int value)
{
    if (m_menu)
        m_menu->m_movie->SetMember(name, value);
}

void GameMenu::CallFlashFunction(const char* name)
{
    if (m_menu && name)
        m_menu->m_movie->InvokeASCallback(m_menu->m_movie->root_clip, name, nullptr, 0);
}
