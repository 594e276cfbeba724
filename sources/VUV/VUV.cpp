// The catalogue object: construction and destruction, the states' entry,
// the frame (MustRender, PaintVUV), the page look-ups and the hooks the
// data calls back through. The steps are in VUV_Update.cpp, tabs, pictures
// and closing in VUV_Tabs.cpp, the cover flow in VUV_CoverFlow.cpp, links
// and alerts in VUV_Links.cpp.
#include "VUV/VUV.h"

#include "VUV/CatalogViewController.h"
#include "VUV/ReviewWriteViewController.h"
#include "VUV/VUVClock.h"
#include "VUV/VUVData.h"
#include "VUV/VUVFiles.h"
#include "VUV/VUVLinkGrabber.h"
#include "VUV/VUVScreenshotLoader.h"
#include "VUV/VUVTexture.h"
#include "VUV/VUVTrace.h"
#include "VUV/VUVUpdater.h"
#include "VUV/VUVcStr.h"
#include "VUV/WhatsNewViewController.h"
#include "glesext/GlCheck.h"
#include "platform/views/ActivityIndicatorView.h"
#include "platform/views/AlertView.h"
#include "platform/graphics/GlStateGuard.h"
#include "platform/window/StatusBar.h"
#include "platform/views/TabBarController.h"
#include "platform/views/Window.h"

#include <GLES/gl.h>

#include <cassert>
#include <cstdio>

VUV* VUV::s_vuvInstance = nullptr;

namespace {

// Written by the start-up information request, which the main menu sends first.
const char kInstallDateFile[] = "dateI";

} // namespace

// Leaves m_host null, which is how the destructor, MustRender and PaintVUV recognise a catalogue
// with nothing built.
VUV::VUV() = default;

VUV::VUV(const Host& host, int language)
    : m_host(std::make_unique<const Host>(host)), m_savedStatusBarOrientation(host.statusBar.orientation()),
      m_language(language)
{
    assert(!s_vuvInstance && "one catalogue at a time");
    // Set before the data is made, so code run by the constructors below already finds the live
    // catalogue.
    s_vuvInstance = this;
    // VUVHooks is a private base, so the conversion has to be made here, inside the class;
    // make_unique could not do it.
    m_data = std::make_unique<vuv::VUVData>(language, static_cast<vuv::VUVHooks&>(*this));
    m_screenshots = std::make_unique<vuv::VUVScreenshotLoader>();
    char path[vuv::kPathSize];
    // Without it the catalogue loads all the same: the date is only sent.
    if (!vuv::GetFileName(kInstallDateFile, true, path) || !vuv::fileExists(path))
        vuv::trace(1, "ERROR: Make sure you have called 'VUVSendGameInfo' from a VUVSendInfo object\n");
    setState(VUV_STATE_LOADING);
}

VUV::~VUV()
{
    // An object made by the protected constructor never set s_vuvInstance, so it must not clear it
    // either.
    if (!m_host)
        return;
    std::puts("VUV Destructor!");
    // The workers first: nothing runs on while the rest goes.
    m_screenshots.reset();
    m_updater.reset();
    m_alert.reset();
    m_blackView.reset();
    m_host->statusBar.setOrientation(m_savedStatusBarOrientation);
    // The window lets go of the controller while it still exists; it is destroyed further down.
    if (m_tabBarController)
        m_host->window.removeController(*m_tabBarController);
    // The GL view is only lent and the cover pages host it, so it moves back to the window before
    // those pages are destroyed.
    moveGlViewToWindow();
    m_linkGrabber.reset();
    m_spinner.reset();
    m_catalogPage.reset();
    m_reviewPage.reset();
    m_coverPage0.reset();
    m_coverPage1.reset();
    m_coverPage2.reset();
    m_tabBarController.reset();
    vuv::VUVGame::FreePackIndex();
    m_data.reset();
    m_images = vuv::VUVSharedImages();
    m_bgTexture.reset();
    m_langTexture[0].reset();
    m_langTexture[1].reset();
    vuv::VUVcStr::Free();
    // Cleared last, so the teardown above can still reach the catalogue through it.
    s_vuvInstance = nullptr;
}

void DestroyVUV(VUV* vuv)
{
    delete vuv;
}

void VUV::setState(int state)
{
    // Once the tab bar exists, cover pages 1 and 2 must exist too, as they are used unchecked.
    // While loading there is no tab bar and this is skipped.
    if (state == VUV_STATE_BROWSE && m_tabBarController) {
        setTabItemsEnabled(true);
        m_coverPage1->enableBackButton();
        m_coverPage2->enableBackButton();
    }
    // Entering a state, even the current one again, restarts its sub-steps and its clock.
    m_subState = 0;
    m_state = state;
    m_stateStartTime = vuv::VUVClock::now();
}

