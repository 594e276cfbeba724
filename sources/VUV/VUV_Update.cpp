// The catalogue's steps: one call of update a frame, by state.
#include "VUV/VUV.h"

#include "VUV/CatalogViewController.h"
#include "VUV/ReviewWriteViewController.h"
#include "VUV/VUVClock.h"
#include "VUV/VUVData.h"
#include "VUV/VUVLinkGrabber.h"
#include "VUV/VUVScreenshotLoader.h"
#include "VUV/VUVTrace.h"
#include "VUV/VUVUpdater.h"
#include "VUV/VUVcStr.h"
#include "VUV/WhatsNewViewController.h"
#include "platform/views/ActivityIndicatorView.h"
#include "platform/views/GlView.h"
#include "platform/window/StatusBar.h"
#include "platform/net/UrlOpener.h"
#include "platform/views/Window.h"

namespace {

// Centred across a screen 320 wide: 140 plus half of 40 is 160.
const platform::ViewFrame kSpinnerFrame{ 140.0f, 260.0f, 40.0f, 40.0f };

} // namespace

// Handles one state a call, so a state set during a step is first acted on in the next frame. The
// usual path is loading, probe, configuration, reading, then browsing, with rebuilding and links
// as detours from there.
void VUV::update()
{
    switch (m_state) {
    case VUV_STATE_LOADING:
        load();
        break;
    case VUV_STATE_PROBE:
        probe();
        break;
    case VUV_STATE_GET_CONFIG:
        getConfig();
        break;
    case VUV_STATE_READ_DATA:
        readData();
        break;
    case VUV_STATE_REBUILD:
        rebuild();
        break;
    case VUV_STATE_BROWSE:
    case VUV_STATE_SCROLL:
        browse();
        break;
    case VUV_STATE_OPEN_LINK:
        openLink();
        break;
    default:
        // Closing runs in PaintVUV.
        break;
    }
}

// Loading, one sub-step a frame so that the spinner keeps turning.
void VUV::load()
{
    switch (m_subState) {
    case 0:
        m_spinner = std::make_unique<platform::ActivityIndicatorView>(kSpinnerFrame);
        m_spinner->startAnimating();
        m_spinner->setAlpha(1.0f);
        glView().addSubview(*m_spinner);
        break;
    case 1:
        m_host->statusBar.setHidden(true);
        m_savedStatusBarOrientation = m_host->statusBar.orientation();
        m_coverFlow.m_dragOffset = 0;
        m_coverFlow.m_dragging = false;
        m_updater = std::make_unique<vuv::VUVUpdater>(*m_data);
        m_linkGrabber = std::make_unique<vuv::VUVLinkGrabber>(runLoop());
        break;
    case 2:
        m_data->InitVUVData();
        break;
    default:
        // The order is fixed: LoadTexts asserts that the buffers are allocated, and the pages made
        // by InitTabs take their pictures and texts while they are constructed.
        loadWindow();
        vuv::VUVcStr::AllocStringBuffers();
        vuv::VUVcStr::LoadTexts(m_language);
        InitTabs(glView());
        setOrientationOrtho();
        paintBackground();
        setOrientation();
        // Touches stay off through the probe and the configuration download, until readData has
        // filled the pages.
        window().setUserInteractionEnabled(false);
        m_linkGrabber->pokeConnectivity();
        setState(VUV_STATE_PROBE);
        // Returns without the increment below, because the new state has to begin with its own
        // sub-step 0.
        return;
    }
    ++m_subState;
}

// Any end of the connectivity poke lets the configuration download start.
void VUV::probe()
{
    if (m_linkGrabber->currentStatus() == vuv::VUVLinkGrabber::STATUS_POKE_PENDING)
        return;
    m_updater->initAndDownloadConfig();
    setState(VUV_STATE_GET_CONFIG);
}

void VUV::getConfig()
{
    // A failed download moves on just as a finished one does, so the catalogue opens without a
    // network too. The time limit counts from the start of this state and covers only the starting
    // and configuration phases.
    switch (m_updater->getState()) {
    case vuv::VUVUpdater::STATE_READY:
    case vuv::VUVUpdater::STATE_FAILED:
        setState(VUV_STATE_READ_DATA);
        break;
    case vuv::VUVUpdater::STATE_STARTING:
    case vuv::VUVUpdater::STATE_CONFIG:
        if (vuv::VUVClock::now() - m_stateStartTime > kConfigTimeout)
            setState(VUV_STATE_READ_DATA);
        break;
    default:
        break;
    }
}

