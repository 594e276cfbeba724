/*
 * Sets up a script world, reads movies into it, sweeps out its unused objects and takes it apart
 * again. A movie request goes to the library first and then to the installed file opener, so the
 * opener has to be registered before a movie is first loaded. Garbage is told by stamps: the
 * generation is raised, marking stamps what is reachable, and the sweep drops entries with an old
 * stamp, after sparing those held from outside the heap. The hooks, the native library table and
 * the engine mutex are shared by all players in the process.
 */
#include "swfplayer/player.h"

#include "base/tu_file.h"
#include "base/tu_loadlib.h"
#include "base/tu_random.h"
#include "base/tu_timer.h"
#include "swfplayer/as_c_function.h"
#include "swfplayer/as_object.h"
#include "swfplayer/as_object_natives.h"
#include "swfplayer/cycle_breaker.h"
#include "swfplayer/engine_mutex.h"
#include "swfplayer/log.h"
#include "swfplayer/movie_def_impl.h"
#include "swfplayer/player_context.h"
#include "swfplayer/root.h"
#include "swfplayer/tag_loader_registry.h"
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
#include "swfplayer/swfplayer_as_classes/as_timer.h"

#include <cinttypes>
#include <cstdio>

namespace swfplayer {

namespace {

file_opener_callback s_opener_function = nullptr;
fscommand_callback s_fscommand_handler = nullptr;
texture_loader_callback s_texture_loader_callback = nullptr;
shared_lib_table* s_shared_libs = nullptr;
engine_mutex s_engine_mutex;

// Imports nest one movie read inside another; a chain of distinct files
// deeper than this is refused before the stack runs out.
const int MAX_NESTED_READS = 32;

// What create_movie answers when it makes no movie.
movie_def_impl* refused(tu_string* why, const char* reason)
{
    // A caller that passed no why still gets the null; the reason is then found only in the log,
    // which create_movie writes before it comes here.
    if (why)
        *why = reason;
    return nullptr;
}

} // namespace

void register_file_opener_callback(file_opener_callback opener)
{
    s_opener_function = opener;
}

void register_fscommand_callback(fscommand_callback handler)
{
    s_fscommand_handler = handler;
}

fscommand_callback get_fscommand_callback()
{
    return s_fscommand_handler;
}

void register_texture_loader_callback(texture_loader_callback loader)
{
    s_texture_loader_callback = loader;
}

texture_loader_callback get_texture_loader_callback()
{
    return s_texture_loader_callback;
}

shared_lib_table** get_shared_libs()
{
    // Gives the address of the pointer rather than the table, so that a caller can install a table
    // while there is none yet.
    return &s_shared_libs;
}

void clear_shared_libs()
{
    if (!s_shared_libs)
        return;
    for (auto& entry : *s_shared_libs)
        delete entry.second;
    delete s_shared_libs;
    // Null again, so that a second call returns early and holders of the address from
    // get_shared_libs see that the table is gone.
    s_shared_libs = nullptr;
}

engine_mutex& swfplayer_engine_mutex()
{
    return s_engine_mutex;
}

player::player(player_context* context) : m_context(context)
{
    // The global object has to exist before action_init, which stamps it and binds the built-in
    // names on it.
    m_global = new as_object(this);
    m_function_prototype = as_value(new as_object(this));
    // Kept apart from the global "MovieClip" member that action_init binds: a script that assigns
    // to that name does not change what get_movieclip_constructor returns.
    m_movieclip_constructor = native_value(this, as_global_movieclip_ctor);
    action_init();
    if (m_context)
        m_context->add_player(this);
    // The generator has no seed: the start time stirs it instead.
    for (int64_t draws = tu_timer::get_systime() & 0xFF; draws > 0; --draws)
        tu_random::next_random();
}

player::~player()
{
    // The player's own holds on the kept root and the global object go first, so that clear_heap
    // does not count them among the other holders. The heap is emptied before the library.
    m_root = nullptr;
    m_kept_root = nullptr;
    m_global = nullptr;
    if (m_context)
        m_context->remove_player(this);
    clear_heap();
    swfplayer_engine_mutex().lock();
    clear_library();
    swfplayer_engine_mutex().unlock();
    m_movieclip_constructor.set_undefined();
    m_function_prototype.set_undefined();
}

movie_def_impl* player::create_movie(const char* path, tu_string* why)
{
    if (!path)
        path = "";
    smart_ptr<movie_def_impl> def;
    // The library is asked before the nesting checks, so a movie already read is found even while
    // others are being read. Letter case is ignored: after "Intro.swf", a request for "INTRO.SWF"
    // returns the same definition and opens no file.
    if (m_library.get(tu_stringi(path), &def))
        return def.get_ptr();
    // A movie enters the library only after its read has ended, so an import that leads back to it
    // is not found there. Without this check, a movie importing itself would be opened and read
    // again inside its own read.
    if (is_being_read(path)) {
        log_error("error: '%s' is being read already; can't create movie.\n", path);
        return refused(why, "it is being read already");
    }
    // m_reading holds the movies still open around this one: with 31 in it a 32nd is read, with 32
    // in it the next is refused.
    if (m_reading.size() >= MAX_NESTED_READS) {
        log_error("error: '%s' is nested %d movies deep; can't create movie.\n", path, m_reading.size());
        return refused(why, "it is nested too deep");
    }
    if (!s_opener_function) {
        log_error("error: no file opener function; can't create movie.\tSee "
                  "swfplayer::register_file_opener_callback\n");
        return refused(why, "no file opener is installed");
    }
    tu_file* file = s_opener_function(path);
    if (!file) {
        log_error("failed to open '%s'; can't create movie.\n", path);
        return refused(why, "it cannot be opened");
    }
    // An opener may also report failure through a file in an error state. Such a file never
    // reaches read, so it is deleted here.
    if (file->get_error() != tu_file::TU_FILE_NO_ERROR) {
        log_error("error: file opener can't open '%s'\n", path);
        delete file;
        return refused(why, "it cannot be opened");
    }
    ensure_loaders_registered();
    def = new movie_def_impl(this, 0, 0);
    // The path is listed before the read, because imports come back into create_movie during it.
    // It is taken off before the result is looked at: left behind after a failed read, it would
    // make later requests for this path look like a circular import.
    m_reading.push_back(tu_stringi(path));
    const bool whole = def->read(file);
    m_reading.pop_back();
    // A damaged movie is not put in the library; def releases it on return, and a later request
    // for the path opens the file afresh.
    if (!whole) {
        log_error("error: '%s' is damaged: %s; can't create movie.\n", path, def->get_damage().c_str());
        return refused(why, def->get_damage().c_str());
    }
    if (!def->get_warning().empty())
        log_msg("warning: '%s': %s\n", path, def->get_warning().c_str());
    m_library.add(tu_stringi(path), def);
    // The raw pointer outlives def because the library now holds a reference. After clear_library
    // it stays valid only if something else holds the movie.
    return def.get_ptr();
}

bool player::is_being_read(const char* path) const
{
    const tu_stringi key(path);
    for (const tu_stringi& reading : m_reading) {
        if (reading == key)
            return true;
    }
    return false;
}

smart_ptr<root> player::load_file(const char* path)
{
    tu_string reason;
    // The definition is borrowed from the library, while the root made from it below belongs to
    // the caller.
    movie_def_impl* def = create_movie(path, &reason);
    if (!def) {
        std::fprintf(stderr, "error: can't create a movie from '%s'\n  %s\n", path ? path : "", reason.c_str());
        return nullptr;
    }
    smart_ptr<root> instance = def->create_instance();
    if (!instance) {
        std::fprintf(stderr, "error: can't create movie instance\n");
        return nullptr;
    }
    return instance;
}

void player::clear_library()
{
    // Movies the library shares hold each other through their imports, so
    // only what is still alive once every library reference is gone is held
    // elsewhere. Its count is told as it stood with the library's own.
    struct released_def
    {
        weak_ptr<movie_def_impl> def;
        int ref_count;
    };
    array<released_def> released;
    // The weak pointer adds nothing to the movie's count and reads null once the movie is deleted,
    // which is how the loop below tells the survivors. A movie held by the library and one root is
    // stored, and later printed, with a count of 2.
    for (auto& entry : m_library)
        released.push_back({ entry.second.get_ptr(), entry.second->get_ref_count() });
    m_library.clear();
    for (const released_def& entry : released) {
        if (!entry.def)
            continue;
        std::printf("memory leaks is found out: on exit movie_definition_sub ref_count > 1\n");
        std::printf("this = 0x%" PRIxPTR ", ref_count = %d\n", uintptr_t(entry.def.get_ptr()), entry.ref_count);
    }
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

void player::keep_root(root* r)
{
    // The strong reference keeps the root alive, since m_root alone would not. Replacing it
    // releases the root kept before.
    m_kept_root = r;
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
    // A pass lists at most every entry: its lists grow with the heap, as
    // objects are made, so that a pass in play allocates nothing.
    if (m_swept.capacity() < m_heap.capacity()) {
        m_swept.reserve(m_heap.capacity());
        m_held_elsewhere.reserve(m_heap.capacity());
    }
}

void player::set_alive(as_object* object)
{
    object->set_alive_stamp(m_generation);
}

bool player::is_garbage(const as_object* object) const
{
    // Raising the generation makes the whole heap garbage without touching an object: after a step
    // from 1 to 2, an object stamped 1 is garbage until set_alive stamps it 2.
    return object->get_alive_stamp() != m_generation;
}

// The generation must have been raised with set_as_garbage beforehand; otherwise the stamps of the
// last marking are still current and those objects survive the sweep.
void player::clear_garbage()
{
    // The function prototype and the MovieClip constructor are roots too:
    // every script function and every clip made later shares them, and swept
    // they would lose the cycles through them only at the player's end.
    m_global->this_alive();
    m_function_prototype.to_object()->this_alive();
    m_movieclip_constructor.to_object()->this_alive();
    list_garbage();
    // Marking an outside-held object also marks what it reaches, so the first lists may now name
    // live objects. They are built again before cycles are cut and entries dropped.
    if (mark_held_outside())
        list_garbage();
    cycle_breaker::break_cycles(m_held_elsewhere, this);
    for (int k = 0; k < m_swept.size(); ++k) {
        prefetch_walk(k, m_swept.size(), [this](int j) { return m_heap[m_swept[j]].get_ptr(); });
        // The last entry is not garbage (the garbage after this entry was
        // dropped already): it moves into the dropped one's place.
        const int i = m_swept[k];
        // Indices come in falling order, so a move never disturbs an entry still to be dropped.
        // With heap A B C D E and garbage at 3 and 1, E first fills place 3, then place 1, leaving
        // A E C.
        const int last = m_heap.size() - 1;
        if (i != last)
            m_heap[i] = m_heap[last];
        m_heap.pop_back();
    }
}

void player::list_garbage()
{
    // One walk over the heap, from the last entry, lists the garbage in the
    // order it is dropped and, among it, what others hold too.
    m_swept.resize(0);
    m_held_elsewhere.resize(0);
    for (int i = m_heap.size() - 1; i >= 0; --i) {
        as_object* object = m_heap[i].get_ptr();
        if (!is_garbage(object))
            continue;
        m_swept.push_back(i);
        // One reference is the heap's own. A higher count means another holder, which may itself
        // be garbage or may stand outside; mark_held_outside tells the two apart.
        if (object->get_ref_count() > 1)
            m_held_elsewhere.push_back(object);
    }
}

bool player::mark_held_outside()
{
    if (m_held_elsewhere.empty())
        return false;
    // Only garbage can hold garbage: a marked holder would have marked it.
    // So what the garbage holds of an object, taken from its count beside
    // the heap's own reference, leaves what holders outside the heap keep.
    // Sized once: the table grows past two thirds full.
    m_refs_from_garbage.set_raw_capacity(m_held_elsewhere.size() * 3 / 2 + 1);
    for (as_object* object : m_held_elsewhere)
        m_refs_from_garbage.add(object, 0);
    for (int i : m_swept) {
        m_traced.resize(0);
        m_heap[i]->trace_refs(reference_cut(), &m_traced);
        for (as_object* target : m_traced) {
            // Targets missing from the table are skipped, as only the objects in m_held_elsewhere
            // are in question.
            auto found = m_refs_from_garbage.find(target);
            if (found != m_refs_from_garbage.end())
                ++found->second;
        }
    }
    bool marked = false;
    for (as_object* object : m_held_elsewhere) {
        int from_garbage = 0;
        m_refs_from_garbage.get(object, &from_garbage);
        // An object with count 3 and one reference from garbage has a holder outside: 3 > 1 + 1.
        // Two garbage objects that hold only each other have count 2 each, and 2 > 1 + 1 fails, so
        // they stay garbage.
        if (object->get_ref_count() > 1 + from_garbage) {
            object->this_alive();
            marked = true;
        }
    }
    m_refs_from_garbage.clear();
    return marked;
}

void player::action_init()
{
    m_start_time = tu_timer::get_ticks();
    set_alive(m_global.get_ptr());
    as_object* global = m_global.get_ptr();
    // Room for the 28 names bound below and for some that scripts add.
    global->reserve_members(64);
    global->builtin_member("trace", native_value(this, as_global_trace));
    global->builtin_member("Object", native_value(this, as_global_object_ctor));
    global->builtin_member("Sound", native_value(this, as_global_sound_ctor));
    global->builtin_member("Array", native_value(this, as_global_array_ctor));
    global->builtin_member("MovieClip", native_value(this, as_global_movieclip_ctor));
    global->builtin_member("TextField", native_value(this, as_global_textfield_ctor));
    global->builtin_member("TextFormat", native_value(this, as_global_textformat_ctor));
    global->builtin_member("MovieClipLoader", native_value(this, as_global_mcloader_ctor));
    global->builtin_member("String", native_value(this, as_global_string_ctor));
    global->builtin_member("Number", native_value(this, as_global_number_ctor));
    global->builtin_member("Boolean", native_value(this, as_global_boolean_ctor));
    global->builtin_member("Color", native_value(this, as_global_color_ctor));
    global->builtin_member("Date", native_value(this, as_global_date_ctor));
    global->builtin_member("Selection", as_value(selection_init(this)));
    global->builtin_member("ASSetPropFlags", native_value(this, as_global_assetpropflags));
    global->builtin_member("NetStream", native_value(this, as_global_netstream_ctor));
    global->builtin_member("NetConnection", native_value(this, as_global_netconnection_ctor));
    global->builtin_member("math", as_value(math_init(this)));
    global->builtin_member("Key", as_value(key_init(this)));
    global->builtin_member("AsBroadcaster", as_value(broadcaster_init(this)));
    global->builtin_member("flash", as_value(flash_init(this)));
    global->builtin_member("setInterval", native_value(this, as_global_setinterval));
    global->builtin_member("clearInterval", native_value(this, as_global_clearinterval));
    global->builtin_member("getVersion", native_value(this, as_global_get_version));
    global->builtin_member("parseFloat", native_value(this, as_global_parse_float));
    global->builtin_member("parseInt", native_value(this, as_global_parse_int));
    global->builtin_member("isNaN", native_value(this, as_global_isnan));
    global->builtin_member("$version", as_value("swfPlayer"));
}

void player::clear_heap()
{
    array<as_object*> held_elsewhere;
    // The list is complete before any cycle is broken, since breaking them changes the counts
    // tested here. Its raw pointers stay valid because the heap keeps its references until the
    // clear.
    for (const smart_ptr<as_object>& object : m_heap) {
        if (object->get_ref_count() > 1)
            held_elsewhere.push_back(object.get_ptr());
    }
    cycle_breaker::break_cycles(held_elsewhere);
    m_heap.clear();
}

} // namespace swfplayer
