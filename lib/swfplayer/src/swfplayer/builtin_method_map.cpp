/*
 * Holds the script names and native functions of the built-in kinds in one shared map per kind and
 * answers lookups from them. standard_method_map_init copies the static tables into maps on the
 * heap, and get_builtin and get_builtin_count read those, treating a kind without a map as empty.
 * clear_standard_method_map breaks reference cycles among the stored functions before it frees the
 * maps, and the maps can then be built again.
 */
#include "swfplayer/builtin_method_map.h"

#include "base/hash.h"
#include "base/stringi_hash_functor.h"
#include "swfplayer/as_object_natives.h"
#include "swfplayer/as_s_function.h"
#include "swfplayer/cycle_breaker.h"
#include "swfplayer/as_value.h"
#include "swfplayer/swfplayer_as_classes/as_array.h"
#include "swfplayer/swfplayer_as_classes/as_boolean.h"
#include "swfplayer/swfplayer_as_classes/as_number.h"
#include "swfplayer/swfplayer_as_classes/as_sprite.h"
#include "swfplayer/swfplayer_as_classes/as_string.h"
#include "swfplayer/swfplayer_as_classes/as_textfield.h"

namespace swfplayer {

namespace {

// Keys compare without case, so two rows of one table whose names differ only in case would end up
// as a single entry, the later one.
typedef hash<tu_stringi, as_value, stringi_hash_functor> method_map;

// Indexed directly by builtin_object with no range check, so the kinds must stay numbered from 0
// without gaps and BUILTIN_KIND_COUNT must not be passed as a kind. Null marks a kind that has not
// been built.
method_map* s_standard_method_map[BUILTIN_KIND_COUNT] = {};

// Rows hold plain pointers; the script values for them are made only when fill runs.
struct method_entry
{
    const char* name;
    native_function native;
};

const method_entry s_object_methods[] = {
    { "addProperty", as_object_addproperty },
    { "registerClass", as_object_registerclass },
    { "hasOwnProperty", as_object_hasownproperty },
    { "watch", as_object_watch },
    { "unwatch", as_object_unwatch },
    { "addEventListener", as_object_add_event_listener },
};

const method_entry s_number_methods[] = {
    { "toString", as_number_to_string },
    { "valueOf", as_number_valueof },
};

const method_entry s_boolean_methods[] = {
    { "toString", as_boolean_to_string },
    { "valueOf", as_boolean_valueof },
};

const method_entry s_string_methods[] = {
    { "toString", string_to_string },
    { "fromCharCode", string_from_char_code },
    { "charCodeAt", string_char_code_at },
    { "concat", string_concat },
    { "indexOf", string_index_of },
    { "lastIndexOf", string_last_index_of },
    { "slice", string_slice },
    { "split", string_split },
    { "substring", string_substring },
    { "substr", string_substr },
    { "toLowerCase", string_to_lowercase },
    { "toUpperCase", string_to_uppercase },
    { "charAt", string_char_at },
};

const method_entry s_function_methods[] = {
    { "call", as_s_function_call },
};

const method_entry s_sprite_methods[] = {
    { "play", sprite_play },
    { "stop", sprite_stop },
    { "gotoAndStop", sprite_goto_and_stop },
    { "gotoAndPlay", sprite_goto_and_play },
    { "nextFrame", sprite_next_frame },
    { "prevFrame", sprite_prev_frame },
    { "getBytesLoaded", sprite_get_bytes_loaded },
    { "getBytesTotal", sprite_get_bytes_total },
    { "swapDepths", sprite_swap_depths },
    { "duplicateMovieClip", sprite_duplicate_movieclip },
    { "getDepth", sprite_get_depth },
    { "createEmptyMovieClip", sprite_create_empty_movieclip },
    { "removeMovieClip", sprite_remove_movieclip },
    { "hitTest", sprite_hit_test },
    { "startDrag", sprite_start_drag },
    { "stopDrag", sprite_stop_drag },
    { "loadMovie", sprite_loadmovie },
    { "unloadMovie", sprite_unloadmovie },
    { "getNextHighestDepth", sprite_getnexthighestdepth },
    { "getInstanceAtDepth", sprite_instance_at_depth },
    { "createTextField", sprite_create_text_field },
    { "attachMovie", sprite_attach_movie },
    { "beginFill", sprite_begin_fill },
    { "endFill", sprite_end_fill },
    { "lineTo", sprite_line_to },
    { "moveTo", sprite_move_to },
    { "curveTo", sprite_curve_to },
    { "clear", sprite_clear },
    { "lineStyle", sprite_line_style },
    { "setFPS", sprite_set_fps },
    { "addFrameScript", sprite_add_script },
};

const method_entry s_textfield_methods[] = {
    { "setTextFormat", set_textformat },
    { "getTextFormat", get_textformat },
};

const method_entry s_array_methods[] = {
    { "toString", as_array_tostring },
    { "push", as_array_push },
    { "pop", as_array_pop },
};

// Creates the map on first use. The lookup functions read the array directly instead, so asking
// for a member never brings a map into being.
method_map* map_of(builtin_object kind)
{
    if (!s_standard_method_map[kind])
        s_standard_method_map[kind] = new method_map;
    return s_standard_method_map[kind];
}

// N is deduced from the table, so a row added to a table is picked up with no count to update.
template <int N>
void fill(builtin_object kind, const method_entry (&entries)[N])
{
    method_map* map = map_of(kind);
    for (const method_entry& entry : entries)
        map->set(entry.name, as_value(entry.native));
}

} // namespace

void standard_method_map_init()
{
    fill(BUILTIN_OBJECT_METHOD, s_object_methods);
    fill(BUILTIN_NUMBER_METHOD, s_number_methods);
    fill(BUILTIN_BOOLEAN_METHOD, s_boolean_methods);
    fill(BUILTIN_STRING_METHOD, s_string_methods);
    // A getter-only property: read with the string as this, it answers the character count.
    map_of(BUILTIN_STRING_METHOD)->set("length", as_value(as_value(string_length), as_value()));
    fill(BUILTIN_FUNCTION_METHOD, s_function_methods);
    fill(BUILTIN_SPRITE_METHOD, s_sprite_methods);
    fill(BUILTIN_TEXTFIELD_METHOD, s_textfield_methods);
    fill(BUILTIN_ARRAY_METHOD, s_array_methods);
}

bool get_builtin(builtin_object kind, const tu_stringi& name, as_value* result)
{
    const method_map* map = s_standard_method_map[kind];
    // The null test comes first, so a lookup before the maps are built or after they are cleared
    // is a plain miss.
    return map && map->get(name, result);
}

// Properties count as well as methods: once built, the string kind answers 14, for 13 methods and
// length.
int get_builtin_count(builtin_object kind)
{
    const method_map* map = s_standard_method_map[kind];
    return map ? map->size() : 0;
}

void clear_standard_method_map()
{
    // The maps' functions belong to no player: a script may have tied them
    // to themselves, which no player's end undoes.
    array<as_object*> functions;
    // The first pass only collects pointers and changes no map, since breaking cycles while
    // walking the entries could disturb them.
    for (const method_map* map : s_standard_method_map) {
        if (!map)
            continue;
        for (const auto& entry : *map) {
            // An entry whose value yields no object is left out.
            if (as_object* function = entry.second.to_object())
                functions.push_back(function);
        }
    }
    // This has to come before the maps are deleted. They still refer to the functions here,
    // whereas afterwards the collected raw pointers could be left dangling.
    cycle_breaker::break_cycles(functions);
    // The loop variable is a reference to the array slot, so the slot itself becomes null.
    // Otherwise get_builtin would read a deleted map, and map_of would hand it out again in place
    // of a new one.
    for (method_map*& map : s_standard_method_map) {
        delete map;
        map = nullptr;
    }
}

} // namespace swfplayer
