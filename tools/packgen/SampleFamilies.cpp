#include "SampleFamilies.h"

void WriteSamples(PackFolder& pack)
{
    // Resource ids follow this order; families only append.
    static void (*const kFamilies[])(PackFolder&) = {
        WriteTextSamples,        WriteConstantSamples,         WriteInventorySamples, WriteAutomatSamples,
        WriteServiceSamples,     WriteCatalogueSamples,        WriteWorldSamples,     WriteOverlaySamples,
        WriteWorldEffectSamples, WriteCatalogueServiceSamples, WriteSoundSamples,     WriteMenuMovieSamples,
    };
    for (auto family : kFamilies)
        family(pack);
}