void VUV::readData()
{
    // One frame shows the spinner before the heavy read.
    if (m_subState == 0) {
        // Nothing else happens in this call, so the frame is shown before the next call blocks on
        // the reading.
        m_subState = 1;
        return;
    }
    vuv::VUVData& d = *m_data;
    d.ReadConfig();
    d.setPriceUpdatedValues();
    d.savePricesStates();
    // The pack index comes before loadEntries, where the entries look for their packs. Sorting
    // comes before buildLists, so that the lists are made from sorted games, and the cover
    // positions come after the lists.
    vuv::VUVGame::ReadPackIndex();
    d.UnpackDemoFiles();
    loadEntries();
    vuv::VUVData::s_mainGameShortTitle = vuv::VUVGame::getMainShortTitle();
    d.SortGamesByName();
    buildLists();
    vuv::trace(8, "Allocating arrays\n");
    vuv::trace(8, "Loading error messages\n");
    vuv::trace(8, "Calculating cover startup positions\n");
    InitCoverStartPositions();
    vuv::trace(8, "Finished loading\n");
    setState(VUV_STATE_BROWSE);
    window().setUserInteractionEnabled(true);
    // Reveals the overlay controls, which the page's constructor had hidden.
    m_coverPage1->show();
    m_coverPage2->show();
    setSpinnerAlpha(0.0f);
}

// The lists, and the pages that show them.
void VUV::buildLists()
{
    m_data->MakeLists();
    m_catalogPage->setGameList();
    // The review page gets a bare pointer and a count, so it must be handed the list again after
    // each MakeLists.
    m_reviewPage->setGameList(m_data->m_catalogList.data(), m_data->m_catalogCount);
}

// Each entry finds its pack and reads what it shows.
void VUV::loadEntries()
{
    vuv::VUVData& d = *m_data;
    for (int i = 0; i < d.m_gameCount; ++i) {
        d.m_games[size_t(i)]->CheckForStatus();
        d.m_games[size_t(i)]->LoadRes();
    }
}

void VUV::rebuild()
{
    loadEntries();
    buildLists();
    InitCoverStartPositions();
    m_data->savePricesStates();
    setState(VUV_STATE_BROWSE);
    // The selected game's screenshots are loaded again.
    m_shotsIndex = -1;
    setSpinnerAlpha(0.0f);
}

void VUV::browse()
{
    // The flag is cleared before the state changes, so one request causes one rebuild.
    if (m_rebuildWanted) {
        m_rebuildWanted = false;
        setState(VUV_STATE_REBUILD);
        return;
    }
    vuv::VUVData& d = *m_data;
    // Phases 1 and 4 mean that runDownloads found nothing more to fetch. For example, with two
    // changed entries phase 0 becomes 1; the next frame sets m_reinitCount to 0, asks for a
    // rebuild and sets the phase to -1, which runDownloads leaves alone.
    if (d.m_updatePhase == 1 || d.m_updatePhase == 4) {
        if (d.m_reinitCount > 0) {
            d.m_reinitCount = 0;
            setSpinnerAlpha(1.0f);
            setState(VUV_STATE_REBUILD);
        }
        d.m_updatePhase = -1;
        return;
    }
    // A frame that starts a download does no paging or cover animation.
    if (runDownloads())
        return;
    changePage();
    // changePage may have set this flag a moment ago, in which case the pages get the new game in
    // the same frame.
    if (m_shotsReady) {
        sendGameToCoverPages();
        m_shotsReady = false;
    }
    animateCovers();
}

