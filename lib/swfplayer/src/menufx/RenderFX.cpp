// The movie wrapper: the library's set-up and shut-down, loading, the frame,
// searches by path and the calls the game makes into a movie.

#include "menufx/RenderFX.h"

#include "Core/Logs.h"
#include "base/tu_file.h"
#include "engine_render/create_render_handler_engine.h"
#include "swfplayer/as_3_function.h"
#include "swfplayer/builtin_method_map.h"
#include "swfplayer/call_method.h"
#include "swfplayer/edit_text_character.h"
#include "swfplayer/event_id.h"
#include "swfplayer/log.h"
#include "swfplayer/movie_def_impl.h"
#include "swfplayer/player_context.h"
#include "swfplayer/rect.h"
#include "swfplayer/render.h"
#include "swfplayer/render_handler.h"
#include "swfplayer/root.h"
#include "swfplayer/sprite_instance.h"
#include "swfplayer/standard_member.h"
#include "swfplayer/tag_loader_registry.h"
#include "swfplayer/tag_loaders.h"

#include <cstdio>
#include <cstring>

using swfplayer::character;
using swfplayer::smart_ptr;
using swfplayer::sprite_instance;

// Also serves as the mark that the library is set up: Initialize does nothing while it is set, and
// Finalize clears it so that set-up can run again.
swfplayer::player_context* RenderFX::s_default_context = nullptr;

namespace {

swfplayer::tu_file* open_movie_file(const char* path)
{
    // Nothing here keeps the file object, so it belongs to whoever asked for it through the opener
    // callback.
    return new swfplayer::tu_file(path, "rb");
}

sprite_instance* as_clip(character* ch)
{
    // The type test is what makes the static_cast valid. Null and characters of other types both
    // give null, so callers need one check only.
    return ch && ch->is(swfplayer::SPRITE_INSTANCE) ? static_cast<sprite_instance*>(ch) : nullptr;
}

} // namespace

bool RenderFX::EventListener::CanHandleEvent(Event&)
{
    return true;
}

// ---------------------------------------------------------------------------
// Set-up and shut-down of the library

void RenderFX::Initialize(const InitializationParameters& params)
{
    if (s_default_context)
        return;
    swfplayer::register_file_opener_callback(open_movie_file);
    swfplayer::register_fscommand_callback(fscommand_callback_handler);
    // The player's messages are wanted only while its loaders describe what
    // they read; otherwise they are dropped.
    if (swfplayer::get_verbose_parse())
        swfplayer::register_log_callback(log_callback);
    // The handler is installed before the default context exists, and Finalize undoes the two in
    // the opposite order.
    InstallRenderHandler(params.driver);
    if (params.texture_loader)
        swfplayer::register_texture_loader_callback(params.texture_loader);
    swfplayer::standard_method_map_init();
    s_default_context = CreateContext(params);
}

void RenderFX::InstallRenderHandler(void* driver)
{
    if (!driver) {
        Logs::errorf("Flash layer: no video driver, so movies draw nothing");
        // Leaves no handler installed, so code that fetches it must expect null, as Unload does.
        return;
    }
    swfplayer::render_handler* handler = swfplayer::create_render_handler_engine(driver);
    swfplayer::set_render_handler(handler);
    handler->open();
    handler->set_antialiased(true);
}

void RenderFX::Finalize()
{
    DestroyContext(s_default_context);
    s_default_context = nullptr;
    // Deleting null is harmless, which covers a set-up without a driver. The registered pointer is
    // cleared right after, so nobody can fetch the deleted handler.
    delete swfplayer::get_render_handler();
    swfplayer::set_render_handler(nullptr);
    swfplayer::clears_tag_loaders();
    swfplayer::clear_shared_libs();
    swfplayer::clear_standard_fnames();
    swfplayer::clear_standard_method_map();
    swfplayer::clear_standard_property_map();
    swfplayer::clear_disasm();
}

void RenderFX::fscommand_callback_handler(character* movie, const char* command, const char* args)
{
    swfplayer::player* owner = movie ? movie->get_player() : nullptr;
    // Load stores the wrapper as its player's user data, and this is how a static callback gets
    // back to the right instance. A movie without a player, wrapper or listener drops the command.
    RenderFX* wrapper = owner ? static_cast<RenderFX*>(owner->get_userdata()) : nullptr;
    if (wrapper && wrapper->m_listener)
        wrapper->m_listener->OnFSCommand(command ? command : "", args ? args : "");
}

