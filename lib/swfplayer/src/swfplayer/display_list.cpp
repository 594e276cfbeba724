/*
 * Keeps a clip's children in one array sorted by depth, so placing, moving, replacing and looking
 * up by depth all start from the binary search in lower_bound. A table of names beside it holds
 * plain pointers, which placing, removing and renaming keep in step with the array. Removal runs
 * event handlers that can change the list, so a position found before it is looked up again
 * afterwards. advance walks a copy of the array, while display walks the array itself and switches
 * masks on and off as the depths pass.
 */
#include "swfplayer/display_list.h"

#include "swfplayer/character.h"
#include "swfplayer/event_id.h"
#include "swfplayer/log.h"
#include "swfplayer/render.h"
#include "swfplayer/root.h"

#include <cassert>
#include <cstdio>

namespace swfplayer {

namespace {

// The lowest depth get_highest_depth answers is script depth 0.
const int LOWEST_HIGHEST_DEPTH = display_list::FIRST_SCRIPT_DEPTH - 1;

bool contains(const array<int>& values, int value)
{
    for (int v : values) {
        if (v == value)
            return true;
    }
    return false;
}

} // namespace

display_list::~display_list()
{
    // Frees only the table: its pointers own nothing, and the children go when the array members
    // are destroyed.
    delete m_name_index;
}

// With depths 1, 3, 3, 7 the answer is 1 for depth 3, 3 for depth 4 and 4 for depth 8. The last
// equals the size, so callers check the index before they read a child there.
int display_list::lower_bound(int depth) const
{
    int low = 0;
    int high = m_children.size();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (m_children[middle]->get_depth() < depth)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

bool display_list::in_depth_order() const
{
    for (int i = 1; i < m_children.size(); ++i) {
        if (m_children[i]->get_depth() < m_children[i - 1]->get_depth())
            return false;
    }
    return true;
}

// Compares pointers, not depths, because depths can be shared and remove has already zeroed the
// child's depth when it searches.
int display_list::find(const character* ch) const
{
    for (int i = 0; i < m_children.size(); ++i) {
        if (m_children[i].get_ptr() == ch)
            return i;
    }
    return -1;
}

// Names

void display_list::index_name(character* ch)
{
    if (!m_name_index)
        m_name_index = new name_table;
    const tu_stringi name(ch->get_name());
    character* holder = nullptr;
    if (!m_name_index->get(name, &holder) || !holder)
        m_name_index->set(name, ch);
}

// The name is passed in because after a rename ch->get_name() no longer gives the key the entry is
// stored under.
void display_list::unindex_name(const character* ch, const tu_string& name)
{
    const tu_stringi key(name);
    character* holder = nullptr;
    if (!m_name_index || !m_name_index->get(key, &holder) || holder != ch)
        return;
    m_name_index->erase(key);
    for (const smart_ptr<character>& other : m_children) {
        if (other.get_ptr() != ch && tu_stringi(other->get_name()) == key) {
            m_name_index->add(key, other.get_ptr());
            return;
        }
    }
}

void display_list::rename(character* ch, const tu_string& old_name)
{
    // A character outside the list must not be indexed: no later removal from this list would take
    // its pointer out again.
    if (find(ch) < 0)
        return;
    unindex_name(ch, old_name);
    index_name(ch);
}

// Scans the children instead of using the index, which keeps one child per name in any letter case
// and so cannot tell "Ball" from "ball".
character* display_list::get_character_by_name(const tu_string& name) const
{
    for (const smart_ptr<character>& child : m_children) {
        if (child->get_name() == name)
            return child.get_ptr();
    }
    return nullptr;
}

character* display_list::get_character_by_name_i(const tu_stringi& name) const
{
    character* found = nullptr;
    if (m_name_index)
        m_name_index->get(name, &found);
    return found;
}

// Placing

void display_list::add_display_object(character* ch, int depth, bool replace, const cxform* cx, const matrix* m,
                                      const effect* fx, float ratio, uint16_t clip_depth)
{
    // The caller may hold ch only through the object this removes.
    const smart_ptr<character> hold(ch);
    int index = lower_bound(depth);
    if (replace && index < m_children.size() && m_children[index]->get_depth() == depth) {
        remove(index);
        // The handlers run by remove may have added or removed children, so the first index can be
        // stale.
        index = lower_bound(depth);
    }

    ch->set_depth(uint16_t(depth));
    const cxform* new_cx = cx ? cx : &cxform::identity;
    const matrix* new_m = m ? m : &matrix::identity;
    // Compared by address, not by value: a child that already refers to this very object is left
    // alone.
    if (&ch->get_cxform() != new_cx)
        ch->set_cxform_ptr(new_cx);
    if (&ch->get_matrix() != new_m)
        ch->set_matrix_ptr(new_m);
    ch->set_effect_ptr(fx ? fx : &effect::identity);
    ch->set_ratio(ratio);
    ch->set_clip_depth(clip_depth);

    m_children.insert(index, hold);
    index_name(ch);

    // Runs after the insertion, so the tags of the first frame find the child already in the list
    // and under its name.
    ch->execute_frame_tags(0, false);
    if (ch->has_keypress_event()) {
        if (root* r = ch->get_root())
            r->get_keypress_listeners().add(ch);
    }
}

void display_list::move_display_object(int depth, const cxform* cx, const matrix* m, const effect* fx, float ratio,
                                       uint16_t /*clip_depth*/)
{
    if (m_children.empty()) {
        log_error("error: move_display_object() -- no objects on display list\n");
        return;
    }
    character* ch = get_character_at_depth(depth);
    if (!ch) {
        log_error("error: move_display_object() -- no object at depth %d\n", depth);
        return;
    }
    if (!ch->get_accept_anim_moves())
        return;
    // A null transform here leaves the child's current one, whereas in add_display_object it means
    // the identity.
    if (cx && cx != &ch->get_cxform())
        ch->set_cxform_ptr(cx);
    if (m && m != &ch->get_matrix())
        ch->set_matrix_ptr(m);
    if (fx && fx != &ch->get_effect())
        ch->set_effect_ptr(fx);
    ch->set_ratio(ratio);
}

void display_list::replace_display_object(character* ch, int depth, const cxform* cx, const matrix* m, const effect* fx,
                                          float ratio, uint16_t clip_depth)
{
    // Held before the add, which takes the old child off the list while its transforms are still
    // needed below.
    const smart_ptr<character> old = get_character_at_depth(depth);
    add_display_object(ch, depth, true, cx, m, fx, ratio, clip_depth);
    if (!old)
        return;
    // What the timeline does not give is taken over, script changes included.
    if (!cx) {
        // A transform that old itself owns is not passed on as a pointer, since that address would
        // dangle once old is freed.
        if (old->has_own_cxform())
            ch->set_cxform(old->get_cxform());
        else
            ch->set_cxform_ptr(&old->get_cxform());
    }
    if (!m) {
        if (old->has_own_matrix())
            ch->set_matrix(old->get_matrix());
        else
            ch->set_matrix_ptr(&old->get_matrix());
    }
    if (!fx) {
        if (old->has_own_effect())
            ch->set_effect(old->get_effect());
        else
            ch->set_effect_ptr(&old->get_effect());
    }
}

// Removing

void display_list::remove(int index)
{
    // Keeps the child alive through the handlers and past the loss of the array's own reference.
    const smart_ptr<character> ch = m_children[index];
    ch->clear_display_objects();
    ch->on_event(event_id(event_id::KILLFOCUS));
    ch->on_event(event_id(event_id::UNLOAD));
    // From here until the child leaves the array its depth no longer fits its position, so no
    // search by depth may run in between.
    ch->set_depth(0);
    if (root* r = ch->get_root())
        r->get_keypress_listeners().remove(ch.get_ptr());
    unindex_name(ch.get_ptr(), ch->get_name());
    // The handlers may have changed the list.
    index = find(ch.get_ptr());
    // A handler may already have removed this child, in which case find gives -1 and nothing is
    // left to do.
    if (index >= 0)
        m_children.remove(index);
}

void display_list::remove_display_object(int depth, int id)
{
    const int first = lower_bound(depth);
    bool found_depth = false;
    for (int i = first; i < m_children.size() && m_children[i]->get_depth() == depth; ++i) {
        found_depth = true;
        if (id == -1 || m_children[i]->get_id() == id) {
            remove(i);
            return;
        }
    }
    // An empty depth is passed over silently; only a depth whose children all have other ids is
    // logged.
    if (found_depth)
        log_error("remove_display_object: no character at depth %d with id %d\n", depth, id);
}

void display_list::remove_display_object(character* ch)
{
    const int index = find(ch);
    if (index >= 0)
        remove(index);
}

void display_list::clear()
{
    while (!m_children.empty())
        remove(0);
}

void display_list::clear_unaffected(const array<int>& depths)
{
    // The index stays put after a removal because the next child slides into it. With depths 1, 2,
    // 3 and 1, 3 listed, removing 2 brings 3 to index 1, where it is tested next.
    for (int i = 0; i < m_children.size();) {
        if (contains(depths, m_children[i]->get_depth()))
            ++i;
        else
            remove(i);
    }
}

// Depths

bool display_list::swap_characters(character* a, character* b)
{
    const int first = find(a);
    const int second = find(b);
    if (first < 0 || second < 0)
        return false;
    // Depths are not exchanged, so swapping children of depths 2 and 5 leaves the array out of
    // order until the caller exchanges those too.
    smart_ptr<character> held = m_children[first];
    m_children[first] = m_children[second];
    m_children[second] = held;
    return true;
}

void display_list::change_character_depth(character* ch, int depth)
{
    int index = find(ch);
    if (index < 0)
        return;
    smart_ptr<character> held = m_children[index];
    // Taken out before its depth changes, so that lower_bound searches a sorted array. Moving 1 to
    // 5 among 1, 4, 6 leaves 4, 6, and the child goes in at index 1.
    m_children.remove(index);
    ch->set_depth(uint16_t(depth));
    m_children.insert(lower_bound(depth), held);
}

character* display_list::get_character_at_depth(int depth) const
{
    const int index = lower_bound(depth);
    if (index < m_children.size() && m_children[index]->get_depth() == depth)
        return m_children[index].get_ptr();
    return nullptr;
}

// The last child has the highest depth. An empty list, or a top child at 3, gives 16384; a top
// child at 16390 gives 16391.
int display_list::get_highest_depth() const
{
    int highest = LOWEST_HIGHEST_DEPTH;
    if (!m_children.empty() && m_children.back()->get_depth() > highest)
        highest = m_children.back()->get_depth();
    return highest + 1;
}

// Frames and drawing

void display_list::advance(float delta_seconds)
{
    // A child placed out of order would hide it from every search by depth
    // and land later children at the wrong place; checked once a frame.
    assert(in_depth_order() && "display list out of depth order");
    // A child added during the pass first advances in the next one, and a child removed during it
    // may still advance in this one.
    m_snapshot = m_children;
    for (const smart_ptr<character>& ch : m_snapshot)
        ch->advance(delta_seconds);
}

void display_list::display()
{
    bool mask_active = false;
    int mask_top = 0;
    for (int i = 0; i < m_children.size(); ++i) {
        character* ch = m_children[i].get_ptr();
        // Skipped before the mask code, so an invisible mask hides nothing.
        if (!ch->get_visible())
            continue;
        // A mask at depth 2 with clip depth 5 still covers a child at 5; a child at 8 ends it
        // before being drawn.
        if (mask_active && mask_top < ch->get_depth()) {
            render::disable_mask();
            mask_active = false;
        }
        const bool is_mask = ch->get_clip_depth() != 0;
        if (is_mask)
            render::begin_submit_mask();
        display_child(ch);
        if (is_mask) {
            render::end_submit_mask();
            mask_active = true;
            mask_top = ch->get_clip_depth();
        }
    }
    // A mask that reaches past the last child has to end here, or it would go on clipping whatever
    // is drawn next.
    if (mask_active)
        render::disable_mask();
}

void display_list::display_child(character* ch)
{
    if (ch->is(EDIT_TEXT_CHARACTER)) {
        root* r = ch->get_root();
        // The test against this lets the buffered list draw its own fields; otherwise it would
        // append to itself while display loops over it, and never end.
        if (r && r->get_text_buffering() && &r->get_buffered_texts() != this) {
            r->get_buffered_texts().append(ch);
            return;
        }
    }
    ch->display();
}

void display_list::append(character* ch)
{
    m_children.push_back(smart_ptr<character>(ch));
}

void display_list::release_all()
{
    m_children.resize(0);
}

// Garbage pass and debugging

void display_list::trace_refs(array<as_object*>* pending) const
{
    for (const smart_ptr<character>& child : m_children)
        pending->push_back(child.get_ptr());
}

void display_list::dump(tu_string& indent) const
{
    const int length = indent.length();
    indent += "  ";
    std::printf("%s*** displaylist ***\n", indent.c_str());
    for (const smart_ptr<character>& child : m_children) {
        if (child->get_name().empty())
            std::printf("%s<noname>\n", indent.c_str());
        else
            std::printf("%s%s\n", indent.c_str(), child->get_name().c_str());
    }
    indent.resize(length);
}

} // namespace swfplayer