// Starts one background download a frame while the network allows; true
// when one was started.
bool VUV::runDownloads()
{
    vuv::VUVUpdater& updater = *m_updater;
    if (updater.getState() != vuv::VUVUpdater::STATE_READY || !(updater.iswifiAvailable() || updater.isEDGEAvailable()))
        return false;
    vuv::VUVData& d = *m_data;
    bool demo = false;
    if (vuv::VUVGame* game = nextDownload(demo)) {
        if (demo) {
            // Marked before the download starts: nextDownload picks only missing demos, so this
            // one is not chosen again. m_demoDownloading holds back the other demos, while packs
            // can still be fetched.
            game->m_demoState = vuv::VUVGame::DEMO_DOWNLOADING;
            d.m_demoDownloading = true;
            updater.DownloadDemoFiles(game);
        } else {
            updater.UpdateGame(game);
        }
        return true;
    }
    if (d.m_updatePhase == 0)
        d.m_updatePhase = d.m_reinitCount > 0 ? 1 : 4;
    else if (d.m_updatePhase == 3)
        d.m_updatePhase = 4;
    return false;
}

// Packs go before demos, and within each kind the first game in the list wins. demo tells the
// caller which kind was found and means nothing when the result is null.
vuv::VUVGame* VUV::nextDownload(bool& demo) const
{
    const vuv::VUVData& d = *m_data;
    demo = false;
    for (int i = 0; i < d.m_gameCount; ++i) {
        if (d.m_games[size_t(i)]->wantsPack())
            return d.m_games[size_t(i)];
    }
    if (d.m_demoDownloading)
        return nullptr;
    demo = true;
    for (int i = 0; i < d.m_gameCount; ++i) {
        vuv::VUVGame& game = *d.m_games[size_t(i)];
        if (game.hasDemo() && game.m_demoState == vuv::VUVGame::DEMO_MISSING)
            return &game;
    }
    return nullptr;
}

void VUV::changePage()
{
    // While a load is running the page change is left pending, and m_previousPage keeps the old
    // value so that a later frame still notices it.
    if (m_previousPage != m_currentPage && !m_shotsLoading) {
        m_previousPage = m_currentPage;
        InitCoverStartPositions();
        startScreenshotLoad();
    }
    // After a load started just above, either m_shotsLoading is set or m_shotsIndex already equals
    // the selection, so no second load starts here.
    if (!m_shotsLoading && selection() != m_shotsIndex)
        startScreenshotLoad();
}

// The pages show the newly selected game at once, without its screenshots,
// and again once the loader has read them.
void VUV::startScreenshotLoad()
{
    // Set before the loader is called, because screenshotsLoaded, which clears it, may run inside
    // this very method. The request is kept apart from the selection, which can move while the
    // loader works.
    m_shotsLoading = true;
    m_shotsRequest = selection();
    for (int slot = 0; slot < 3; ++slot)
        coverPage(slot)->grayScreen();
    m_shotsReady = true;
    vuv::VUVGame* game = m_shotsRequest < GetGameCount() ? GetGameList()[m_shotsRequest] : nullptr;
    if (!game || !m_screenshots->start(*game))
        screenshotsLoaded(nullptr, nullptr);
}

void VUV::screenshotsLoaded(vuv::VUVGame* game, vuv::VUVImageRef shot)
{
    // The pages are being taken down, so a late result is dropped.
    if (m_state == VUV_STATE_QUIT)
        return;
    if (game) {
        game->SetScreenshots(std::move(shot));
        FreeScreenshots();
    }
    // Also for a list without that entry: an empty page asks no more.
    m_shotsIndex = m_shotsRequest;
    m_shotsReady = true;
    m_shotsLoading = false;
}

// An index outside the list sends null, which lets the pages clear their texts for an empty list.
void VUV::sendGameToCoverPages()
{
    vuv::VUVGame* game =
        m_shotsRequest >= 0 && m_shotsRequest < GetGameCount() ? GetGameList()[m_shotsRequest] : nullptr;
    for (int slot = 0; slot < 3; ++slot)
        coverPage(slot)->setGame(game);
}

void VUV::openLink()
{
    if (!m_debugMode)
        setSpinnerAlpha(1.0f);
    const int status = m_linkGrabber->currentStatus();
    // An idle grabber has nothing under way, so it counts as a failure; otherwise this state would
    // wait for ever.
    if (status == vuv::VUVLinkGrabber::STATUS_FAILED || status == vuv::VUVLinkGrabber::STATUS_IDLE) {
        linkFailed();
    } else if (status == vuv::VUVLinkGrabber::STATUS_GOOD_LINK && !m_linkOpened) {
        platform::UrlOpener::open(m_linkGrabber->getFinalLink());
        m_linkOpened = true;
    }
}
