/*
 * Steps through a timeline one tag at a time while it loads. A ShowFrame advances the
 * loading-frame counter, and any other known tag goes to its loader, which writes back into the
 * definition. Execute tags then land in the list of whichever frame the counter names.
 */
#include "swfplayer/movie_definition_sub.h"

#include "swfplayer/bitmap_character_def.h"
#include "swfplayer/execute_tag.h"
#include "swfplayer/log.h"
#include "swfplayer/swfplayer_stream.h"
#include "swfplayer/tag_loader_registry.h"

namespace swfplayer {

namespace {

const int TAG_SHOW_FRAME = 1;

} // namespace

character_def* movie_definition_sub::get_placeable_character(int id)
{
    character_def* def = get_character_def(id);
    return def ? def : get_bitmap_character(id);
}

int movie_definition_sub::read_tag(stream* in, int* tag_end)
{
    const int code = in->open_tag();
    if (tag_end)
        *tag_end = in->get_tag_end_position();
    loader_function loader = nullptr;
    if (code == TAG_SHOW_FRAME)
        ++m_loading_frame;
    else if (get_tag_loader(code, &loader))
        loader(in, code, this);
    else
        log_msg("*** no tag loader for type %d\n", code);
    in->close_tag();
    return code;
}

void movie_definition_sub::add_to_loading_frame(array<tag_list>* lists, execute_tag* tag)
{
    // With 3 declared frames, indices 0 to 2 are kept; after the third ShowFrame the counter is 3
    // and further tags are dropped.
    if (m_loading_frame >= m_frame_count) {
        if (!m_beyond_frames_logged)
            log_error("frame %d is beyond the %d declared frames; its tags are ignored\n", m_loading_frame + 1,
                      m_frame_count);
        m_beyond_frames_logged = true;
        delete tag;
        return;
    }
    // Frames without tags get empty lists, so an index stays equal to its frame number.
    if (lists->size() <= m_loading_frame)
        lists->resize(m_loading_frame + 1);
    (*lists)[m_loading_frame].push_back(tag);
}

void movie_definition_sub::delete_tags(array<tag_list>* lists)
{
    for (tag_list& frame : *lists) {
        for (execute_tag* tag : frame)
            delete tag;
    }
    lists->clear();
}

} // namespace swfplayer
