#include "OrvixOverlay.h"

#include "NEW_STYLE_Game/OrvixState.h"

SocialOverlayFactory OrvixOverlay::Factory()
{
    return [](int languageSlot) -> std::unique_ptr<ISocialOverlay> {
        return std::make_unique<OrvixOverlay>(languageSlot);
    };
}

bool OrvixOverlay::TopScreen(int& state, bool& busy) const
{
    const orvix::OrvixState* top = m_orvix.GetStateAt(m_orvix.GetStackDepth());
    if (!top)
        return false;
    state = top->State();
    busy = top->IsProcess();
    return true;
}