void RenderFX::log_callback(bool is_error, const char* text)
{
    // Asked again for each message, so switching verbose parsing off later silences plain messages
    // while errors still reach stderr. With it on, an error goes to both streams.
    const bool verbose = swfplayer::get_verbose_parse();
    if (is_error) {
        std::fputs(text, stderr);
        std::fflush(stderr);
    }
    if (verbose) {
        std::fputs(text, stdout);
        std::fflush(stdout);
    }
}

// Lays out the bitmaps of each movie in the context ahead of their first use, and with draw set
// also passes each one through the renderer. Players without a root or a definition are skipped.
void RenderFX::ForceTexturesToVRAM(bool draw, swfplayer::player_context* context)
{
    swfplayer::player_context* shared = context ? context : s_default_context;
    if (!shared)
        return;
    swfplayer::rect uv;
    uv.m_x_max = 1.0f;
    uv.m_y_max = 1.0f;
    for (swfplayer::player* owner : shared->get_players()) {
        swfplayer::root* r = owner->get_root();
        swfplayer::movie_def_impl* def = r ? r->get_movie_definition() : nullptr;
        if (!def)
            continue;
        // Each root opens and closes a display of its own around its bitmaps, because the draw
        // calls belong inside a frame; begin and end must stay paired under the same flag.
        if (draw)
            r->begin_display();
        for (int i = 0; i < def->get_bitmap_info_count(); ++i) {
            swfplayer::bitmap_info* bitmap = def->get_bitmap_info(i);
            bitmap->layout();
            if (draw)
                swfplayer::render::draw_bitmap(swfplayer::matrix::identity, bitmap, swfplayer::rect(), uv,
                                               swfplayer::rgba(255, 255, 255, 255));
        }
        if (draw)
            r->end_display();
    }
}

// ---------------------------------------------------------------------------
// The movie

RenderFX::~RenderFX()
{
    // The qualified name says what a destructor does anyway: a derived class's Unload is not
    // reached from here, so that class must release its own things in its own destructor.
    RenderFX::Unload();
}

bool RenderFX::Load(const char* path, swfplayer::player_context* context)
{
    // Not the override: a derived wrapper's own context is the one to load on.
    RenderFX::Unload();
    m_path = path ? path : "";
    m_player = new swfplayer::player(context ? context : s_default_context);
    // Set before the file loads, so that a command raised during loading already finds its
    // wrapper. The working directory also has to be in place by then.
    m_player->set_userdata(this);
    SetWorkingDirectory(m_path.c_str());
    // A movie that cannot be had is reported by the player.
    m_root = m_player->load_file(m_path.c_str());
    // Searches by path start at the root movie until the context is changed. After a failed load
    // this is null, while the player stays until the next Unload.
    m_context = GetRootMovie();
    if (!m_root)
        return false;
    const swfplayer::tu_string& warning = m_root->get_movie_definition()->get_warning();
    if (!warning.empty())
        Logs::warningf("Flash movie \"%s\": %s", m_path.c_str(), warning.c_str());
    return true;
}

void RenderFX::SetWorkingDirectory(const char* path)
{
    // Keeps everything up to and including the last slash of either kind: "data/menus/main.swf"
    // gives the first 11 characters, "data/menus/". A bare file name leaves the player's directory
    // as it was. The player must exist already.
    const size_t length = std::strlen(path);
    size_t end = length;
    while (end > 0 && path[end - 1] != '/' && path[end - 1] != '\\')
        --end;
    if (end > 0)
        m_player->set_workdir(swfplayer::tu_string(path, int(end)).c_str());
}

void RenderFX::Unload()
{
    // The handler is shared by all movies and may be missing. It is reset while this movie's root
    // and player are still held, and only then are they let go, root first.
    if (swfplayer::render_handler* handler = swfplayer::get_render_handler())
        handler->reset();
    m_root = nullptr;
    m_player = nullptr;
    m_context = nullptr;
    for (CursorState& state : m_cursors)
        state = CursorState();
}

void RenderFX::Update(int milliseconds, bool catch_up)
{
    if (!m_root)
        return;
    // The player counts in seconds: 33 milliseconds become 0.033. Deferred clicks are delivered
    // after the advance, so they meet the movie in its new state.
    m_root->advance(float(milliseconds) / 1000.0f, catch_up);
    DeliverDeferredClicks();
}

void RenderFX::Render()
{
    if (!m_root)
        return;
    // The movie's scripts may unload it while it draws.
    const smart_ptr<swfplayer::root> held = m_root;
    held->display();
}

