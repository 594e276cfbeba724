#pragma once
// A definition in a movie's dictionary (shape, bitmap, button, sprite, font,
// text, sound, the movie itself) that instances are made from: immutable and
// shared by all its instances. It holds its player and the constructor a
// script registered for it (registerClass, or an ActionScript 3 symbol
// class) weakly, so a definition never keeps a script object alive.

#include "swfplayer/as_object_interface.h"
#include "swfplayer/as_value.h"
#include "swfplayer/weak_ptr.h"

namespace swfplayer {

class as_function;
class character;
class movie_definition_sub;
class player;
class rect;
class stream;
class tu_file;
struct cache_options;

class character_def : public as_object_interface
{
public:
    explicit character_def(player* owner = nullptr);

    bool is(int class_code) const override { return class_code == CHARACTER_DEF; }
    // Draws an instance with its world matrix and colour transform.
    virtual void display(character* /*instance*/) { }
    // Makes what drawing the instance as it stands would tessellate, drawing
    // nothing (shapes and static texts).
    virtual void prepare_meshes(character* /*instance*/) { }
    // In the definition's own coordinates.
    virtual bool point_test_local(float /*x*/, float /*y*/) { return false; }
    virtual void get_bound(rect* /*bound*/) { }
    // A generic_character on this definition's player (null once gone).
    virtual character* create_character_instance(character* parent, int id);
    virtual void output_cached_data(tu_file* /*out*/, const cache_options& /*options*/) { }
    virtual void input_cached_data(tu_file* /*in*/) { }
    virtual void csm_textsetting(stream* /*in*/, int /*tag_type*/) { }
    // The sound records of a DefineButtonSound tag; only buttons have sounds.
    virtual void read_button_sounds(stream* /*in*/, movie_definition_sub* /*m*/) { }
    // The ActionScript 3 class of an instance; null here.
    virtual as_function* instanciate_class(character* /*ch*/) const { return nullptr; }

    // Keeps the value's function; any other value empties the registration.
    void set_registered_class_constructor(const as_value& constructor);
    as_function* get_registered_class_constructor() const { return m_registered_class_constructor.get_ptr(); }
    // Gives a new instance its registered class: a prototype made from the
    // constructor, then one constructor call with the instance as this.
    void instanciate_registered_class(character* ch);

    int get_id() const { return m_id; }
    void set_id(int id) { m_id = id; }
    player* get_player() const { return m_player.get_ptr(); }

private:
    int m_id = -1;
    weak_ptr<as_function> m_registered_class_constructor;
    weak_ptr<player> m_player;
};

} // namespace swfplayer
