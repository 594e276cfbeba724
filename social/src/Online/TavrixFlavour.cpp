#include "Online/TavrixFlavour.h"

#include "NEW_STYLE_Game/OVQPlatform.h"
#include "Online/PN_API.h"
#include "Online/TavrixSocketFactory.h"

namespace orvix {

const ::TavrixFlavour kTavrixFlavour = {
    false, // trailingZeroGroup
    true, // appendFinalSeparator
    true, // requireContentLength
    true, // cancelKeepsAnswer
    true, // refusalIsNetworkError
    true, // postTimesOut
    1024, // requestBufferSize
    1024, // queryBufferSize
    1024, // tokenBufferSize
    OVQGetMSCount, // nowMs
    PN_DEBUG_OUT, // trace
    TavrixSocketFactory::GetSocket, // newSocket
};

} // namespace orvix
