#include "swfplayer/font_tag_loaders.h"

#include "swfplayer/font.h"
#include "swfplayer/log.h"
#include "swfplayer/movie_definition_sub.h"
#include "swfplayer/swfplayer_stream.h"

namespace swfplayer {

void define_font_loader(stream* in, int tag_code, movie_definition_sub* m)
{
    const int id = in->read_u16();
    font* f = new font(m->get_player());
    f->read(in, tag_code, m);
    m->add_font(id, f);
}

void define_font_info_loader(stream* in, int tag_code, movie_definition_sub* m)
{
    const int id = in->read_u16();
    if (font* f = m->get_font(id))
        f->read_font_info(in, tag_code);
    else
        log_error("define_font_info_loader: can't find font w/ id %d\n", id);
}

void define_font_alignzones_loader(stream* in, int tag_code, movie_definition_sub* m)
{
    const int id = in->read_u16();
    if (font* f = m->get_font(id))
        f->read_font_alignzones(in, tag_code);
    else
        log_error("define_font_alignzones: can't find font w/ id %d\n", id);
}

} // namespace swfplayer