void RenderFX::SetViewport(int x, int y, int width, int height)
{
    // The viewport is passed to the loaded root and not remembered here. A call without a movie
    // has no effect, and a newly loaded movie needs the call again.
    if (m_root)
        m_root->set_display_viewport(x, y, width, height);
}

void RenderFX::SetTextBufferingEnabled(bool enabled)
{
    if (m_root)
        m_root->set_text_buffering(enabled);
}

bool RenderFX::IsOnStage(character* ch)
{
    if (!ch)
        return false;
    // A parent link alone is not proof, so each ancestor's display list must really contain the
    // child, level by level up to the top. A character without a parent passes at once, and a
    // parent that is no clip fails.
    for (character* parent = ch->get_parent(); parent; ch = parent, parent = parent->get_parent()) {
        if (!parent->is(swfplayer::SPRITE_INSTANCE))
            return false;
        const swfplayer::display_list& children = static_cast<swfplayer::sprite_instance*>(parent)->get_display_list();
        bool listed = false;
        for (int i = 0; i < children.size() && !listed; ++i)
            listed = children.get_character(i) == ch;
        if (!listed)
            return false;
    }
    return true;
}

bool RenderFX::IsShown(character* ch)
{
    if (!IsOnStage(ch))
        return false;
    // One hidden ancestor hides everything below it, so the character and its whole chain of
    // parents must be visible.
    for (; ch; ch = ch->get_parent())
        if (!ch->get_visible())
            return false;
    return true;
}

character* RenderFX::GetRootMovie() const
{
    return m_root ? m_root->get_root_movie() : nullptr;
}

// ---------------------------------------------------------------------------
// Searches

swfplayer::array<character*>& RenderFX::FindCharacters(character* start, const char* pattern, int)
{
    // One buffer serves all searches, those made inside Find included, so a caller must finish
    // with the returned list or copy it before searching again.
    m_found.resize(0);
    if (start)
        CollectCharacters(start, pattern, m_found);
    return m_found;
}

void RenderFX::CollectCharacters(character* start, const char* pattern, swfplayer::array<character*>& out)
{
    // Matches any part of the name, with case counting: "item" also finds "item2". A null or empty
    // pattern takes everything. Parents are added before their children, and FindSegment relies on
    // that order.
    if (!pattern || std::strstr(start->get_name().c_str(), pattern))
        out.push_back(start);
    sprite_instance* clip = as_clip(start);
    if (!clip)
        return;
    swfplayer::display_list& children = clip->get_display_list();
    for (int i = 0; i < children.size(); ++i)
        CollectCharacters(children.get_character(i), pattern, out);
}

character* RenderFX::Find(const char* path, character* start)
{
    if (!path || !start)
        return nullptr;
    // Segments of any length: each is copied out whole.
    for (const char* at = path;; ++at) {
        // Walks "menu.list" as "menu" from start, then "list" from the character just found; the
        // loop's increment steps over the dot. A segment may lie several levels down. An empty
        // one, as after a trailing dot, makes the whole search fail.
        const char* end = std::strchr(at, '.');
        const size_t length = end ? size_t(end - at) : std::strlen(at);
        start = FindSegment(start, swfplayer::tu_string(at, int(length)));
        if (!start || !end)
            return start;
        at = end;
    }
}

// The shallowest character below start named exactly segment; the first in
// pre-order among equals.
character* RenderFX::FindSegment(character* start, const swfplayer::tu_string& segment)
{
    if (segment.empty())
        return nullptr;
    character* best = nullptr;
    int bestSteps = 0;
    for (character* candidate : FindCharacters(start, segment.c_str(), 0)) {
        // The collection matched parts of names, so longer names are weeded out here.
        if (std::strcmp(candidate->get_name().c_str(), segment.c_str()) != 0)
            continue;
        int steps = 0;
        // Counts the parent links up to start, which itself takes part with 0 steps. A match
        // directly under start (1) beats one inside a child clip (2), even when the deeper one was
        // collected first.
        for (character* up = candidate; up && up != start; up = up->get_parent())
            ++steps;
        if (!best || steps < bestSteps) {
            best = candidate;
            bestSteps = steps;
        }
    }
    return best;
}

