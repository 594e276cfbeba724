// HudMenu: the commands of the movie "./Tricks.swf". The HUD's own come
// first (names whole, any case); every other command goes to the ones all
// menus share.
#include "Game/Menus/HudMenu.h"

void HudMenu::OnFSCommand(const char* command, const char* args)
{
    if (command && SameWord(command, "musicPlayer"))
        MusicPlayerCommand(args ? args : "");
    else
        GameMenu::OnFSCommand(command, args);
}
