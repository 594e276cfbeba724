/*
 * Makes instances of a definition and runs the registered script class on them, asking
 * instanciate_class for one when none is held.
 */
#include "swfplayer/character_def.h"

#include "swfplayer/as_environment.h"
#include "swfplayer/as_function.h"
#include "swfplayer/call_method.h"
#include "swfplayer/generic_character.h"
#include "swfplayer/player.h"

namespace swfplayer {

character_def::character_def(player* owner) : m_player(owner) { }

character* character_def::create_character_instance(character* parent, int id)
{
    return new generic_character(get_player(), this, parent, id);
}

void character_def::set_registered_class_constructor(const as_value& constructor)
{
    m_registered_class_constructor = constructor.to_function();
}

void character_def::instanciate_registered_class(character* ch)
{
    // Held for the call: the constructor's own code may drop the last
    // script reference to it.
    smart_ptr<as_function> constructor = m_registered_class_constructor.get_ptr();
    if (!constructor) {
        constructor = instanciate_class(ch);
        // Remembered weakly for later instances; once the function dies, the next call asks again.
        // A null answer leaves ch without a class.
        m_registered_class_constructor = constructor.get_ptr();
        if (!constructor)
            return;
    }
    // The this pointer and prototype are set before the constructor runs, so its code can already
    // use them. It is called with no arguments.
    ch->set_this_ptr(ch);
    const as_value constructor_value(constructor.get_ptr());
    ch->create_proto(constructor_value);
    as_environment env(get_player());
    call_method(constructor_value, &env, as_value(ch), 0, env.get_top_index());
    ch->complete_super(constructor_value);
}

} // namespace swfplayer
