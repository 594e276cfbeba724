#pragma once
// The families of sample files, one source file each. WriteSamples calls every
// family in turn; a new family is a new source file and one line in its table.

class PackFolder;

void WriteTextSamples(PackFolder& pack);
void WriteConstantSamples(PackFolder& pack);
void WriteInventorySamples(PackFolder& pack);
void WriteAutomatSamples(PackFolder& pack);
void WriteServiceSamples(PackFolder& pack);
void WriteCatalogueSamples(PackFolder& pack);
void WriteWorldSamples(PackFolder& pack);
void WriteOverlaySamples(PackFolder& pack);
void WriteWorldEffectSamples(PackFolder& pack);
void WriteCatalogueServiceSamples(PackFolder& pack);
void WriteSoundSamples(PackFolder& pack);
void WriteOverlayFontSamples(PackFolder& pack);
void WriteOverlayArtSamples(PackFolder& pack);
void WriteFontSamples(PackFolder& pack);
void WriteAnimatedObjectSamples(PackFolder& pack);
void WriteSkaterSamples(PackFolder& pack);
void WriteLevelSceneSamples(PackFolder& pack);
void WriteMenuMovieSamples(PackFolder& pack);
void WriteCatalogueWindowSamples(PackFolder& pack);
void WriteCarouselSamples(PackFolder& pack);
void WriteMainMenuSamples(PackFolder& pack);
void WriteInGameMenuSamples(PackFolder& pack);
void WriteMusicFolderSamples(PackFolder& pack);
void WriteLogoMovieSamples(PackFolder& pack);

// Every family, in registry order, up to the first that fails the run.
void WriteSamples(PackFolder& pack);
