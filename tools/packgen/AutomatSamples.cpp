// The automats. "Player.graphml" is the one every script object falls back to
// when its own automat runs away; until the skater's script functions exist it
// only settles into a resting state.

#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/AutomatAssembler.h"

namespace {

std::vector<uint8_t> PlayerAutomat()
{
    packkit::AutomatAssembler automat("Player");
    const int entry = automat.State("entry");
    const int idle = automat.State("idle");
    automat.Always(entry, idle);
    return automat.Build();
}

} // namespace

void WriteAutomatSamples(PackFolder& pack)
{
    pack.add("Player.graphml", PlayerAutomat());
}
