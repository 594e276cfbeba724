#pragma once
// The loaders of the shape tags: DefineShape, DefineShape2, DefineShape3 and
// DefineShape4 (2, 22, 32, 83) and DefineMorphShape and DefineMorphShape2
// (46, 84). Each reads the character id, the definition's body, and records
// the definition under the id.

namespace swfplayer {

class movie_definition_sub;
class stream;

void define_shape_loader(stream* in, int tag_code, movie_definition_sub* m);
void define_shape_morph_loader(stream* in, int tag_code, movie_definition_sub* m);

} // namespace swfplayer
