#pragma once
// The catalogue tab (view id 2): a navigation controller with a hidden bar
// whose root is the game list, with the game information page it pushes.
// Until the list is built the root page shows the catalogue's background,
// the list stays on the paid side, and the calls the catalogue makes on the
// list are traced once each.

#include "VUV/GameInformationViewController.h"
#include "VUV/VUVPlaceholder.h"
#include "platform/NavigationController.h"

#include <memory>

class VUV;

namespace vuv {

class CatalogViewController : public platform::NavigationController
{
public:
    CatalogViewController(VUV& catalogue, const VUVImageRef& background);
    ~CatalogViewController() override;

    // The catalogue's lists were (re)built.
    void setGameList();
    // A game's new-entry marker went.
    void loadIconList();
    // The catalogue closes.
    void removeViews();
    // The application resigns active.
    void unhighlightIcons();
    // Whether the list shows the paid games (left) or the free demos.
    bool leftSelected() const { return m_leftSelected; }
    void setLeftSelected(bool left);

    platform::ViewController& tableViewController() const { return *m_tableViewController; }
    const VUVPlaceholderCalls& calls() const { return m_calls; }

    std::unique_ptr<GameInformationViewController> m_infoViewController;

protected:
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    VUV& m_catalogue;
    std::unique_ptr<platform::ViewController> m_tableViewController;
    bool m_leftSelected = true;
    VUVPlaceholderCalls m_calls{ "CatalogViewController" };
};

} // namespace vuv
