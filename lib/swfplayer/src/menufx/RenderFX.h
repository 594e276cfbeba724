#pragma once
// The game's handle on one Flash movie, and the one-time set-up of the Flash
// player library behind every such movie.
//
// Initialize installs the player's host hooks (file opener, FSCommand
// handler; a log callback only while the player's verbose-parse switch is
// on, which it never is, so the player's messages are dropped), creates the
// engine render handler and the default glyph context; Finalize takes all
// of it down again. Each wrapper loads one movie into a
// player of its own (the player's user pointer leads back to the wrapper),
// advances and draws it, finds characters by instance path, calls their
// script methods, and routes the movie's FSCommands and the touch events of
// its four cursors to one listener, the menu that owns it.
//
// Touches arrive once per frame as cursors (RenderFX_Cursors.cpp): each
// cursor keeps the character it focuses, hovers, drags and whose click waits
// for its "released" or "clicked" animation to stop. Glyph contexts and
// preloading are in RenderFX_Glyphs.cpp.
//
// A wrapper whose movie did not load does nothing in Update, Render,
// SetViewport, the searches and the cursors. Main thread only: FindCharacters
// fills one reused list, so searches do not nest.

#include "base/array.h"
#include "base/tu_string.h"
#include "swfplayer/character.h"
#include "swfplayer/player.h"
#include "swfplayer/root.h"
#include "swfplayer/smart_ptr.h"
#include "swfplayer/weak_ptr.h"

namespace swfplayer {
class as_environment;
class as_value;
struct filter;
class player_context;
struct render_state;
} // namespace swfplayer

class RenderFX
{
public:
    struct InitializationParameters
    {
        // The engine's video driver the render handler draws through.
        void* driver = nullptr;
        // Replaces exported bitmaps by engine textures; null keeps them.
        swfplayer::texture_loader_callback texture_loader = nullptr;
        // Glyph atlases; none unless both sizes are above 0.
        int glyph_cache_width = 0;
        int glyph_cache_height = 0;
        int bitmap_glyph_cache_width = 0;
        int bitmap_glyph_cache_height = 0;
        // Font files are read whole when opened.
        bool fonts_in_memory = false;
    };

    // One touch point, handed over each frame: screen pixels in the
    // coordinates of the root's viewport; state 0 is not touching.
    struct Cursor
    {
        float x = -1.0f;
        float y = -1.0f;
        float angle = 0.0f; // carried along, not used
        int state = 0;
    };

    enum EventType
    {
        FOCUS_IN = 0,
        FOCUS_OUT = 1,
        CLICKED = 2,
        PRESS = 4,
        MOVE = 5,
        RELEASE = 6,
        RELEASE_OUTSIDE = 7,
        ROLL_OVER = 8,
        ROLL_OUT = 9
    };

    // A touch event on one character. The point is in the character's own
    // coordinates (twips), 0 for focus events and deferred clicks.
    struct Event
    {
        swfplayer::character* character = nullptr;
        const char* name = "";
        int type = FOCUS_IN;
        float x = 0.0f;
        float y = 0.0f;
        int cursor_state = 0;
        int cursor_index = 0;
        // Set by the listener in OnEvent to keep the script method from running.
        bool handled = false;
    };

    // The menu that owns the movie.
    class EventListener
    {
    public:
        virtual ~EventListener() = default;
        // Called from UpdateCursor (SendEvent), inside the menu's update.
        virtual void OnEvent(Event& event) = 0;
        // Called through the player's process-wide FSCommand callback
        // (fscommand_callback_handler, registered by Initialize) while a
        // script of this listener's movie runs.
        virtual void OnFSCommand(const char* command, const char* args) = 0;
        // Asked before roll events, focus in and release; refusing drops them.
        virtual bool CanHandleEvent(Event& event);
    };

    static constexpr int CURSOR_COUNT = 4;

    // Once per program; a second call while the default context exists does
    // nothing.
    static void Initialize(const InitializationParameters& params);
    static void Finalize();
    static bool IsInitialized() { return s_default_context != nullptr; }
    static swfplayer::player_context* GetDefaultContext() { return s_default_context; }

