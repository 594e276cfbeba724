#include "OrvixOverlay.h"

#include "NEW_STYLE_Game/OrvixMenu.h"
#include "NEW_STYLE_Game/OrvixState.h"

SocialOverlayFactory OrvixOverlay::Factory()
{
    return [](int languageSlot) -> std::unique_ptr<ISocialOverlay> {
        return std::make_unique<OrvixOverlay>(languageSlot);
    };
}

const orvix::OrvixState* OrvixOverlay::Top() const
{
    return m_orvix.GetStateAt(m_orvix.GetStackDepth());
}

bool OrvixOverlay::TopScreen(int& state, bool& busy) const
{
    const orvix::OrvixState* top = Top();
    if (!top)
        return false;
    state = top->State();
    busy = top->IsProcess() || top->ShowsLoading();
    return true;
}

bool OrvixOverlay::MenuItemCentre(int id, int& x, int& y) const
{
    const orvix::OrvixState* top = Top();
    if (!top)
        return false;
    const auto shown = [id](const orvix::OrvixMenu* menu) -> const orvix::OrvixMenuItem* {
        const orvix::OrvixMenuItem* item = menu ? menu->GetItemById(id) : nullptr;
        return item && item->IsVisible() ? item : nullptr;
    };
    // The page's own buttons first, as touches reach them first.
    const orvix::OrvixMenuItem* item = shown(top->GetShownPageMenu());
    if (!item)
        item = shown(top->GetMenu());
    if (!item)
        return false;
    // A whole point: touches keep whole pixels, and rounding half a pixel up
    // would leave a one-pixel-wide rectangle.
    const orvix::_TouchRect& rect = item->GetRect();
    x = rect.x + rect.width / 2;
    y = rect.y + rect.height / 2;
    return true;
}

bool OrvixOverlay::BackCentre(int& x, int& y) const
{
    const orvix::OrvixState* top = Top();
    return top && MenuItemCentre(top->BackItem(), x, y);
}
