/*
 * Reads a background colour into a tag and, when run, applies it with the clip's current
 * background alpha.
 */
#include "swfplayer/set_background_color.h"

#include "swfplayer/character.h"
#include "swfplayer/movie_definition_sub.h"

namespace swfplayer {

void set_background_color::read(stream* in)
{
    m_color.read_rgb(in);
}

void set_background_color::execute(character* m)
{
    // Adding a half rounds: an alpha of 128 becomes about 0.502 and returns as 128.
    m_color.m_a = uint8_t(int(m->get_background_alpha() * 255.0f + 0.5f));
    m->set_background_color(m_color);
}

void set_background_color_loader(stream* in, int, movie_definition_sub* m)
{
    set_background_color* tag = new set_background_color;
    tag->read(in);
    m->add_execute_tag(tag);
}

} // namespace swfplayer
