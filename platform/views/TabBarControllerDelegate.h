#pragma once
// What a tab bar controller tells its delegate: a tap selected a page.

namespace platform {

class TabBarController;
class ViewController;

class TabBarControllerDelegate
{
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual void didSelectViewController(TabBarController& tabs, ViewController& page) = 0;
};

} // namespace platform
