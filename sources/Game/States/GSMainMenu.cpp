// The main-menu state's life: entering (which starts the loading), the
// frame, drawing, leaving and the promotion catalogue.

#include "Game/States/GSMainMenu.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "Data/Settings/SkaterConfiguration.h"
#include "EventManager/EventManager.h"
#include "EventManager/Events/EvLanguageChange.h"
#include "Game/Menus/LoadingMenu.h"
#include "Game/Menus/SpinMenu.h"
#include "Game/Menus/SubSpinMenuFramework.h"
#include "Game/Menus/SwfMenu.h"
#include "IO/Audio/MusicPlayer.h"
#include "IO/Audio/SoundManager.h"
#include "StateMachine/StateMachine.h"
#include "Utils/SceneNodeTraverseTools.h"
#include "VUV/VUV.h"
#include "platform/runloop/MainThread.h"
#include "video/IVideoDriver.h"

#include <algorithm>

namespace {

// The generic characters' items carry a texture of their own, which goes
// with the menu.
struct GenericTexture
{
    unsigned item;
    const char* name;
};
constexpr GenericTexture kGenericTextures[] = { { 6, "generic_guy.tga" }, { 7, "diffuse_gen_girl.tga" } };

constexpr double kMenuLoadingInterval = 0.1;
constexpr double kCatalogueInterval = 1.0 / 30.0;
const engine::video::SColor kBlack(255, 0, 0, 0);

void StopAllSounds()
{
    if (SoundManager* sounds = Application::GetInstance().m_soundManager)
        sounds->stopAllSounds(0, true);
}

void ClearToBlack(engine::video::IVideoDriver* driver)
{
    if (!driver)
        return;
    driver->setClearColor(kBlack);
    driver->clearBuffers(engine::video::ECB_COLOR | engine::video::ECB_DEPTH);
}

} // namespace

GSMainMenu::GSMainMenu()
{
    if (EventManager* bus = Application::GetInstance().m_eventManager)
        bus->attach(EV_SET_LANGUAGE_MAIN_MENU, this);
}

GSMainMenu::~GSMainMenu()
{
    if (EventManager* bus = Application::GetInstance().m_eventManager)
        bus->detach(EV_SET_LANGUAGE_MAIN_MENU, this);
    // A state deleted without its dtor (the application quitting) still
    // leaves nothing behind.
    dtor(nullptr);
}

unsigned GSMainMenu::CurrentItem(int carousel) const
{
    const SubSpinMenuFramework* spin = m_spinMenus[carousel];
    return spin && spin->m_count > 0 ? spin->m_position % spin->m_count : 0;
}

void GSMainMenu::ctor(const StateMachine*)
{
    Application& app = Application::GetInstance();
    // The loading movie keeps its own tip.
    m_loadingScreen.Show(Application::s_videoDriver, LoadingScreen::Tip::Movie);
    app.SetAnimationInterval(kMenuLoadingInterval);
    m_loadStep = 0;
    m_loaded = false;
    m_reloadingTexts = false;
    app.m_inGame = false;
    m_versionText.clear();
    AdvanceLoading();
    if (app.m_musicPlayer)
        app.m_musicPlayer->setToPaused(false);
}

void GSMainMenu::dtor(const StateMachine*)
{
    DeletePreviews();
    RemoveCharacterTextures();
    DeleteSkaterConfigs();
    DeleteCarousels();
    m_loadingScreen.Hide();
    delete m_menu;
    m_menu = nullptr;
    m_versionText.clear();
}

void GSMainMenu::RemoveCharacterTextures()
{
    SubSpinMenuFramework* characters = m_spinMenus[CAROUSEL_CHARACTERS];
    if (!characters)
        return;
    for (const GenericTexture& generic : kGenericTextures) {
        if (generic.item < characters->m_count)
            SceneNodeTraverseTools::ReplaceTexture(characters->m_nodes[generic.item], generic.name, nullptr);
    }
}

void GSMainMenu::DeleteSkaterConfigs()
{
    for (SkaterConfiguration*& config : m_skaterConfigs) {
        delete config;
        config = nullptr;
    }
}

void GSMainMenu::DeleteCarousels()
{
    for (SubSpinMenuFramework*& carousel : m_spinMenus) {
        delete carousel;
        carousel = nullptr;
    }
}

int GSMainMenu::Progress() const
{
    // A movie may ask for any number of text tables, negative ones too.
    const int steps = m_reloadingTexts ? std::max(m_menuTextCount, 0) + kReloadStepsBeforeTables : kProgressSteps;
    return m_loadStep * 100 / steps;
}

void GSMainMenu::AdvanceLoading()
{
    m_loadingScreen.Update(Progress());
    const int step = m_loadStep++;
    if (m_reloadingTexts)
        LoadTxtIncremental(step);
    else
        LoadIncremental(step);
}

void GSMainMenu::update(StateMachine* sm)
{
    MAIN_THREAD_ONLY();
    Application& app = Application::GetInstance();
    if (!m_loaded) {
        AdvanceLoading();
        return;
    }
    if (m_startVUV) {
        m_startVUV = false;
        StopAllSounds();
        if (m_menu)
            dtor(sm);
        StartVUV();
        return;
    }
    if (!m_menu) {
        // Torn down for the catalogue: rebuilt once it has closed.
        if (app.m_vuv)
            return;
        ctor(sm);
        m_current3DMenu = 0;
        ResetGlState();
        app.m_savedTimerSpeed = 1.0f;
        return;
    }
    if (m_startGame) {
        // Deletes this state: nothing of it is touched afterwards.
        sm->_switchState(app.GetManagerFactory().CreatePlayState());
        StopAllSounds();
        return;
    }
    GameMenu::Update();
    UpdateCarouselFeedback();
}

// The catalogue drew with GL directly but put GL back as the driver keeps
// it, so the driver alone restores the frame: its state caches stay true.
void GSMainMenu::ResetGlState()
{
    ClearToBlack(Application::s_videoDriver);
}

GameMenu* GSMainMenu::GetShownMenu() const
{
    if (m_loaded && m_menu)
        return const_cast<GSMainMenu*>(this);
    return m_loadingScreen.GetMenu();
}

void GSMainMenu::draw(const StateMachine*)
{
    if (m_loaded && m_menu) {
        GameMenu::Render();
        return;
    }
    // The menu's loading screen never shows without its background.
    if (m_loadingScreen.HasBackground())
        m_loadingScreen.Draw();
}

void GSMainMenu::onEvent(const IEvent* event, const EventManager*)
{
    if (event && event->getEventID() == EV_SET_LANGUAGE_MAIN_MENU)
        StartIncrementalTxtLoading(static_cast<const EvSetLanguageMainMenu*>(event)->m_language);
}

void GSMainMenu::StartVUV()
{
    Application& app = Application::GetInstance();
    if (app.m_vuv)
        return;
    const int language = std::clamp(app.m_language, 0, Application::kLanguageCount - 1);
    app.m_vuv = app.CreateVUV(language);
    if (!app.m_vuv) {
        Logs::errorf("the promotion catalogue could not be made; the main menu comes back");
        return;
    }
    app.SetStatusBarPortrait();
    ClearToBlack(Application::s_videoDriver);
    app.SetAnimationInterval(kCatalogueInterval);
}
