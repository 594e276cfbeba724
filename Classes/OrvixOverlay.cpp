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
    const orvix::OrvixMenu* menu = top ? top->GetMenu() : nullptr;
    const orvix::OrvixMenuItem* item = menu ? menu->GetItemById(id) : nullptr;
    if (!item || !item->IsVisible())
        return false;
    // A whole point: touches keep whole pixels, and rounding half a pixel up
    // would leave a one-pixel-wide rectangle.
    const orvix::_TouchRect& rect = item->GetRect();
    x = rect.x + rect.width / 2;
    y = rect.y + rect.height / 2;
    return true;
}
