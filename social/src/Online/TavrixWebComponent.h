#pragma once
// The overlay copy's web component: the shared component over the overlay's
// observer and flavour. It loads the bundle configuration "oconf.bar" from
// the overlay's resource folder and makes its request object as it is made,
// so every overlay component can send as soon as it exists.

#include "Online/TavrixObserver.h"
#include "online/TavrixWebComponentOf.h"

extern template class TavrixWebComponentOf<orvix::TavrixObserver>;

namespace orvix {

class TavrixWebComponent : public ::TavrixWebComponentOf<TavrixObserver>
{
public:
    TavrixWebComponent();

    // "GGI" becomes the game identifier, "PEntaroURL" the service URL (split
    // into host and path), "PNPHPVerNo" the version. 0, traced, when the
    // file is missing; 1 otherwise.
    int LoadConfig();
};

} // namespace orvix
