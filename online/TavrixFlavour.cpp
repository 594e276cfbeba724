#include "online/TavrixFlavour.h"

#include "online/PN_API.h"
#include "online/TavrixClock.h"
#include "online/TavrixSocketFactory.h"

const TavrixFlavour kGameTavrixFlavour = {
    true, // trailingZeroGroup
    false, // appendFinalSeparator
    false, // requireContentLength
    false, // cancelKeepsAnswer
    false, // refusalIsNetworkError
    false, // postTimesOut
    2048, // requestBufferSize
    2048, // queryBufferSize
    2048, // tokenBufferSize
    TavrixClock::NowMs, // nowMs
    PN_DEBUG_OUT, // trace
    TavrixSocketFactory::GetSocket, // newSocket
};
