/*
 * Turns a member name into its enum id through a hash map that ignores letter case and is reached
 * by one static pointer. A null pointer means the map must be filled from the name table before a
 * look-up, and clearing returns to that state.
 */
#include "swfplayer/standard_member.h"

#include "base/hash.h"
#include "base/stringi_hash_functor.h"

namespace swfplayer {

namespace {

typedef hash<tu_stringi, as_standard_member, stringi_hash_functor> member_id_map;

member_id_map* s_standard_property_map = nullptr;

// Indexed by id.
const char* const s_standard_member_names[AS_STANDARD_MEMBER_COUNT] = {
    "_x",          "_y",       "_xscale",      "_yscale",         "_currentframe", "_totalframes",  "_alpha",
    "_visible",    "_width",   "_height",      "_rotation",       "_target",       "_framesloaded", "_name",
    "_droptarget", "_url",     "_highquality", "_focusrect",      "_soundbuftime", "_xmouse",       "_ymouse",
    "_parent",     "text",     "htmlText",     "textWidth",       "textHeight",    "textColor",     "border",
    "multiline",   "wordWrap", "type",         "backgroundColor", "_this",         "this",          "_root",
    ".",           "..",       "_level0",      "_global",         "enabled",
};

} // namespace

as_standard_member get_standard_member(const tu_stringi& name)
{
    if (!s_standard_property_map) {
        s_standard_property_map = new member_id_map;
        // A name's position in the table becomes its id, so the table must keep the enum's order:
        // "_x" at 0 is M_X, "_parent" at 21 is M_PARENT.
        for (int id = 0; id < AS_STANDARD_MEMBER_COUNT; ++id)
            s_standard_property_map->add(s_standard_member_names[id], static_cast<as_standard_member>(id));
    }
    as_standard_member id = M_INVALID_MEMBER;
    s_standard_property_map->get(name, &id);
    return id;
}

void clear_standard_property_map()
{
    delete s_standard_property_map;
    s_standard_property_map = nullptr;
}

} // namespace swfplayer
