/*
 * Parses a remove record into a tag and adds it to the definition being loaded; run later, the tag
 * takes the object off the clip's display list, and in reverse it replays the earlier tag that
 * filled the depth.
 */
#include "swfplayer/remove_object_2.h"

#include "swfplayer/character.h"
#include "swfplayer/log.h"
#include "swfplayer/movie_definition_sub.h"
#include "swfplayer/swfplayer_stream.h"

namespace swfplayer {

namespace {

const int TAG_REMOVE_OBJECT = 5;

} // namespace

void remove_object_2::read(stream* in, int tag_type)
{
    // The id comes before the depth in the stream; other tag types carry none, so m_id keeps its
    // -1.
    if (tag_type == TAG_REMOVE_OBJECT)
        m_id = in->read_u16();
    m_depth = in->read_u16();
}

void remove_object_2::execute(character* m)
{
    m->remove_display_object(m_depth, m_id);
}

void remove_object_2::execute_state_reverse(character* m, int frame)
{
    if (execute_tag* previous = m->find_previous_replace_or_add_tag(frame, m_depth, m_id))
        previous->execute_state(m);
    else
        log_error("reverse REMOVE can't find previous replace or add tag(%d, %d)\n", frame, m_depth);
}

void remove_object_2_loader(stream* in, int tag_type, movie_definition_sub* m)
{
    remove_object_2* tag = new remove_object_2;
    tag->read(in, tag_type);
    m->add_execute_tag(tag);
}

} // namespace swfplayer