// The frame -------------------------------------------------------------------

bool VUV::wantsFrame() const
{
    // The steps run inside PaintVUV, so answering false stops the state machine as well as the
    // drawing. These two states must go on whichever page is visible.
    if (m_state == VUV_STATE_OPEN_LINK || m_state == VUV_STATE_QUIT)
        return true;
    if (!m_tabBarController || !m_coverPage0 || !m_coverPage1 || !m_coverPage2)
        return true;
    // These page types are not slots: type 1 is cover page 0, type 0 is cover page 1 and type 4 is
    // cover page 2.
    switch (m_visiblePageType) {
    case 1:
        return m_coverPage0->shouldRender();
    case 0:
        return m_coverPage1->shouldRender();
    case 4:
        return m_coverPage2->shouldRender();
    default:
        return false;
    }
}

bool VUV::MustRender()
{
    if (!m_host)
        return false;
    // Taken in before the question, so that a result can make this very frame wanted, and taken in
    // even when nothing is drawn.
    takeWorkerResults();
    return wantsFrame();
}

void VUV::takeWorkerResults()
{
    if (m_updater)
        m_updater->drainResults();
    vuv::VUVScreenshotLoader::Result loaded;
    // One screenshot result at most is taken per call; a further one waits for the next frame.
    if (m_screenshots && m_screenshots->collect(loaded))
        screenshotsLoaded(loaded.game, loaded.shot);
}

