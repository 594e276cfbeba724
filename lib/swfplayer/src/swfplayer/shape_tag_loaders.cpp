/*
 * Both loaders run one template and differ only in the class it creates, so each class needs a
 * constructor taking the player and a read with these four arguments.
 */
#include "swfplayer/shape_tag_loaders.h"

#include "swfplayer/morph2_character_def.h"
#include "swfplayer/movie_definition_sub.h"
#include "swfplayer/swfplayer_stream.h"

namespace swfplayer {

namespace {

template <class definition_t>
void load_definition(stream* in, int tag_code, movie_definition_sub* m)
{
    const int id = in->read_u16();
    definition_t* def = new definition_t(m->get_player());
    // For a plain shape, true means bounds and style arrays precede the edge records.
    def->read(in, tag_code, true, m);
    m->add_character(id, def);
}

} // namespace

void define_shape_loader(stream* in, int tag_code, movie_definition_sub* m)
{
    load_definition<shape_character_def>(in, tag_code, m);
}

void define_shape_morph_loader(stream* in, int tag_code, movie_definition_sub* m)
{
    load_definition<morph2_character_def>(in, tag_code, m);
}

} // namespace swfplayer
