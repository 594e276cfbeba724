#pragma once
// What the catalogue's texts hold, for the faces that set them.

#include <string>

// Every character of the catalogue's texts and its demos' titles and
// descriptions, in every language.
std::u32string CatalogueTextCharacters();
