#include "OrvixOverlay.h"

SocialOverlayFactory OrvixOverlay::Factory()
{
    return [](int languageSlot) -> std::unique_ptr<ISocialOverlay> {
        return std::make_unique<OrvixOverlay>(languageSlot);
    };
}