    // Glyph contexts (RenderFX_Glyphs.cpp); null names the default context.
    static swfplayer::player_context* CreateContext(const InitializationParameters& params);
    static void DestroyContext(swfplayer::player_context* context);
    static void ClearGlyphTextureCaches(swfplayer::player_context* context);
    // Releases every font of both glyph sources, resets their atlases and
    // lays every text field of the context's movies out again, keeping its
    // text and its bound variable.
    static void ClearFonts(swfplayer::player_context* context);
    // Creates the engine texture of every bitmap of the context's movies;
    // with draw, draws each once so that the driver uploads it.
    static void ForceTexturesToVRAM(bool draw, swfplayer::player_context* context);

    RenderFX() = default;
    virtual ~RenderFX();
    RenderFX(const RenderFX&) = delete;
    RenderFX& operator=(const RenderFX&) = delete;

    // Loads the movie into a player of its own on the context (the default
    // one for null); false, logged with the reason, when it cannot.
    virtual bool Load(const char* path, swfplayer::player_context* context);
    // Releases the movie, its player and every character the cursors hold.
    virtual void Unload();
    // Advances the movie, then delivers the clicks that waited for their
    // animation to stop.
    virtual void Update(int milliseconds, bool catch_up);
    void Render();
    // Screen pixels.
    void SetViewport(int x, int y, int width, int height);
    void SetEventListener(EventListener* listener) { m_listener = listener; }
    EventListener* GetEventListener() const { return m_listener; }
    // The character that touches and plain searches start from.
    void SetContext(swfplayer::character* context) { m_context = context; }
    // While on, text fields are drawn after the whole movie, in one batch.
    void SetTextBufferingEnabled(bool enabled);

    // A dotted instance path ("menu.btn_ok"): each segment picks the
    // shallowest character of exactly that name below the last one found.
    // The one-argument form searches from the context, then from the root
    // movie, then as a script target path; null when nothing matches.
    swfplayer::character* Find(const char* path);
    swfplayer::character* Find(const char* path, swfplayer::character* start);
    // Every character of start's subtree, in pre-order, whose name contains
    // pattern (all for null). The list is reused by the next search.
    swfplayer::array<swfplayer::character*>& FindCharacters(swfplayer::character* start, const char* pattern,
                                                            int flags);

    // The character's bounds in screen pixels of the viewport, the space
    // cursors come in; false for none or empty bounds.
    bool GetScreenBounds(swfplayer::character* ch, swfplayer::rect& bounds);
    // The centre of those bounds, of the character at the path (as Find
    // takes it); false when nothing matches or its bounds are empty.
    bool GetScreenCentre(const char* path, float& x, float& y);
    // The movie's stage (its frame) in those pixels; false without a movie.
    bool GetScreenStage(swfplayer::rect& stage) const;

    // Whether the character still hangs in its movie: every parent up to
    // the root lists it. A removed clip may live on (scripts may hold it)
    // but is off the stage.
    static bool IsOnStage(swfplayer::character* ch);
    // Whether the character is drawn: on the stage, with it and every
    // parent visible.
    static bool IsShown(swfplayer::character* ch);

    // Calls the script method with the character as this: in its own
    // environment for a movie clip, else in its parent clip's. False for a
    // null character or one without a live clip parent; true once called,
    // whether or not the method exists.
    bool InvokeASCallback(swfplayer::character* ch, const char* method, const swfplayer::as_value* args, int count);
    bool InvokeASCallback(const char* path, const char* method, const swfplayer::as_value* args, int count);
    bool RegisterDisplayCallback(const char* path, void (*callback)(swfplayer::render_state&, void*), void* user);
    // For text fields only; anything else is ignored.
    void SetText(swfplayer::character* ch, const char* text, bool html);
    // Places the character at pixels of its parent's space, keeping its
    // scale and rotation.
    void SetPosition(swfplayer::character* ch, int x, int y);
    // Plays a movie clip from the label; false when it has none.
    bool PlayAnim(swfplayer::character* ch, const char* label, int unused);

