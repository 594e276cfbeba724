#pragma once
// The loaders of the font tags: DefineFont, DefineFont2 and DefineFont3 make
// a font and register it under its id; DefineFontInfo, DefineFontInfo2 and
// DefineFontAlignZones add to a font read earlier (logged when there is none).

namespace swfplayer {

class movie_definition_sub;
class stream;

void define_font_loader(stream* in, int tag_code, movie_definition_sub* m);
void define_font_info_loader(stream* in, int tag_code, movie_definition_sub* m);
void define_font_alignzones_loader(stream* in, int tag_code, movie_definition_sub* m);

} // namespace swfplayer
