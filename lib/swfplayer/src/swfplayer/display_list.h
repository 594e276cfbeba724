#pragma once
// The children of a movie clip, sorted by depth (among equal depths the one
// added last stands first), with the operations the timeline and scripts
// change them by, the per-frame advance and the drawing with masks. The root
// keeps one more list, of text fields drawn after the whole movie.
//
// The list holds its children strongly; the name index maps each name (any
// letter case) to one child and never to a child that has left the list.
// Timeline depths start at 1; scripts use depth + 16384.

#include "base/array.h"
#include "base/hash.h"
#include "base/stringi_hash_functor.h"
#include "base/tu_string.h"
#include "base/tu_stringi.h"
#include "swfplayer/smart_ptr.h"

#include <cstdint>

namespace swfplayer {

class as_object;
class character;
class cxform;
class matrix;
struct effect;

class display_list
{
public:
    enum
    {
        // Script depth 0.
        FIRST_SCRIPT_DEPTH = 16384
    };

    display_list() = default;
    // Releases the children without events.
    ~display_list();
    display_list(const display_list&) = delete;
    display_list& operator=(const display_list&) = delete;

    int size() const { return m_children.size(); }
    character* get_character(int index) const { return m_children[index].get_ptr(); }

    // Places ch at depth with the given transforms (null: the identity),
    // first removing what stands there when replace is set, and builds its
    // first frame.
    void add_display_object(character* ch, int depth, bool replace, const cxform* cx, const matrix* m, const effect* fx,
                            float ratio, uint16_t clip_depth);
    // A timeline move: each given transform replaces the child's; the ratio
    // is always stored, the clip depth never.
    void move_display_object(int depth, const cxform* cx, const matrix* m, const effect* fx, float ratio,
                             uint16_t clip_depth);
    // ch takes the place of the child at depth; a transform not given is
    // taken over from the child it replaces.
    void replace_display_object(character* ch, int depth, const cxform* cx, const matrix* m, const effect* fx,
                                float ratio, uint16_t clip_depth);
    // The first child at depth (of that id unless id is -1).
    void remove_display_object(int depth, int id);
    void remove_display_object(character* ch);
    // Every removal: the child empties its own list, hears onKillFocus and
    // onUnload, and leaves with depth 0.
    void remove(int index);
    void clear();
    // Removes every child whose depth is not listed.
    void clear_unaffected(const array<int>& depths);

    // Exchanges the positions of two children; their depths stay. False,
    // and nothing moves, when either is not a child.
    bool swap_characters(character* a, character* b);
    // Moves a child to a new depth, before any child of that depth.
    void change_character_depth(character* ch, int depth);

    character* get_character_at_depth(int depth) const;
    // The first child of exactly that name, in list order.
    character* get_character_by_name(const tu_string& name) const;
    // Any letter case, through the name index.
    character* get_character_by_name_i(const tu_stringi& name) const;
    // A child's name changed from old_name: the index follows it.
    void rename(character* ch, const tu_string& old_name);
    // The highest child depth, at least 16383, plus one.
    int get_highest_depth() const;

    // Advances a snapshot of the children: what scripts add or remove
    // meanwhile does not change the pass, and the snapshot keeps a removed
    // child alive until the next pass.
    void advance(float delta_seconds);
    // Draws the visible children bottom to top; a child with a clip depth
    // masks the children above it up to that depth.
    void display();

    // The root's deferred text fields: appended in drawing order and
    // released after drawing, without depths, index or events.
    void append(character* ch);
    void release_all();

    // Garbage pass: the children as objects this list holds.
    void trace_refs(array<as_object*>* pending) const;
    void dump(tu_string& indent) const;

private:
    typedef hash<tu_stringi, character*, stringi_hash_functor> name_table;

    // The first position whose depth is depth or more.
    int lower_bound(int depth) const;
    int find(const character* ch) const;
    // Every child's depth is at least the one before it, as lower_bound trusts.
    bool in_depth_order() const;
    // Enters ch under its name unless another child holds the name.
    void index_name(character* ch);
    // The name's entry leaves ch; another child of that name takes it.
    void unindex_name(const character* ch, const tu_string& name);
    void display_child(character* ch);

    array<smart_ptr<character>> m_children;
    array<smart_ptr<character>> m_snapshot;
    name_table* m_name_index = nullptr;
};

} // namespace swfplayer
