/*
 * Finds the point at which the catalogue's back button can be touched, by searching the window's
 * views for the shared back picture and mapping the found button's centre to root coordinates.
 */
#include "CatalogueBack.h"

#include "VUV/VUV.h"
#include "platform/views/Button.h"
#include "platform/views/Window.h"

namespace {

// The last shown button below the view (later views lie above) that wears
// the picture.
const platform::Button* TopButton(const platform::View& view, const platform::ImageRef& picture)
{
    // A hidden or fully transparent view rules out its whole subtree, whatever its children say.
    if (view.isHidden() || view.alpha() <= 0.0f)
        return nullptr;
    // Children are tried before the view itself, last one first, so the first match is the
    // topmost.
    const auto& subviews = view.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (const platform::Button* found = TopButton(**it, picture))
            return found;
    const auto* button = dynamic_cast<const platform::Button*>(&view);
    return button && button->isEnabled() && button->image(platform::ControlState::Normal) == picture ? button : nullptr;
}

} // namespace

bool CatalogueBack::Centre(const VUV& catalogue, float& x, float& y)
{
    const platform::ImageRef& picture = catalogue.images().m_backButtonImage;
    const platform::Button* back = picture ? TopButton(catalogue.window(), picture) : nullptr;
    if (!back)
        return false;
    const platform::ViewFrame bounds = back->bounds();
    back->toRoot().apply(bounds.centreX(), bounds.centreY(), x, y);
    return true;
}
