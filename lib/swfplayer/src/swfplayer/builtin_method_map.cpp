#include "swfplayer/builtin_method_map.h"

#include "base/hash.h"
#include "base/stringi_hash_functor.h"
#include "swfplayer/as_object_natives.h"
#include "swfplayer/as_s_function.h"
#include "swfplayer/as_value.h"

namespace swfplayer {

namespace {

typedef hash<tu_stringi, as_value, stringi_hash_functor> method_map;

method_map* s_standard_method_map[BUILTIN_KIND_COUNT] = {};

struct method_entry {
    const char* name;
    native_function native;
};

const method_entry s_object_methods[] = {
    {"addProperty", as_object_addproperty}, {"registerClass", as_object_registerclass},
    {"hasOwnProperty", as_object_hasownproperty}, {"watch", as_object_watch},
    {"unwatch", as_object_unwatch}, {"addEventListener", as_object_add_event_listener},
};

const method_entry s_function_methods[] = {
    {"call", as_s_function_call},
};

template <int N>
void fill(builtin_object kind, const method_entry (&entries)[N])
{
    if (!s_standard_method_map[kind])
        s_standard_method_map[kind] = new method_map;
    for (const method_entry& entry : entries)
        s_standard_method_map[kind]->set(entry.name, as_value(entry.native));
}

} // namespace

void standard_method_map_init()
{
    fill(BUILTIN_OBJECT_METHOD, s_object_methods);
    fill(BUILTIN_FUNCTION_METHOD, s_function_methods);
}

bool get_builtin(builtin_object kind, const tu_stringi& name, as_value* result)
{
    const method_map* map = s_standard_method_map[kind];
    return map && map->get(name, result);
}

void clear_standard_method_map()
{
    for (method_map*& map : s_standard_method_map) {
        delete map;
        map = nullptr;
    }
}

} // namespace swfplayer