int VUV::PaintVUV()
{
    if (!m_host || !wantsFrame())
        return 0;
    // Read once, before the step, so the look-ups by m_currentPage agree on the page during the
    // frame.
    if (m_state != VUV_STATE_LOADING && m_tabBarController)
        m_currentPage = m_tabBarController->selectedViewController();
    // The engine's driver caches the GL state: whatever the catalogue sets
    // is put back before the frame goes on.
    const platform::GlStateGuard kept;
    kept.disableAll();
    GL_CHECK(glClearColor(0.0f, 0.0f, 0.0f, 1.0f));
    GL_CHECK(glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
    GL_CHECK(glEnable(GL_BLEND));
    GL_CHECK(glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
    setOrientation();
    // The step may change m_state. The switch below reads it afterwards, so the new state's
    // picture is drawn in the same frame.
    update();
    setOrientationOrtho();
    switch (m_state) {
    case VUV_STATE_READ_DATA:
    case VUV_STATE_REBUILD:
    case VUV_STATE_PROBE:
    case VUV_STATE_GET_CONFIG:
        paintBackground();
        break;
    case VUV_STATE_BROWSE:
    case VUV_STATE_SCROLL:
    case VUV_STATE_OPEN_LINK:
        if (slotOf(m_currentPage) < SLOT_CATALOG) {
            paintBackground();
            paintCovers();
        }
        break;
    case VUV_STATE_QUIT:
        // Returning 1 tells the view to destroy the catalogue; the guard still puts the GL state
        // back on this way out.
        if (closeStep())
            return 1;
        break;
    default:
        break;
    }
    setOrientationOrtho();
    return 0;
}

// Page look-ups ----------------------------------------------------------------

bool VUV::settled() const
{
    // Browsing, not gliding: the covers stand.
    if (!m_host || m_state != VUV_STATE_BROWSE || m_rebuildWanted || !m_updater || downloading())
        return false;
    // The page on screen, which the frames take up only while it shows covers.
    const platform::ViewController* shown = m_tabBarController ? m_tabBarController->selectedViewController() : nullptr;
    // Right after a tab change the selected page differs from m_currentPage until the next painted
    // frame, and the list and index still belong to the old page.
    return coverPage(slotOf(shown)) && shown == m_currentPage && m_shotsIndex == GetGameIndex();
}

bool VUV::screenshotAtFull() const
{
    const platform::ViewController* shown = m_tabBarController ? m_tabBarController->selectedViewController() : nullptr;
    const vuv::WhatsNewViewController* page = coverPage(slotOf(shown));
    // A page without covers answers true, so a wait for full brightness ends there too.
    return !page || page->screenshotAtFull();
}

bool VUV::downloading() const
{
    // m_updater is used unchecked; settled tests it before calling this.
    const vuv::VUVUpdater& updater = *m_updater;
    switch (updater.getState()) {
    case vuv::VUVUpdater::STATE_FAILED:
        return false;
    case vuv::VUVUpdater::STATE_READY: {
        // Without a network, downloads still to be made cannot start, so they do not count as
        // under way.
        if (!(updater.iswifiAvailable() || updater.isEDGEAvailable()))
            return false;
        bool demo = false;
        return nextDownload(demo) || m_data->m_demoDownloading || m_data->m_updatePhase != -1;
    }
    default:
        return true;
    }
}

int VUV::slotOf(const platform::ViewController* page) const
{
    // Before the tabs are made the page pointers are null as well, and a null page would match
    // slot 0 in the loop.
    if (!page)
        return SLOT_OTHER;
    const platform::ViewController* order[] = { m_coverPage0.get(), m_coverPage1.get(), m_coverPage2.get(),
                                                m_catalogPage.get() };
    for (int slot = 0; slot < 4; ++slot) {
        if (page == order[slot])
            return slot;
    }
    return SLOT_OTHER;
}

vuv::VUVGame* const* VUV::GetGameList() const
{
    const vuv::VUVData& d = *m_data;
    // Ordered by slot, 0 to 4, like the counts in GetGameCount. A page that is neither a cover
    // page nor the catalogue, or no page at all, gets the sorted list.
    const vuv::VUVData::GameList* lists[] = { &d.m_coverList0, &d.m_coverList1, &d.m_coverList2, &d.m_catalogList,
                                              &d.m_sortedList };
    return lists[slotOf(m_currentPage)]->data();
}

int VUV::GetGameCount() const
{
    const vuv::VUVData& d = *m_data;
    const int counts[] = { d.m_coverCount0, d.m_coverCount1, d.m_coverCount2, d.m_catalogCount, d.m_sortedCount };
    return counts[slotOf(m_currentPage)];
}

int VUV::GetGameIndex() const
{
    const int slot = slotOf(m_currentPage);
    return slot < SLOT_CATALOG ? m_data->m_selected[slot] : 0;
}

int& VUV::selection()
{
    const int slot = slotOf(m_currentPage);
    // Zeroed on each call, so a value written for a page without covers is not read back by the
    // next call.
    m_noSelection = 0;
    return coverPage(slot) ? m_data->m_selected[slot] : m_noSelection;
}

vuv::WhatsNewViewController* VUV::coverPage(int slot) const
{
    const std::unique_ptr<vuv::WhatsNewViewController>* pages[] = { &m_coverPage0, &m_coverPage1, &m_coverPage2 };
    return slot >= 0 && slot < 3 ? pages[slot]->get() : nullptr;
}

vuv::WhatsNewViewController* VUV::previousCoverPage() const
{
    const int slot = slotOf(m_previousPage);
    // m_previousPage may be null or a page without covers; both give null.
    return slot < SLOT_CATALOG ? coverPage(slot) : nullptr;
}

void VUV::FreeScreenshots()
{
    vuv::VUVData& d = *m_data;
    const vuv::VUVData::GameList* lists[] = { &d.m_coverList0, &d.m_coverList1, &d.m_coverList2 };
    const int counts[] = { d.m_coverCount0, d.m_coverCount1, d.m_coverCount2 };
    for (int i = 0; i < d.m_gameCount; ++i) {
        vuv::VUVGame* game = d.m_games[size_t(i)];
        bool selected = false;
        for (int slot = 0; slot < 3; ++slot) {
            const int s = d.m_selected[slot];
            // An index of -1 or past the list's count protects nothing. A game selected on one
            // cover page stays protected even if the other two have something else selected.
            selected = selected || (s >= 0 && s < counts[slot] && (*lists[slot])[size_t(s)] == game);
        }
        if (!selected)
            game->ReleaseScreenshots();
    }
}

void VUV::savePricesStates()
{
    m_data->savePricesStates();
}

// Hooks ------------------------------------------------------------------------

bool VUV::paidSideShown() const
{
    // Before the catalogue page is made, the paid side counts as shown.
    return !m_catalogPage || m_catalogPage->leftSelected();
}

void VUV::setNewsBadge(const char*)
{
    // The text passed in is not used; the table works out its badge itself.
    if (m_catalogPage)
        m_catalogPage->tableViewController().updateBadge();
}

void VUV::requestRebuild()
{
    // Only a flag, so several requests before the rebuild lead to one, and the data is not changed
    // under the caller.
    m_rebuildWanted = true;
    setSpinnerAlpha(1.0f);
}

void VUV::setSpinnerAlpha(float alpha)
{
    // The data can call the hooks while there is no spinner yet.
    if (m_spinner)
        m_spinner->setAlpha(alpha);
}
