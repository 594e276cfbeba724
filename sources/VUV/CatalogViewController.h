#pragma once
// The catalogue tab (view id 2): a navigation controller with a hidden bar
// whose root is the game list, with the game information page it pushes for
// the game picked there. Coming on screen it closes a game page left open
// and shows the paid list again.
//
// Ownership: the tab owns both pages; the catalogue owns the tab from its
// opening to its closing.

#include "VUV/CatalogTableViewController.h"
#include "VUV/GameInformationViewController.h"
#include "platform/views/NavigationController.h"

#include <memory>

class VUV;

namespace vuv {

class CatalogViewController : public platform::NavigationController
{
public:
    CatalogViewController(VUV& catalogue, const VUVImageRef& background);
    ~CatalogViewController() override;

    // Shows the game page for the game at that index of the catalogue tab's
    // list; an index outside the list is ignored.
    void pushGameInfo(int index);
    // The game page closed: its row is no longer selected.
    void refreshMe();
    // The catalogue's lists were (re)built.
    void setGameList() { m_tableViewController->setGameList(); }
    // A game's news changed.
    void loadIconList() { m_tableViewController->loadIconList(); }
    // The catalogue closes.
    void removeViews();
    // The application resigns active: nothing is highlighted here.
    void unhighlightIcons() { }
    // Whether the list shows the paid games (left) or the free demos.
    bool leftSelected() const { return m_tableViewController->leftSelected(); }
    void setLeftSelected(bool left) { m_tableViewController->setLeftSelected(left); }

    CatalogTableViewController& tableViewController() const { return *m_tableViewController; }

    std::unique_ptr<GameInformationViewController> m_infoViewController;

protected:
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    VUV& m_catalogue;
    std::unique_ptr<CatalogTableViewController> m_tableViewController;
};

} // namespace vuv
