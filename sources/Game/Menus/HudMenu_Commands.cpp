// The movie's commands the HUD handles itself, one row each; any other
// command goes on, unchanged, to the commands all menus share.

#include "Core/Logs.h"
#include "Game/Menus/HudMenu.h"
#include "Game/Menus/SwfMenu.h"
#include "Game/Menus/VLRenderFX.h"

const HudMenu::CommandRow<HudMenu> HudMenu::kCommandRows[] = {
    { "musicPlayer", &HudMenu::MusicPlayerCommand },
    { "display3dReward", &HudMenu::Display3dReward },
};

void HudMenu::OnFSCommand(const char* command, const char* args)
{
    RunCommand(kCommandRows, command, args);
}

// The unlocked-item banner is up: its part is built and drawn where the
// movie draws "mc_trac".
void HudMenu::Display3dReward(const char*)
{
    Init3dUnlockedItem();
    if (m_itemCallbackSet || !m_menu)
        return;
    m_itemCallbackSet = m_menu->m_movie->RegisterDisplayCallback("mc_trac", Render3dUnlockedItem, this);
    if (!m_itemCallbackSet)
        Logs::errorf("HUD: the movie has no \"mc_trac\"; the unlocked part is not drawn");
}