    // Puts the glyphs into the atlases of the player's context before they
    // are drawn. Answers count (0 without a loaded movie).
    int PreloadGlyphs(const unsigned short* codes, int count, const char* font_name, int size, bool bold, bool italic,
                      const swfplayer::filter* filter);
    // The UTF-8 text's characters; an empty text answers 0.
    int PreloadGlyphs(const char* utf8_text, const char* font_name, int size, bool bold, bool italic,
                      const swfplayer::filter* filter);
    // The text of every text field below start (the root movie for null),
    // once per filter of the field and once plain.
    bool PreloadGlyphs(swfplayer::character* start);
    // Tessellates, drawing nothing, the shapes and embedded glyphs of every
    // character below start (the root movie for null), shown or hidden, at
    // its place now, and for text fields every glyph of their fonts: what
    // shows later (a banner, a score, a title) then tessellates nothing in
    // its first frame. False without a movie.
    bool PrepareMeshes(swfplayer::character* start);
    // Keeps the names of the root movie's functions now, so that the first
    // call of one by name (InvokeASCallback) allocates nothing either.
    void KeepRootFunctionNames();

    // Touches (RenderFX_Cursors.cpp): one step of cursor index (0 to 3).
    void UpdateCursor(const Cursor& cursor, int index);
    // Gives the cursor's focus to the character; null clears it.
    void SetFocus(swfplayer::character* ch, int index);
    // To the listener, then, unless it handled the event, to the
    // character's script method for the type.
    void SendEvent(Event& event);

    swfplayer::root* GetRoot() const { return m_root.get_ptr(); }
    swfplayer::player* GetPlayer() const { return m_player.get_ptr(); }
    swfplayer::character* GetRootMovie() const;
    const swfplayer::tu_string& GetPath() const { return m_path; }
    swfplayer::character* GetFocus(int index) const;

private:
    struct CursorState
    {
        Cursor last;
        swfplayer::smart_ptr<swfplayer::character> focus;
        swfplayer::smart_ptr<swfplayer::character> hover;
        swfplayer::smart_ptr<swfplayer::character> click;
        swfplayer::smart_ptr<swfplayer::character> drag;
    };

    static void InstallRenderHandler(void* driver);
    static void fscommand_callback_handler(swfplayer::character* movie, const char* command, const char* args);
    // Installed only while the player's verbose-parse switch is on: errors
    // to standard error, and everything to standard output as well.
    static void log_callback(bool is_error, const char* text);

    void SetWorkingDirectory(const char* path);
    // Appends the characters of start's subtree whose names contain pattern
    // (all for null), start first.
    static void CollectCharacters(swfplayer::character* start, const char* pattern,
                                  swfplayer::array<swfplayer::character*>& out);
    swfplayer::character* FindSegment(swfplayer::character* start, const swfplayer::tu_string& segment);
    swfplayer::as_environment* CallEnvironment(swfplayer::character* ch) const;
    // The method's name as a script string. Names too long to sit inside a
    // string are kept from their first call, so that calling a method again
    // allocates nothing.
    swfplayer::tu_string MethodName(const char* method);

    // Cursor steps.
    // Movie pixels per screen pixel; false for an empty viewport or stage.
    bool MovieScale(float& sx, float& sy) const;
    // The cursor in movie pixels; false for an empty viewport.
    bool MovieCoordinates(const Cursor& cursor, float& mx, float& my) const;
    // x, y in twips of the stage.
    void RollOver(swfplayer::character* hit, float x, float y, int cursor_state, int index);
    void Release(CursorState& state, swfplayer::character* hit, float lx, float ly, int index);
    void DeliverDeferredClicks();
    Event MakeEvent(swfplayer::character* ch, int type, float x, float y, int state, int index) const;
    bool ListenerAgrees(Event& event);
    // Sends the event when the character takes touches and the listener agrees.
    void SendIfWanted(swfplayer::character* ch, int type, float x, float y, int cursor_state, int index);

    swfplayer::array<swfplayer::character*> m_found;
    swfplayer::smart_ptr<swfplayer::player> m_player;
    swfplayer::smart_ptr<swfplayer::root> m_root;
    // Known weakly: a script may remove the clip the owner chose.
    swfplayer::weak_ptr<swfplayer::character> m_context;
    swfplayer::tu_string m_path;
    CursorState m_cursors[CURSOR_COUNT];
    EventListener* m_listener = nullptr;
    swfplayer::array<swfplayer::tu_string> m_methodNames;

    static swfplayer::player_context* s_default_context;
};
