/*
 * Plays the loading movie. Init replaces the current movie with a fresh one, Update moves its
 * progress clip to the frame for the given percentage before GameMenu advances it, and the tip
 * methods set a variable in the movie. The static pointer follows the object's lifetime, not the
 * movie's.
 */
#include "Game/Menus/LoadingMenu.h"

#include "Game/Menus/SwfMenu.h"
#include "Game/Menus/VLRenderFX.h"
#include "Game/Scripts/Random.h"
#include "swfplayer/player.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

LoadingMenu* LoadingMenu::m_LoadingMenu = nullptr;

LoadingMenu::LoadingMenu()
{
    assert(!m_LoadingMenu && "one loading screen at a time");
    m_LoadingMenu = this;
}

LoadingMenu::~LoadingMenu()
{
    if (m_LoadingMenu == this)
        m_LoadingMenu = nullptr;
    Deinit();
}

void LoadingMenu::Init()
{
    Deinit();
    RenderFX::InitializationParameters params;
    params.glyph_cache_width = 512;
    params.glyph_cache_height = 512;
    params.fonts_in_memory = true;
    m_menu = new SwfMenu(kMovie, this, &params);
    if (m_menu->m_movie->own_context)
        RenderFX::ForceTexturesToVRAM(false, m_menu->m_movie->own_context);
    m_menu->m_cursorCount = 0;
}

void LoadingMenu::Deinit()
{
    delete m_menu;
    m_menu = nullptr;
}

void LoadingMenu::OnFSCommand(const char* command, const char* args)
{
    GameMenu::OnFSCommand(command, args);
}

void LoadingMenu::Update(int progress)
{
    if (m_menu) {
        if (swfplayer::character* bar = m_menu->m_movie->Find("mc_anim_loading"))
            bar->goto_frame(std::clamp(progress, kFirstFrame, kLastFrame));
    }
    GameMenu::Update();
}

void LoadingMenu::SetRandomTip()
{
    // The remainder keeps the sign of the draw, so a draw of -8 leaves -2 and gives tip 3; the
    // result stays within 1 to 6.
    SetFlashVariableInt("id_tip", std::abs(Random::Next() % kTipCount) + 1);
}

void LoadingMenu::SetNoTip()
{
    SetFlashVariableInt("id_tip", 0);
}
