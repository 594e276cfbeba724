#pragma once
// The HUD's challenge, tutorial and reward displays on the generator's
// "Tricks.swf": a HUD whose display state tests read, initialised, with the
// movie's call log emptied.

#include "SampleFamilies.h"
#include "support/HudFixture.h"

namespace hudtest {

class DisplayHud : public OpenHud
{
public:
    using HudMenu::FormatText;
    using HudMenu::m_itemCallbackSet;
    using HudMenu::m_itemCamera;
    using HudMenu::m_itemIndex;
    using HudMenu::m_itemKind;
    using HudMenu::m_itemObject;
    using HudMenu::m_itemScene;
    using HudMenu::m_rowControls;
    using HudMenu::m_trickListShown;
    bool controlsShown() const { return m_controlsShown; }
};

class DisplaysTest : public HudTest
{
protected:
    // The board-part libraries and the board model for the unlocked items.
    void SetUp() override
    {
        m_extraFamilies = { WriteInventorySamples, WriteSkaterSamples };
        HudTest::SetUp();
        m_menu.reset();
        display = &makeMenu<DisplayHud>();
        hud = display;
        display->Init();
        clearCalls();
    }

    void clearCalls() { display->SetFlashVariable("calls", ""); }
    // The movie's calls since the last clear.
    std::vector<std::string> takeCalls()
    {
        std::vector<std::string> taken = movieCalls();
        clearCalls();
        return taken;
    }

    DisplayHud* display = nullptr;
};

} // namespace hudtest
