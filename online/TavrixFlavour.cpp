#include "online/TavrixFlavour.h"

#include "online/PN_API.h"
#include "online/TavrixClock.h"
#include "online/TavrixSocketFactory.h"

const TavrixFlavour kGameTavrixFlavour = {
    true,
    false,
    false,
    false,
    false,
    2048,
    2048,
    2048,
    TavrixClock::NowMs,
    PN_DEBUG_OUT,
    TavrixSocketFactory::GetSocket,
};
