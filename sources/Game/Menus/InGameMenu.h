#pragma once
// The in-game menu, a Flash menu. Other subsystems reach the live one
// through the static `s_inGameMenu`, set by the constructor and cleared by
// the destructor. So far it holds the copy of the skater's equipment that
// its shop pages show and the glyph preloads of the intro; its pages come
// with the menus.

#include "Data/Settings/SkaterConfiguration.h"
#include "Game/Menus/GameMenu.h"

class InGameMenu : public GameMenu
{
public:
    InGameMenu();
    ~InGameMenu() override;
    InGameMenu(const InGameMenu&) = delete;
    InGameMenu& operator=(const InGameMenu&) = delete;

    // Loads the glyphs the intro's texts need before they show
    // (PreloadGlyphsIntro).
    virtual void PreloadIntroGlyphs() { PreloadGlyphsIntro(); }

    // The live menu, or null.
    static InGameMenu* s_inGameMenu;

    // The equipment as the shop pages show it.
    SkaterConfiguration m_configuration;
};
