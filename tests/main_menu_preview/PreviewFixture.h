#pragma once
// The main menu loaded on the generated pack, with a finger on the scripted
// touch screen, the movie's call log cleared on demand, and the carousel's
// slide sound counted: each frame a playing slide is counted and stopped
// (the test's audio device plays nothing by itself). Each frame ends with
// the engine clock's tick, as the shell's device runs it, so the carousels'
// clips play on the frames' time.

#include "Game/Menus/SpinMenu.h"
#include "Game/Menus/SubSpinMenuFramework.h"
#include "Game/ResManager/FileManager.h"
#include "IO/Audio/SoundManager.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"
#include "main_menu/MainMenuFixture.h"
#include "os/Timer.h"

#include <string>
#include <vector>

namespace mainmenu {

class PreviewTest : public MainMenuTest
{
protected:
    // The menu loaded, showing carousel `which` ("char_select", "trucks"...),
    // its log cleared, each frame counting slides.
    OpenMainMenu& showing(const char* which)
    {
        OpenMainMenu& menu = enterLoaded();
        menu.OnFSCommand("load3D", which);
        clearCalls(menu);
        m_update = [this] {
            engine::os::Timer::tick();
            countSlides();
        };
        return menu;
    }
    static void clearCalls(OpenMainMenu& menu) { menu.SetFlashVariable("calls", ""); }
    SubSpinMenuFramework& carousel(OpenMainMenu& menu, int index) { return *menu.GetCarousel(index); }

    // A finger down at (x0, y), a frame, moved to x1, a frame, up, a frame.
    void drag(int x0, int x1, int y)
    {
        TouchScreenBase& screen = *m_app.m_touchScreen;
        screen.touchBegan(Point2D<short>(short(x0), short(y)), 0);
        advance(1);
        screen.touchMoved(Point2D<short>(short(x1), short(y)), 0);
        advance(1);
        screen.touchEnded(Point2D<short>(short(x1), short(y)), 0);
        advance(1);
    }
    // Frames until the shown carousel has rested for a frame (at most 60).
    void settle(OpenMainMenu& menu)
    {
        for (int i = 0; i < 60; ++i) {
            advance(1);
            const int shown = menu.GetCurrent3DMenu();
            if (shown > 0 && menu.GetCarousel(shown - 1)->m_spinMenu->m_state == SpinMenu::STATE_IDLE)
                break;
        }
        advance(1);
    }
    int count(OpenMainMenu& menu, const std::string& line)
    {
        const std::vector<std::string> lines = movieCalls(menu);
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    void countSlides()
    {
        const int id = FileManager::_GetId(GSMainMenu::kSlideSound);
        if (m_app.m_soundManager->IsSoundPlaying(id, 0)) {
            ++slides;
            m_app.m_soundManager->stop(id, 0);
        }
    }

    int slides = 0;
};

} // namespace mainmenu
