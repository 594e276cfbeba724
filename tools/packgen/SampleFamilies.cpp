#include "SampleFamilies.h"

#include "PackFolder.h"

void WriteSamples(PackFolder& pack)
{
    // Resource ids follow this order; families only append.
    // One family a line, so that branches adding families merge by taking
    // both lines (.gitattributes).
    // clang-format off
    static void (*const kFamilies[])(PackFolder&) = {
        WriteTextSamples,
        WriteConstantSamples,
        WriteInventorySamples,
        WriteAutomatSamples,
        WriteServiceSamples,
        WriteCatalogueSamples,
        WriteWorldSamples,
        WriteOverlaySamples,
        WriteWorldEffectSamples,
        WriteCatalogueServiceSamples,
        WriteSoundSamples,
        WriteOverlayFontSamples,
        WriteOverlayArtSamples,
        WriteFontSamples,
        WriteAnimatedObjectSamples,
        WriteSkaterSamples,
        WriteLevelSceneSamples,
        WriteMenuMovieSamples,
        WriteCatalogueWindowSamples,
        WriteCarouselSamples,
        WriteMainMenuSamples,
        WriteInGameMenuSamples,
        WriteMusicFolderSamples,
        WriteLogoMovieSamples,
    };
    // clang-format on
    // The run has failed once a write failed: the families after it would
    // make their files only to drop them (most of a run's time).
    for (auto family : kFamilies) {
        if (!pack.error().empty())
            return;
        family(pack);
    }
}
