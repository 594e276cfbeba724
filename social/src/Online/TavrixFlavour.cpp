#include "Online/TavrixFlavour.h"

#include "NEW_STYLE_Game/OVQPlatform.h"
#include "Online/PN_API.h"
#include "Online/TavrixSocketFactory.h"

namespace orvix {

const ::TavrixFlavour kTavrixFlavour = {
    false, true, true, true, true, 1024, 1024, 1024, OVQGetMSCount, PN_DEBUG_OUT, TavrixSocketFactory::GetSocket,
};

} // namespace orvix
