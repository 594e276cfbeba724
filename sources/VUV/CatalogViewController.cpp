/*
 * Holds the catalogue tab's two pages and moves between them. pushGameInfo turns an index into a
 * game, has the shared game page filled by prepare, then puts it on this stack through pushOn.
 * When the tab returns, viewWillAppear takes one page off above the root and viewDidAppear sets
 * the list back to paid, the side the game page reads to choose between full game and demo.
 */
#include "VUV/CatalogViewController.h"

#include "VUV/ReviewWriteViewController.h"
#include "VUV/VUV.h"
#include "VUV/VUVData.h"
#include "VUV/VUVGame.h"
#include "VUV/VUVTrace.h"
#include "VUV/VUVcStr.h"

namespace vuv {

namespace {

constexpr int kCatalogTitleText = 2;
constexpr int kViewId = 2;

} // namespace

CatalogViewController::CatalogViewController(VUV& catalogue, const VUVImageRef& background)
    : m_infoViewController(std::make_unique<GameInformationViewController>(catalogue, background)),
      m_catalogue(catalogue), m_tableViewController(std::make_unique<CatalogTableViewController>(catalogue, background))
{
    setTitle(VUVcStr::GetNSString(kCatalogTitleText));
    tabBarItem().setImage(catalogue.images().m_catalogTabIcon);
    m_tableViewController->setParent(this);
    setNavigationBarHidden(true);
    pushViewController(*m_tableViewController, true);
}

CatalogViewController::~CatalogViewController()
{
    trace(128, "Releasing CatalogViewController\n");
}

void CatalogViewController::pushGameInfo(int index)
{
    const VUVData& data = m_catalogue.data();
    // The range test comes before the cast to size_t, so a negative index is not used as a huge
    // one. An empty slot in the list ends in the same refusal.
    VUVGame* game = index >= 0 && index < data.m_catalogCount ? data.m_catalogList[size_t(index)] : nullptr;
    if (!game) {
        trace(1, "No game at index %d of the catalogue list\n", index);
        return;
    }
    m_infoViewController->prepare(*game, "", *this);
    if (game->m_isNew) {
        game->m_isNew = false;
        m_tableViewController->tableView().reloadData();
    }
    // Runs after prepare has cleared m_priceUpdated and the block above m_isNew, so both flags are
    // already down here.
    m_catalogue.savePricesStates();
    m_infoViewController->pushOn(*this);
}

void CatalogViewController::refreshMe()
{
    platform::TableView& table = m_tableViewController->tableView();
    if (const std::optional<platform::IndexPath> row = table.selectedRow())
        table.deselectRow(*row, true);
}

void CatalogViewController::removeViews()
{
    // The game page leaves the stack, unanimated, before its views are taken apart below.
    popToRootViewController(false);
    tabBarItem().setImage(nullptr);
    m_tableViewController->removeViews();
    m_infoViewController->removeViews();
}

// A game page left open on this tab closes when the tab comes back.
void CatalogViewController::viewWillAppear(bool animated)
{
    if (ReviewWriteViewController* review = m_catalogue.reviewPage())
        review->resignInputs();
    if (viewControllers().size() > 1)
        popViewController(animated);
    NavigationController::viewWillAppear(animated);
}

void CatalogViewController::viewDidAppear(bool animated)
{
    m_catalogue.setVisiblePageType(kViewId);
    m_tableViewController->resetToPaidList();
    NavigationController::viewDidAppear(animated);
}

} // namespace vuv
