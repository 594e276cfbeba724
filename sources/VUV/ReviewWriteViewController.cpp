#include "VUV/ReviewWriteViewController.h"

#include "VUV/CatalogViewController.h"
#include "VUV/VUV.h"
#include "VUV/VUVTrace.h"
#include "VUV/VUVcStr.h"
#include "VUV/WhatsNewViewController.h"

namespace vuv {

namespace {

constexpr int kTitleText = 5;
constexpr int kViewId = 3;

} // namespace

ReviewWriteViewController::ReviewWriteViewController(VUV& catalogue, const VUVImageRef& background)
    : m_catalogue(catalogue), m_subVC(std::make_unique<platform::ViewController>())
{
    setTitle(VUVcStr::GetNSString(kTitleText));
    m_subVC->setTitle(title());
    tabBarItem().setImage(catalogue.images().m_feedbackTabIcon);
    m_subVC->setView(backgroundView(background));
    setNavigationBarHidden(true);
    pushViewController(*m_subVC, false);
}

ReviewWriteViewController::~ReviewWriteViewController()
{
    trace(128, "Releasing ReviewWriteViewController\n");
}

void ReviewWriteViewController::setGameList(VUVGame* const* list, int count)
{
    m_gameList = list;
    m_gameListCount = count;
    m_calls.heard("setGameList:count:");
}

void ReviewWriteViewController::removeViews()
{
    tabBarItem().setImage(nullptr);
    m_calls.heard("removeViews");
}

void ReviewWriteViewController::resignInputs()
{
    m_calls.heard("resignFirstResponder");
}

void ReviewWriteViewController::viewDidAppear(bool animated)
{
    m_catalogue.setVisiblePageType(kViewId);
    if (CatalogViewController* catalog = m_catalogue.catalogPage())
        catalog->setLeftSelected(true);
    if (WhatsNewViewController* first = m_catalogue.coverPage(0))
        first->setChangingView(true);
    NavigationController::viewDidAppear(animated);
}

} // namespace vuv
