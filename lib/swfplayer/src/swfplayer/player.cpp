#include "swfplayer/player.h"

#include "base/tu_timer.h"
#include "swfplayer/as_object.h"
#include "swfplayer/as_object_natives.h"
#include "swfplayer/player_context.h"
#include "swfplayer/root.h"
#include "swfplayer/swfplayer_as_classes/as_array.h"
#include "swfplayer/swfplayer_as_classes/as_boolean.h"
#include "swfplayer/swfplayer_as_classes/as_broadcaster.h"
#include "swfplayer/swfplayer_as_classes/as_color.h"
#include "swfplayer/swfplayer_as_classes/as_date.h"
#include "swfplayer/swfplayer_as_classes/as_flash.h"
#include "swfplayer/swfplayer_as_classes/as_global.h"
#include "swfplayer/swfplayer_as_classes/as_key.h"
#include "swfplayer/swfplayer_as_classes/as_math.h"
#include "swfplayer/swfplayer_as_classes/as_mcloader.h"
#include "swfplayer/swfplayer_as_classes/as_netconnection.h"
#include "swfplayer/swfplayer_as_classes/as_netstream.h"
#include "swfplayer/swfplayer_as_classes/as_number.h"
#include "swfplayer/swfplayer_as_classes/as_selection.h"
#include "swfplayer/swfplayer_as_classes/as_sound.h"
#include "swfplayer/swfplayer_as_classes/as_sprite.h"
#include "swfplayer/swfplayer_as_classes/as_string.h"
#include "swfplayer/swfplayer_as_classes/as_textfield.h"
#include "swfplayer/swfplayer_as_classes/as_textformat.h"

namespace swfplayer {

player::player(player_context* context) : m_context(context)
{
    m_global = new as_object(this);
    m_function_prototype = as_value(new as_object(this));
    m_movieclip_constructor = as_value(as_global_movieclip_ctor);
    action_init();
    if (m_context)
        m_context->add_player(this);
}

player::~player()
{
    m_global = nullptr;
    if (m_context)
        m_context->remove_player(this);
    clear_heap();
    m_movieclip_constructor.set_undefined();
    m_function_prototype.set_undefined();
}

character* player::get_root_movie() const
{
    root* r = get_root();
    return r ? r->get_root_movie() : nullptr;
}

void player::set_root(root* r)
{
    m_root = r;
}

const char* get_swfplayer_version()
{
    return "LINUX";
}

void player::set_workdir(const char* dir)
{
    if (dir)
        m_workdir = dir;
}

void player::register_object(as_object* object)
{
    m_heap.push_back(smart_ptr<as_object>(object));
}

void player::set_alive(as_object* object)
{
    object->set_alive_stamp(m_generation);
}

bool player::is_garbage(const as_object* object) const
{
    return object->get_alive_stamp() != m_generation;
}

void player::clear_garbage()
{
    // The function prototype is a root too: every script function shares it,
    // and swept it would lose the cycles through it only at the player's end.
    m_global->this_alive();
    m_function_prototype.to_object()->this_alive();
    for (int i = m_heap.size() - 1; i >= 0; --i) {
        as_object* object = m_heap[i].get_ptr();
        if (!is_garbage(object))
            continue;
        if (object->get_ref_count() > 1) {
            object_visit_set visited;
            object->clear_refs(&visited, object);
        }
        // The entry moved in from the end was walked already.
        const int last = m_heap.size() - 1;
        if (i != last)
            m_heap[i] = m_heap[last];
        m_heap.pop_back();
    }
}

void player::action_init()
{
    m_start_time = tu_timer::get_ticks();
    set_alive(m_global.get_ptr());
    as_object* global = m_global.get_ptr();
    global->reserve_members(64);
    global->builtin_member("trace", as_value(as_global_trace));
    global->builtin_member("Object", as_value(as_global_object_ctor));
    global->builtin_member("Sound", as_value(as_global_sound_ctor));
    global->builtin_member("Array", as_value(as_global_array_ctor));
    global->builtin_member("MovieClip", as_value(as_global_movieclip_ctor));
    global->builtin_member("TextField", as_value(as_global_textfield_ctor));
    global->builtin_member("TextFormat", as_value(as_global_textformat_ctor));
    global->builtin_member("MovieClipLoader", as_value(as_global_mcloader_ctor));
    global->builtin_member("String", as_value(as_global_string_ctor));
    global->builtin_member("Number", as_value(as_global_number_ctor));
    global->builtin_member("Boolean", as_value(as_global_boolean_ctor));
    global->builtin_member("Color", as_value(as_global_color_ctor));
    global->builtin_member("Date", as_value(as_global_date_ctor));
    global->builtin_member("Selection", as_value(selection_init(this)));
    global->builtin_member("ASSetPropFlags", as_value(as_global_assetpropflags));
    global->builtin_member("NetStream", as_value(as_global_netstream_ctor));
    global->builtin_member("NetConnection", as_value(as_global_netconnection_ctor));
    global->builtin_member("math", as_value(math_init(this)));
    global->builtin_member("Key", as_value(key_init(this)));
    global->builtin_member("AsBroadcaster", as_value(broadcaster_init(this)));
    global->builtin_member("flash", as_value(flash_init(this)));
    global->builtin_member("setInterval", as_value(as_global_setinterval));
    global->builtin_member("clearInterval", as_value(as_global_clearinterval));
    global->builtin_member("getVersion", as_value(as_global_get_version));
    global->builtin_member("parseFloat", as_value(as_global_parse_float));
    global->builtin_member("parseInt", as_value(as_global_parse_int));
    global->builtin_member("isNaN", as_value(as_global_isnan));
    global->builtin_member("$version", as_value("swfPlayer"));
}

void player::clear_heap()
{
    for (smart_ptr<as_object>& object : m_heap) {
        if (object->get_ref_count() > 1) {
            object_visit_set visited;
            object->clear_refs(&visited, object.get_ptr());
        }
    }
    m_heap.clear();
}

} // namespace swfplayer
