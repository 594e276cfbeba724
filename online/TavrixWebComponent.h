#pragma once
// The game copy's web component: its host, path, version and game
// identifier come from the loaded server configuration (LoadConfig), after
// which a derived component makes its request object.

#include "online/TavrixObserver.h"
#include "online/TavrixWebComponentOf.h"

extern template class TavrixWebComponentOf<TavrixObserver>;

class TavrixWebComponent : public TavrixWebComponentOf<TavrixObserver>
{
public:
    TavrixWebComponent() : TavrixWebComponentOf(kGameTavrixFlavour) { }

    // Takes the service URL, version and game identifier from the server
    // configuration, which must be loaded first.
    virtual int LoadConfig();
};
