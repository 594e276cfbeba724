// The automats. "Player.graphml" is the skater's base automat, which turns
// the pad into rides, pushes and jumps; every script object falls back to it
// when its own automat runs away.

#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/SkaterFilesWriter.h"

void WriteAutomatSamples(PackFolder& pack)
{
    pack.add("Player.graphml", packkit::SkaterFilesWriter::BaseAutomat());
}
