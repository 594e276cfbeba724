// What scripts do to a movie clip as a whole: run a frame's actions at once,
// duplicate it, and put a loaded movie or another instance in its place.

#include "swfplayer/sprite_instance.h"

#include "swfplayer/action_buffer.h"
#include "swfplayer/as_value.h"
#include "swfplayer/character_def.h"
#include "swfplayer/execute_tag.h"
#include "swfplayer/log.h"
#include "swfplayer/movie_definition_sub.h"
#include "swfplayer/player.h"
#include "swfplayer/root.h"

#include <cstdint>

namespace swfplayer {

void sprite_instance::call_frame_actions(const as_value& frame_value)
{
    int labelled = 0;
    double frame = frame_value.to_number() - 1;
    if (frame_value.is_string() && m_def->get_labeled_frame(frame_value.to_string(), &labelled))
        frame = labelled;
    if (!(frame >= 0 && frame < get_frame_count())) {
        log_error("error: call_frame('%s') -- unknown frame\n", frame_value.to_string());
        return;
    }
    const smart_ptr<sprite_instance> hold(this);
    // The blocks queued before stay queued; the frame's own (and what they
    // queue) run now.
    const int queued = m_action_list.size();
    for (execute_tag* tag : m_def->get_playlist(int(frame))) {
        if (tag->is_action_tag())
            tag->execute(this);
    }
    while (m_action_list.size() > queued) {
        action_buffer* block = m_action_list[queued];
        m_action_list.remove(queued);
        block->execute(get_environment());
    }
}

character* sprite_instance::clone_display_object(const tu_string& name, int depth)
{
    character* parent = get_parent();
    if (!parent || !parent->is(SPRITE_INSTANCE)) {
        log_error("can't clone _root\n");
        return nullptr;
    }
    if (depth < 0 || depth > UINT16_MAX) {
        log_error("error: can't clone to depth %d\n", depth);
        return nullptr;
    }
    // A whole loaded movie (id -1) stays one; a clip duplicated from any
    // other definition keeps that definition.
    const smart_ptr<sprite_instance> clone =
        new sprite_instance(get_player(), m_def.get_ptr(), get_root(), parent, get_id() == -1 ? -1 : 0);
    clone->set_name(name);
    static_cast<sprite_instance*>(parent)->m_display_list.add_display_object(
        clone.get_ptr(), depth, true, nullptr, nullptr, nullptr, get_ratio(), get_clip_depth());
    clone->set_cxform(get_cxform());
    clone->set_matrix(get_matrix());
    clone->set_effect(get_effect());
    copy_to(clone.get_ptr());
    return clone.get_ptr();
}

character* sprite_instance::replace_me(movie_definition* def)
{
    if (!def)
        return nullptr;
    if (!get_parent()) {
        player* owner = get_player();
        root* replacement = owner ? def->create_instance() : nullptr;
        if (!replacement)
            return nullptr;
        owner->keep_root(replacement);
        return replacement->get_root_movie();
    }
    if (!def->is(MOVIE_DEFINITION_SUB))
        return nullptr;
    const smart_ptr<sprite_instance> clip =
        new sprite_instance(get_player(), static_cast<movie_definition_sub*>(def), get_root(), get_parent(), -1);
    give_place_to(clip.get_ptr());
    return clip.get_ptr();
}

character* sprite_instance::replace_me(character_def* def)
{
    if (!get_parent()) {
        log_error("character can't replace _root\n");
        return nullptr;
    }
    const smart_ptr<character> ch = def->create_character_instance(get_parent(), 0);
    if (ch)
        give_place_to(ch.get_ptr());
    return ch.get_ptr();
}

void sprite_instance::give_place_to(character* ch)
{
    const smart_ptr<sprite_instance> hold(this);
    const tu_string name = get_name();
    get_parent()->replace_display_object(ch, name.c_str(), get_depth(), false, get_cxform(), false, get_matrix(), false,
                                         get_effect(), get_ratio(), get_clip_depth());
}

} // namespace swfplayer
