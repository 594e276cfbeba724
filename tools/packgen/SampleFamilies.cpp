#include "SampleFamilies.h"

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
    for (auto family : kFamilies)
        family(pack);
}
