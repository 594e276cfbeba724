#include "swfplayer/font_tag_loaders.h"

#include "swfplayer/font.h"
#include "swfplayer/log.h"
#include "swfplayer/movie_definition_sub.h"
#include "swfplayer/swfplayer_stream.h"

namespace swfplayer {

namespace {

// The font whose id the tag starts with; null, logged under the loader's
// name, when the movie has none.
font* font_named_by(stream* in, movie_definition_sub* m, const char* loader)
{
    const int id = in->read_u16();
    font* f = m->get_font(id);
    if (!f)
        log_error("%s: can't find font w/ id %d\n", loader, id);
    return f;
}

} // namespace

void define_font_loader(stream* in, int tag_code, movie_definition_sub* m)
{
    const int id = in->read_u16();
    font* f = new font(m->get_player());
    f->read(in, tag_code, m);
    m->add_font(id, f);
}

void define_font_info_loader(stream* in, int tag_code, movie_definition_sub* m)
{
    if (font* f = font_named_by(in, m, "define_font_info_loader"))
        f->read_font_info(in, tag_code);
}

void define_font_alignzones_loader(stream* in, int tag_code, movie_definition_sub* m)
{
    if (font* f = font_named_by(in, m, "define_font_alignzones"))
        f->read_font_alignzones(in, tag_code);
}

} // namespace swfplayer