character* RenderFX::Find(const char* path)
{
    character* movie = GetRootMovie();
    if (!path || !movie)
        return nullptr;
    // Three attempts in order: below the current context, below the root movie, then the player's
    // own target lookup, for paths the dotted search does not resolve. The nearer match wins when
    // a name occurs in both places.
    if (character* found = Find(path, m_context.get_ptr()))
        return found;
    if (character* found = Find(path, movie))
        return found;
    swfplayer::as_object* target = movie->find_target(swfplayer::as_value(path));
    return target && target->is(swfplayer::CHARACTER) ? static_cast<character*>(target) : nullptr;
}

// ---------------------------------------------------------------------------
// Calls into the movie

swfplayer::as_environment* RenderFX::CallEnvironment(character* ch) const
{
    if (sprite_instance* clip = as_clip(ch))
        return clip->get_environment();
    // Characters that are not clips borrow the environment of the clip that holds them. The
    // character must not be null, and the result is null when the parent is no clip either.
    sprite_instance* parent = as_clip(ch->get_parent());
    return parent ? parent->get_environment() : nullptr;
}

bool RenderFX::InvokeASCallback(character* ch, const char* method, const swfplayer::as_value* args, int count)
{
    if (!ch || !method)
        return false;
    swfplayer::as_environment* env = CallEnvironment(ch);
    if (!env)
        return false;
    // The call may drop the last other reference to the character.
    const smart_ptr<character> held = ch;
    swfplayer::call_method(env, ch, MethodName(method), args, count);
    // True means that the call was issued, not that the movie has such a method; whatever the
    // method returns is not passed on.
    return true;
}

swfplayer::tu_string RenderFX::MethodName(const char* method)
{
    // Short names are returned directly. A longer one is looked up in m_methodNames and added on
    // first use, so repeated calls hand out the same kept entry and the list does not grow with
    // them.
    if (std::strlen(method) <= swfplayer::tu_string::MAX_INLINE_LENGTH)
        return method;
    for (int i = 0; i < m_methodNames.size(); ++i) {
        if (m_methodNames[i] == method)
            return m_methodNames[i];
    }
    m_methodNames.push_back(method);
    return m_methodNames.back();
}

void RenderFX::KeepRootFunctionNames()
{
    character* movie = GetRootMovie();
    if (!movie)
        return;
    for (const swfplayer::as_object::member_table::entry& member : movie->get_members()) {
        // Puts the root movie's long function names on the list ahead of time, so MethodName finds
        // them there at the first call. Short names are left out because MethodName never looks
        // them up.
        if (member.first.length() > swfplayer::tu_string::MAX_INLINE_LENGTH && member.second.is_function())
            m_methodNames.push_back(member.first);
    }
}

bool RenderFX::InvokeASCallback(const char* path, const char* method, const swfplayer::as_value* args, int count)
{
    // A path that finds nothing gives null, which the other overload turns into false.
    return InvokeASCallback(Find(path), method, args, count);
}

bool RenderFX::RegisterDisplayCallback(const char* path, void (*callback)(swfplayer::render_state&, void*), void* user)
{
    character* ch = Find(path);
    if (!ch)
        return false;
    // The callback is tied to the character found now and not to the path, so a character that
    // later takes its place needs a registration of its own.
    ch->set_display_callback(callback, user);
    return true;
}

void RenderFX::SetText(character* ch, const char* text, bool html)
{
    // Anything but an edit text is ignored without notice, and null text empties the field.
    if (ch && ch->is(swfplayer::EDIT_TEXT_CHARACTER))
        static_cast<swfplayer::edit_text_character*>(ch)->set_text_value(text ? text : "", html);
}

void RenderFX::SetPosition(character* ch, int x, int y)
{
    if (!ch)
        return;
    const swfplayer::matrix& old = ch->get_matrix();
    swfplayer::matrix m;
    // The matrix is rebuilt from scale and rotation alone, so skew in the old one is not carried
    // over. Translation is filled in afterwards, in twips: x = 15 becomes 300.
    m.set_scale_rotation(old.get_x_scale(), old.get_y_scale(), old.get_rotation());
    m.m_[0][2] = 20.0f * float(x);
    m.m_[1][2] = 20.0f * float(y);
    ch->set_matrix(m);
}

bool RenderFX::PlayAnim(character* ch, const char* label, int)
{
    sprite_instance* clip = as_clip(ch);
    if (!clip || !label || !clip->goto_labeled_frame(label))
        return false;
    // Play is set only after the jump succeeds, so a clip that was stopped runs on from the label.
    // With an unknown label the play state stays untouched.
    clip->set_play_state(character::PLAY);
    return true;
}
