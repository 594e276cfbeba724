#pragma once
// What the text tables hold, for the files that set their texts.

#include <string>

// Every character of every text of the six languages' tables.
std::u32string TextTableCharacters();
