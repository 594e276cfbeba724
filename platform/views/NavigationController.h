#pragma once
// A stack of pages of which the top one shows, under a 44-point bar with its
// title unless the bar is hidden. Pushes and pops apply at once; whether
// they asked for animation is kept. The root page is never popped: a pop of
// it is refused with a logged line.

#include "platform/views/ViewController.h"

#include <vector>

namespace platform {

class Label;

class NavigationController : public ViewController
{
public:
    static constexpr float BAR_HEIGHT = 44.0f;

    NavigationController() = default;
    ~NavigationController() override;

    // A page another container holds already is refused, logged.
    void pushViewController(ViewController& page, bool animated);
    // The page popped, or null when only the root page is left.
    ViewController* popViewController(bool animated);
    void popToRootViewController(bool animated);
    ViewController* topViewController() const { return m_stack.empty() ? nullptr : m_stack.back(); }
    const std::vector<ViewController*>& viewControllers() const { return m_stack; }

    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    // Whether the last push or pop asked for animation.
    bool lastTransitionAnimated() const { return m_lastAnimated; }

protected:
    void loadView() override;
    ViewController* shownPage() const override { return topViewController(); }
    void forgetPage(ViewController& page) override;

private:
    void show(ViewController* from, bool animated);
    void updateBar();

    std::vector<ViewController*> m_stack;
    bool m_barHidden = false;
    bool m_lastAnimated = false;
    Label* m_bar = nullptr;
};

} // namespace platform
