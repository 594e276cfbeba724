/*
 * Owns the loading movie and a background picture while the screen is shown. Show builds both,
 * Update passes the percentage to the movie, Draw paints the picture and then the movie over it,
 * and Hide releases both.
 */
#include "Game/Menus/LoadingScreen.h"

#include "Core/Logs.h"
#include "Game/Menus/LoadingMenu.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

void LoadingScreen::Show(engine::video::IVideoDriver* driver, Tip tip)
{
    // The old menu must go first, because the LoadingMenu constructor asserts that no other one is
    // live.
    Hide();
    m_menu = new LoadingMenu();
    m_menu->Init();
    if (tip == Tip::Random)
        m_menu->SetRandomTip();
    else if (tip == Tip::None)
        m_menu->SetNoTip();
    m_driver = driver;
    m_background = driver ? driver->getTexture(kBackground) : nullptr;
    if (!m_background) {
        Logs::errorf("no loading background \"%s\"; the loading shows the screen alone", kBackground);
        return;
    }
    m_background->MinFilter = 0;
    m_background->MagFilter = 0;
    m_background->PendingParameters |=
        engine::video::ITexture::EPP_MIN_FILTER | engine::video::ITexture::EPP_MAG_FILTER;
}

void LoadingScreen::Hide()
{
    // A background is stored only when there was a driver, so m_driver needs no test of its own
    // here or in Draw.
    if (m_background)
        m_driver->removeTexture(m_background);
    m_background = nullptr;
    m_driver = nullptr;
    delete m_menu; // with its movie
    m_menu = nullptr;
}

void LoadingScreen::Update(int progress)
{
    if (m_menu)
        m_menu->Update(progress);
}

void LoadingScreen::Draw() const
{
    if (m_background) {
        m_driver->beginScene2D();
        m_driver->draw2DImage(m_background, engine::core::position2d<engine::s32>(0, 0),
                              engine::core::rect<engine::s32>(0, 0, 480, 320), nullptr,
                              engine::video::SColor(255, 255, 255, 255), false);
        m_driver->endScene2D();
    }
    if (m_menu)
        m_menu->Render();
}
