// Stand-ins for what the HUD's score display brings; replaced at merge.

#include "Game/Menus/HudMenu.h"

// replaced at merge: the skater's best combo, kept by the score display.
int HudMenu::SkaterBestCombo()
{
    return 0;
}
