#pragma once
// One independent Flash player: its _global object, the heap of every script
// object made on it, the garbage generation that marks them, the prototype
// object every script function shares, the library of the movies it has
// read (by path, in any letter case), its working directory and a pointer
// for the host. The player holds its objects and movies strongly; they hold
// the player weakly.
//
// Beside it stand the process-wide hooks the host installs once: the file
// opener through which movies are read, the FSCommand handler, the texture
// loader for exported bitmaps, and the table of native extension libraries.

#include "base/array.h"
#include "base/hash.h"
#include "base/string_hash_functor.h"
#include "base/stringi_hash_functor.h"
#include "base/tu_string.h"
#include "base/tu_stringi.h"
#include "swfplayer/as_value.h"
#include "swfplayer/ref_counted.h"
#include "swfplayer/smart_ptr.h"
#include "swfplayer/weak_ptr.h"

namespace engine {
namespace video {
class ITexture;
} // namespace video
} // namespace engine

namespace swfplayer {

class as_object;
class character;
class movie_def_impl;
class player_context;
class root;
class tu_file;
class tu_loadlib;

class player : public ref_counted
{
public:
    // The context, when given, lists the player and must outlive it.
    explicit player(player_context* context);
    ~player() override;

    as_object* get_global() const { return m_global.get_ptr(); }
    // The definition of the movie at path: the one already read under that
    // path in any letter case, else one read now through the file opener and
    // kept (with a logged warning when it was read without some of the
    // file). Null, logged, when no opener is installed, the file cannot be
    // opened, the path is being read already (a movie that imports itself,
    // directly or through others) or the file is not one whole movie; the
    // reason then goes to why, when given. The library keeps the reference.
    movie_def_impl* create_movie(const char* path, tu_string* why = nullptr);
    // A new root showing the movie at path; null when the movie cannot be
    // made, said on standard error with the path and, on a line of its own
    // below, the reason. The caller keeps the root alive.
    smart_ptr<root> load_file(const char* path);
    // Releases the library's references; movies that roots still hold live
    // on for them (said on standard output).
    void clear_library();
    int get_library_size() const { return m_library.size(); }

    // The current root; null until a root is made, and once it is gone.
    root* get_root() const { return m_root.get_ptr(); }
    // Null clears it; the player knows the root weakly.
    void set_root(root* r);
    // Holds a root that a script made by loading a movie over the root
    // movie, which no host knows yet, until another replaces it or the
    // player goes; the host finds it through get_root.
    void keep_root(root* r);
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

    // The most actions one top-level run of an action block takes, the runs
    // it calls included; 0 (the default) sets no limit. A host that runs
    // untrusted movies sets one so that an endless loop ends.
    void set_action_limit(int actions) { m_action_limit = actions > 0 ? actions : 0; }
    int get_action_limit() const { return m_action_limit; }

    // Whether interval timers call their functions; off by default, so the
    // timers a movie sets stay dormant unless the host wants them.
    void set_interval_timers_fire(bool fire) { m_interval_timers_fire = fire; }
    bool get_interval_timers_fire() const { return m_interval_timers_fire; }

    // The heap: every object made with this player, held strongly.
    void register_object(as_object* object);
    int get_heap_size() const { return m_heap.size(); }

    // Garbage generations: an object is garbage until stamped in the current one.
    void set_as_garbage() { ++m_generation; }
    void set_alive(as_object* object);
    bool is_garbage(const as_object* object) const;
    int get_generation() const { return m_generation; }
    // The marking's work list, kept from sweep to sweep: a sweep allocates
    // only when the heap has outgrown the earlier ones.
    array<as_object*>& get_marking_stack() { return m_marking_stack; }
    // The sweep: marks what the global object reaches and what holders
    // outside the heap's objects keep (a host, a removed clip still
    // running), then drops from the heap every object not marked in this
    // generation, first cutting the references that lead back to it where
    // other garbage holds it.
    void clear_garbage();
    // Breaks the cycles through every object the heap shares with others,
    // then releases the heap.
    void clear_heap();

private:
    typedef hash<tu_stringi, smart_ptr<movie_def_impl>, stringi_hash_functor> library;

    // Binds the built-in global names.
    void action_init();
    bool is_being_read(const char* path) const;
    // Lists the unmarked heap entries into m_swept and m_held_elsewhere.
    void list_garbage();
    // Marks, with all it reaches, each listed object that something besides
    // the heap and the garbage holds: a root the marking could not see.
    // True when it marked any.
    bool mark_held_outside();

    array<smart_ptr<as_object>> m_heap;
    int m_generation = 1;
    array<as_object*> m_marking_stack;
    // A sweep's garbage: its heap indices from the last, and the objects
    // among it that others hold too. Kept like the marking stack.
    array<int> m_swept;
    array<as_object*> m_held_elsewhere;
    // What the garbage holds of each object in m_held_elsewhere, and one
    // holder's references; used by mark_held_outside alone.
    hash<as_object*, int> m_refs_from_garbage;
    array<as_object*> m_traced;
    smart_ptr<as_object> m_global;
    weak_ptr<root> m_root;
    smart_ptr<root> m_kept_root;
    tu_string m_workdir;
    library m_library;
    // The paths whose movies are being read, outermost first.
    array<tu_stringi> m_reading;
    tu_string m_flash_vars;
    as_value m_function_prototype;
    as_value m_movieclip_constructor;
    uint64_t m_start_time = 0;
    int m_action_limit = 0;
    bool m_interval_timers_fire = false;
    void* m_userdata = nullptr;
    player_context* m_context;
};

// The version text of the library, "LINUX": the root movie's "$version".
const char* get_swfplayer_version();

// Opens a movie file by path; null or a file in an error state when it cannot.
typedef tu_file* (*file_opener_callback)(const char* path);
// Handles the FSCommand of a movie's script: the clip, the command, its argument.
typedef void (*fscommand_callback)(character* movie, const char* command, const char* args);
// An engine texture that stands in for an exported bitmap of that name and
// size in pixels, or null to keep the movie's own.
typedef engine::video::ITexture* (*texture_loader_callback)(const char* name, int width, int height);
// Native extension libraries by exact name.
typedef hash<tu_string, tu_loadlib*, string_hash_functor> shared_lib_table;

// Each hook stays installed until replaced; null uninstalls.
void register_file_opener_callback(file_opener_callback opener);
void register_fscommand_callback(fscommand_callback handler);
fscommand_callback get_fscommand_callback();
void register_texture_loader_callback(texture_loader_callback loader);
texture_loader_callback get_texture_loader_callback();

// The table the interpreter fills as scripts load extensions; null until then.
shared_lib_table** get_shared_libs();
// Deletes every loaded library and the table.
void clear_shared_libs();

} // namespace swfplayer
