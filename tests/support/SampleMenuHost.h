#pragma once
// The sample menu as the game hosts it: "menu.swf" and "menu_panel.swf"
// written into a scratch working directory, the Flash layer set up on a
// driver in the game's landscape orientation, the application's touch
// screen, and the menu movie on "menu.swf". Header only, for the tests and
// the benchmark alike.

#include "Core/Application.h"
#include "Game/Menus/SwfMenu.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"
#include "MenuMovieSamples.h"
#include "support/ScratchFolder.h"
#include "video/IVideoDriver.h"

#include <memory>
#include <string>

namespace menuhost {

// The Flash layer on the driver, turned as the game's view turns it, with a
// small glyph atlas.
inline void InitializeFlash(engine::video::IVideoDriver* driver)
{
    driver->setOrthoOrientation(engine::video::EOO_270);
    RenderFX::InitializationParameters params;
    params.driver = driver;
    params.glyph_cache_width = 256;
    params.glyph_cache_height = 256;
    RenderFX::Initialize(params);
}

class SampleMenuHost
{
public:
    SampleMenuHost(engine::video::IVideoDriver* driver, RenderFX::EventListener* listener)
        : m_folder(testsupport::ScratchFolder::Entered)
    {
        for (const auto& movie :
             { std::make_pair("menu.swf", MenuMovie()), std::make_pair("menu_panel.swf", MenuPanelMovie()) })
            m_folder.write(movie.first, std::string(movie.second.begin(), movie.second.end()));
        InitializeFlash(driver);
        Application::GetInstance().m_touchScreen = new TouchScreenIPhone(0, 0, 480, 320);
        m_menu = std::make_unique<SwfMenu>("menu.swf", listener, nullptr);
    }
    ~SampleMenuHost()
    {
        m_menu.reset();
        RenderFX::Finalize();
        Application& app = Application::GetInstance();
        delete app.m_touchScreen;
        app.m_touchScreen = nullptr;
    }
    SampleMenuHost(const SampleMenuHost&) = delete;
    SampleMenuHost& operator=(const SampleMenuHost&) = delete;

    SwfMenu& menu() { return *m_menu; }
    static TouchScreenBase& screen() { return *Application::GetInstance().m_touchScreen; }

private:
    testsupport::ScratchFolder m_folder;
    std::unique_ptr<SwfMenu> m_menu;
};

} // namespace menuhost
