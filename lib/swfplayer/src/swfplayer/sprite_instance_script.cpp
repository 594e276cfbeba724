// What scripts do to a movie clip as a whole: run a frame's actions at once,
// add frame scripts, duplicate it, put a loaded movie or another instance in
// its place, make and remove children at run time, draw, and test bounds.
//
// Run-time children are placed with identity transforms: the child's world
// transforms already take this clip's from its parent link, and the clip's
// own records may die before the child.

#include "swfplayer/sprite_instance.h"

#include "swfplayer/action_buffer.h"
#include "swfplayer/as_function.h"
#include "swfplayer/as_value.h"
#include "swfplayer/canvas.h"
#include "swfplayer/character_def.h"
#include "swfplayer/edit_text_character_def.h"
#include "swfplayer/execute_tag.h"
#include "swfplayer/log.h"
#include "swfplayer/movie_definition_sub.h"
#include "swfplayer/player.h"
#include "swfplayer/rect.h"
#include "swfplayer/root.h"
#include "swfplayer/sprite_definition.h"

#include <cstdint>

namespace swfplayer {

namespace {

// Both ends count as valid: 0 and 65535 pass, -1 and 65536 don't. Callers test this before they
// place a character.
bool is_list_depth(int depth)
{
    return depth >= 0 && depth <= UINT16_MAX;
}

// The character's bounds in root coordinates; false when it has none.
bool bounds_in_root(character* ch, rect* bounds)
{
    ch->get_bound(bounds);
    // Written as a negated test so that a NaN edge, for which each comparison is false, counts as
    // no bounds, just like a minimum above its maximum.
    if (!(bounds->m_x_min <= bounds->m_x_max && bounds->m_y_min <= bounds->m_y_max))
        return false;
    // The parent's world matrix is applied and not the character's own, because get_bound's result
    // is taken as lying in the parent's space. Without a parent the bounds are already final.
    if (character* parent = ch->get_parent())
        parent->get_world_matrix().transform(bounds);
    return true;
}

// Accepts null. The type test comes before the cast, so a character with another kind of
// definition, or with none, gives null.
canvas* canvas_of(character* ch)
{
    character_def* def = ch ? ch->get_character_def() : nullptr;
    return def && def->is(CANVAS) ? static_cast<canvas*>(def) : nullptr;
}

} // namespace

void sprite_instance::call_frame_actions(const as_value& frame_value)
{
    int labelled = 0;
    // Scripts count frames from 1 and the playlist from 0, so 3 becomes 2. A string is tried as a
    // label first: "5" means index 4 unless some frame is labelled "5".
    double frame = frame_value.to_number() - 1;
    if (frame_value.is_string() && m_def->get_labeled_frame(frame_value.to_string(), &labelled))
        frame = labelled;
    // NaN, from text that is neither a label nor a number, fails this negated range test too. A
    // fraction is cut later by int(): 2.5 becomes 1.5 and runs index 1.
    if (!(frame >= 0 && frame < get_frame_count())) {
        log_error("error: call_frame('%s') -- unknown frame\n", frame_value.to_string());
        return;
    }
    // The actions run below may drop the last outside reference to this clip, whose list the loop
    // still reads.
    const smart_ptr<sprite_instance> hold(this);
    // The blocks queued before stay queued; the frame's own (and what they
    // queue) run now.
    const int queued = m_action_list.size();
    for (execute_tag* tag : m_def->get_playlist(int(frame))) {
        if (tag->is_action_tag())
            tag->execute(this);
    }
    // With 3 blocks waiting beforehand, index 3 is taken until the size is 3 again. Each block
    // leaves the list before it runs, so one that queues more can't be run twice by this loop.
    while (m_action_list.size() > queued) {
        action_buffer* block = m_action_list[queued];
        m_action_list.remove(queued);
        block->execute(get_environment());
    }
}

// The clone goes into the parent's display list, so the parent must be a sprite instance. The
// local reference ends at the return; the caller relies on that list to hold the clone.
character* sprite_instance::clone_display_object(const tu_string& name, int depth)
{
    character* parent = get_parent();
    if (!parent || !parent->is(SPRITE_INSTANCE)) {
        log_error("can't clone _root\n");
        return nullptr;
    }
    if (!is_list_depth(depth)) {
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
    // copy_canvas_from makes a canvas in the clone even when the source has none, so this test
    // keeps a clip that never drew from giving its clone an empty one.
    if (m_canvas)
        clone->copy_canvas_from(*this);
    copy_to(clone.get_ptr());
    return clone.get_ptr();
}

void sprite_instance::copy_canvas_from(const sprite_instance& other)
{
    canvas* source = canvas_of(other.m_canvas.get_ptr());
    canvas* drawing = get_canvas();
    if (source && drawing)
        drawing->copy_drawing(*source);
}

// Frames count from 0 here, and one out of range is ignored without a message. The table is made
// when the first valid script arrives.
void sprite_instance::add_script(int frame, as_function* fn)
{
    if (frame < 0 || frame >= get_frame_count())
        return;
    if (!m_frame_scripts)
        m_frame_scripts = new frame_script_table;
    m_frame_scripts->set(frame, fn);
    // A script for the frame the clip is on now also becomes the pending one, and a null fn clears
    // it. Scripts for other frames go into the table alone.
    if (frame == m_current_frame)
        m_pending_frame_script = fn;
}

// Run-time children

bool sprite_instance::place_child(character* ch, const char* name, int depth)
{
    if (!is_list_depth(depth)) {
        log_error("error: can't place '%s' at depth %d\n", name, depth);
        return false;
    }
    // Both refusals come before the name is set or the list is touched, so a refused child leaves
    // the list as it was, and the caller's smart_ptr lets go of it.
    if (!may_place(ch->get_character_def(), ch->get_id()))
        return false;
    ch->set_name(name);
    m_display_list.add_display_object(ch, depth, true, nullptr, nullptr, nullptr, 0, 0);
    return true;
}

sprite_instance* sprite_instance::attach_movie(const tu_string& export_name, const tu_string& name, int depth)
{
    character_def* def = find_exported_resource(export_name);
    if (!def || !def->is(SPRITE_DEFINITION)) {
        log_error("attachMovie: no movie clip is exported as '%s'\n", export_name.c_str());
        return nullptr;
    }
    const smart_ptr<sprite_instance> clip =
        new sprite_instance(get_player(), static_cast<sprite_definition*>(def), get_root(), this, -1);
    if (!place_child(clip.get_ptr(), name.c_str(), depth))
        return nullptr;
    // Done after placing, so a clip refused by place_child is never advanced.
    clip->advance(1.0f);
    return clip.get_ptr();
}

// Each call makes a new definition, so two empty clips never share one. The instance gets id 0,
// not the -1 of attach_movie.
sprite_instance* sprite_instance::add_empty_movieclip(const char* name, int depth)
{
    const smart_ptr<sprite_definition> def = new sprite_definition(get_player(), nullptr);
    const smart_ptr<sprite_instance> clip = new sprite_instance(get_player(), def.get_ptr(), get_root(), this, 0);
    return place_child(clip.get_ptr(), name, depth) ? clip.get_ptr() : nullptr;
}

character* sprite_instance::create_text_field(const char* name, int depth, int x, int y, int width, int height)
{
    const smart_ptr<edit_text_character_def> def = new edit_text_character_def(get_player(), width, height);
    const smart_ptr<character> field = def->create_character_instance(this, 0);
    if (!field || !place_child(field.get_ptr(), name, depth))
        return nullptr;
    matrix at;
    // Positions arrive in pixels and the matrix works in twips, 20 to a pixel: x = 10 moves the
    // field by 200. Width and height go to the definition unscaled.
    at.concatenate_translation(x * 20.0f, y * 20.0f);
    field->set_matrix(at);
    return field.get_ptr();
}

// Makes the drawing child on first use, at the depth get_highest_depth gives. m_canvas is set
// after place_child succeeds, so a refused try returns null and the next call tries again.
canvas* sprite_instance::get_canvas()
{
    if (!m_canvas) {
        const smart_ptr<canvas> def = new canvas(get_player());
        const smart_ptr<character> drawing = def->create_character_instance(this, -1);
        if (!drawing || !place_child(drawing.get_ptr(), "", get_highest_depth()))
            return nullptr;
        m_canvas = drawing;
    }
    return canvas_of(m_canvas.get_ptr());
}

void sprite_instance::clear_canvas()
{
    // The local reference keeps the drawing alive through its removal. m_canvas is cleared first,
    // so the next get_canvas starts a new drawing.
    const smart_ptr<character> drawing = m_canvas;
    m_canvas = nullptr;
    if (drawing)
        m_display_list.remove_display_object(drawing.get_ptr());
}

void sprite_instance::remove_display_object(const tu_string& name)
{
    if (character* ch = m_display_list.get_character_by_name(name))
        m_display_list.remove_display_object(ch->get_depth(), ch->get_id());
}

// Both rectangles are brought to root coordinates first, so characters under different parents can
// be compared. The answer is false when either has no bounds; other must not be null.
bool sprite_instance::hit_test(character* other)
{
    rect own;
    rect others;
    return bounds_in_root(this, &own) && bounds_in_root(other, &others) && own.bound_test(others);
}

character* sprite_instance::replace_me(movie_definition* def)
{
    if (!def)
        return nullptr;
    // Without a parent this clip is a root movie, so a whole new root is made and handed to the
    // player. Below a parent, a MOVIE_DEFINITION_SUB is required and one clip changes places.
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

// Needs a parent, which both replace_me overloads check first. The new character takes this clip's
// name, depth, transforms, ratio and clip depth.
void sprite_instance::give_place_to(character* ch)
{
    // The parent may release its reference to this clip during the call, while arguments such as
    // get_matrix() may still refer to this clip's own data.
    const smart_ptr<sprite_instance> hold(this);
    const tu_string name = get_name();
    get_parent()->replace_display_object(ch, name.c_str(), get_depth(), false, get_cxform(), false, get_matrix(), false,
                                         get_effect(), get_ratio(), get_clip_depth());
}

} // namespace swfplayer
