#pragma once
// The bar of a tab bar controller: one tab per page, side by side, each
// with its item's picture and title (the selected tab lit, a disabled one
// faded) and its badge in a red mark. A touch on a tab is a tap on it.

#include "platform/views/View.h"

namespace platform {

class TabBarController;

class TabBar : public View
{
public:
    TabBar(TabBarController& owner, const ViewFrame& frame);

    // The tab under a point of the bar's own coordinates; -1 for none.
    int tabAt(ViewPoint local) const;
    // Where the tab of an index lies, in the bar's own coordinates.
    ViewFrame tabFrame(int index) const;
    // Where the tab's badge is drawn, given its text's width.
    static ViewFrame badgeFrame(const ViewFrame& tab, float textWidth);

    void touchBegan(const Touch& touch) override;
    void paint(ViewPainter& painter) const override;

private:
    void paintTab(ViewPainter& painter, int index) const;

    TabBarController& m_owner;
};

} // namespace platform
