/*
 * Loads action blocks as tags of a movie definition, tag 12 among the frame's tags and tag 59
 * under a sprite id, and runs queued blocks in order.
 */
#include "swfplayer/do_action.h"

#include "swfplayer/character.h"
#include "swfplayer/movie_definition_sub.h"
#include "swfplayer/swfplayer_stream.h"

#include <cassert>

namespace swfplayer {

void do_action::execute(character* m)
{
    // Passes the address of m_buf, so the tag must outlive the queued entry.
    m->add_action_buffer(&m_buf);
}

void do_action_loader(stream* in, int tag_code, movie_definition_sub* m)
{
    assert(tag_code == 12);
    (void)tag_code;
    do_action* tag = new do_action;
    tag->read(in);
    m->add_execute_tag(tag);
}

void do_init_action_loader(stream* in, int tag_code, movie_definition_sub* m)
{
    assert(tag_code == 59);
    (void)tag_code;
    const int sprite_id = in->read_u16();
    do_action* tag = new do_action;
    tag->read(in);
    m->add_init_action(sprite_id, tag);
}

void execute_actions(as_environment* env, const array<action_buffer*>& buffers)
{
    for (action_buffer* buffer : buffers)
        buffer->execute(env);
}

} // namespace swfplayer
