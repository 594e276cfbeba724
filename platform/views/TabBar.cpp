/*
 * Draws the row of tabs and turns a touch into a tab index for the owning controller. Pages,
 * selection and tab items are read from that controller at each paint and touch, so nothing here
 * has to be updated when they change. Painting and hit testing share tabFrame, which keeps the
 * touched tab the same as the drawn one.
 */
#include "platform/views/TabBar.h"

#include "platform/views/TabBarController.h"
#include "platform/text/TextMetrics.h"
#include "platform/graphics/ViewPainter.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

const Colour BAR{ 0.1f, 0.1f, 0.1f, 1.0f };
const Colour BAR_EDGE{ 0.3f, 0.3f, 0.3f, 1.0f };
const Colour UNSELECTED_TITLE{ 0.6f, 0.6f, 0.6f, 1.0f };
const Colour BADGE{ 0.85f, 0.1f, 0.1f, 1.0f };
constexpr float ICON_SIZE = 30.0f;
constexpr float DISABLED_ALPHA = 0.4f;
constexpr float UNSELECTED_SHADE = 0.6f;
const Font TITLE_FONT = Font::bold(10.0f);
const Font BADGE_FONT = Font::bold(13.0f);

TextStyle centred(const Font& font)
{
    TextStyle style;
    style.font = font;
    style.alignment = TextAlignment::Centre;
    return style;
}

Colour faded(Colour colour, float alpha)
{
    colour.a *= alpha;
    return colour;
}

} // namespace

TabBar::TabBar(TabBarController& owner, const ViewFrame& frame) : View(frame), m_owner(owner) { }

ViewFrame TabBar::tabFrame(int index) const
{
    // Counting at least one page avoids a division by zero on an empty bar. Four pages on 320
    // points give 80 each, so tab 2 starts at 160.
    const float w = width() / float(std::max<size_t>(m_owner.viewControllers().size(), 1));
    return { index * w, 0.0f, w, height() };
}

int TabBar::tabAt(ViewPoint local) const
{
    const int count = static_cast<int>(m_owner.viewControllers().size());
    if (count == 0 || !pointInside(local))
        return -1;
    // With 80-point tabs, x 170 gives 2. The cap keeps a point at the right edge on the last tab,
    // should rounding reach the count.
    return std::min(static_cast<int>(local.x / tabFrame(0).width), count - 1);
}

ViewFrame TabBar::badgeFrame(const ViewFrame& tab, float textWidth)
{
    const float w = std::max(18.0f, textWidth + 10.0f);
    // The badge starts 4 points right of the tab's middle, or further left where it would pass the
    // tab's right edge. In an 80-point tab at 0, text 20 wide gives width 30 at x 44; text 40 wide
    // gives width 50 at x 30.
    return { std::min(tab.x + tab.width / 2.0f + 4.0f, tab.x + tab.width - w), tab.y + 1.0f, w, 18.0f };
}

void TabBar::touchBegan(const Touch& touch)
{
    const int tab = tabAt(locationOf(touch));
    if (tab >= 0)
        m_owner.tapTab(tab);
}

void TabBar::paint(ViewPainter& painter) const
{
    const ViewFrame b = bounds();
    painter.fillRect(b, BAR);
    painter.fillRect({ b.x, b.y, b.width, 1.0f }, BAR_EDGE);
    for (int i = 0; i < int(m_owner.viewControllers().size()); ++i)
        paintTab(painter, i);
}

void TabBar::paintTab(ViewPainter& painter, int index) const
{
    const TabBarItem& item = m_owner.viewControllers()[index]->tabBarItem();
    const ViewFrame tab = tabFrame(index);
    const bool selected = index == m_owner.selectedIndex();
    const float alpha = item.isEnabled() ? 1.0f : DISABLED_ALPHA;
    // The light goes down first so that picture, title and badge lie over it; on a disabled tab
    // its alpha falls to 0.06.
    if (selected)
        painter.fillRect({ tab.x + 2.0f, tab.y + 2.0f, tab.width - 4.0f, tab.height - 4.0f },
                         { 1.0f, 1.0f, 1.0f, 0.15f * alpha });
    if (const ImageRef& icon = item.image()) {
        const ViewFrame box{ tab.x + (tab.width - ICON_SIZE) / 2.0f, tab.y + 3.0f, ICON_SIZE, ICON_SIZE };
        painter.drawImage(icon, icon->fitIn(box), alpha, selected ? 1.0f : UNSELECTED_SHADE);
    }
    if (!item.title().empty())
        painter.drawText(item.title(), centred(TITLE_FONT), faded(selected ? Colour::white() : UNSELECTED_TITLE, alpha),
                         { tab.x, tab.y + 34.0f, tab.width, 13.0f });
    if (!item.badge().empty()) {
        const float textWidth =
            painter.metrics().measure(item.badge(), BADGE_FONT, tab.width, 18.0f, LineBreak::TailTruncation).width;
        const ViewFrame badge = badgeFrame(tab, textWidth);
        painter.fillRect(badge, faded(BADGE, alpha));
        painter.drawText(item.badge(), centred(BADGE_FONT), faded(Colour::white(), alpha), badge);
    }
}

} // namespace platform
