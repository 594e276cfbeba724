#include "VUV/CatalogViewController.h"

#include "VUV/ReviewWriteViewController.h"
#include "VUV/VUV.h"
#include "VUV/VUVTrace.h"
#include "VUV/VUVcStr.h"

namespace vuv {

namespace {

constexpr int kTitleText = 2;
constexpr int kViewId = 2;

} // namespace

CatalogViewController::CatalogViewController(VUV& catalogue, const VUVImageRef& background)
    : m_infoViewController(std::make_unique<GameInformationViewController>(background)), m_catalogue(catalogue),
      m_tableViewController(std::make_unique<platform::ViewController>())
{
    setTitle(VUVcStr::GetNSString(kTitleText));
    tabBarItem().setImage(catalogue.images().m_catalogTabIcon);
    m_tableViewController->setView(backgroundView(background));
    setNavigationBarHidden(true);
    pushViewController(*m_tableViewController, true);
}

CatalogViewController::~CatalogViewController()
{
    trace(128, "Releasing CatalogViewController\n");
}

void CatalogViewController::setGameList()
{
    m_calls.heard("setGameList");
}

void CatalogViewController::loadIconList()
{
    m_calls.heard("loadIconList");
}

void CatalogViewController::removeViews()
{
    popToRootViewController(false);
    tabBarItem().setImage(nullptr);
    m_calls.heard("removeViews");
}

void CatalogViewController::unhighlightIcons() { }

void CatalogViewController::setLeftSelected(bool left)
{
    m_leftSelected = left;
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
    setLeftSelected(true);
    NavigationController::viewDidAppear(animated);
}

} // namespace vuv
