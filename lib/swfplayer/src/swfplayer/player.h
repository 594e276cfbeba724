#pragma once
// One independent Flash player: its _global object, the heap of every script
// object made on it, the garbage generation that marks them, the prototype
// object every script function shares, its working directory and a pointer
// for the host. The player holds its objects strongly through the heap; the
// objects hold the player weakly.

#include "base/array.h"
#include "base/tu_string.h"
#include "swfplayer/as_value.h"
#include "swfplayer/ref_counted.h"
#include "swfplayer/smart_ptr.h"
#include "swfplayer/weak_ptr.h"

namespace swfplayer {

class as_object;
class character;
class player_context;
class root;

class player : public ref_counted
{
public:
    // The context, when given, lists the player and must outlive it.
    explicit player(player_context* context);
    ~player() override;

    as_object* get_global() const { return m_global.get_ptr(); }
    // The current root; null until a root is made, and once it is gone.
    root* get_root() const { return m_root.get_ptr(); }
    // Null clears it; the player knows the root weakly.
    void set_root(root* r);
    // The root movie of the current root, null without one.
    character* get_root_movie() const;

    const char* get_workdir() const { return m_workdir.c_str(); }
    // Null keeps the current directory.
    void set_workdir(const char* dir);
    const tu_string& get_flash_vars() const { return m_flash_vars; }

    void* get_userdata() const { return m_userdata; }
    void set_userdata(void* data) { m_userdata = data; }
    player_context* get_context() const { return m_context; }

    // The object every script function of this player takes as "prototype".
    const as_value& get_function_prototype() const { return m_function_prototype; }
    // The native MovieClip constructor.
    const as_value& get_movieclip_constructor() const { return m_movieclip_constructor; }
    // Milliseconds of the tick clock when the player was made.
    uint64_t get_start_time() const { return m_start_time; }

    // The heap: every object made with this player, held strongly.
    void register_object(as_object* object);
    int get_heap_size() const { return m_heap.size(); }

    // Garbage generations: an object is garbage until stamped in the current one.
    void set_as_garbage() { ++m_generation; }
    void set_alive(as_object* object);
    bool is_garbage(const as_object* object) const;
    int get_generation() const { return m_generation; }
    // The sweep: marks what the global object reaches, then drops from the
    // heap every object not marked in this generation, first cutting the
    // references that lead back to it where others still hold it.
    void clear_garbage();

private:
    // Binds the built-in global names.
    void action_init();
    // Breaks the cycles through every object the heap shares with others,
    // then releases the heap.
    void clear_heap();

    array<smart_ptr<as_object>> m_heap;
    int m_generation = 1;
    smart_ptr<as_object> m_global;
    weak_ptr<root> m_root;
    tu_string m_workdir;
    tu_string m_flash_vars;
    as_value m_function_prototype;
    as_value m_movieclip_constructor;
    uint64_t m_start_time = 0;
    void* m_userdata = nullptr;
    player_context* m_context;
};

// The version text of the library, "LINUX": the root movie's "$version".
const char* get_swfplayer_version();

} // namespace swfplayer
