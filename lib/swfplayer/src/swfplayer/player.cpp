#include "swfplayer/player.h"

#include "swfplayer/as_object.h"
#include "swfplayer/player_context.h"

namespace swfplayer {

player::player(player_context* context) : m_context(context)
{
    m_global = new as_object(this);
    m_global->set_alive_stamp(m_generation);
    m_function_prototype = as_value(new as_object(this));
    if (m_context)
        m_context->add_player(this);
}

player::~player()
{
    m_global = nullptr;
    if (m_context)
        m_context->remove_player(this);
    clear_heap();
    m_function_prototype.set_undefined();
}

character* player::get_root_movie() const
{
    // Roots are not shown on a player yet; nothing can be the root movie.
    return nullptr;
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
