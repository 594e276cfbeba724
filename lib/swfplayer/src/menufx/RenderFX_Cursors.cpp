// Touches as cursors: each frame a cursor's point picks the character under
// the finger, which gets the cursor's focus; pressing, moving and lifting
// the finger send press, move, release (or release outside) and click
// events, and crossing characters sends roll events. Events go to the
// listener first, then to the character's script method unless the
// listener handled them. Only characters that take touches (the host's
// rule: "btn" in the name, or a mouse handler assigned) get roll, press,
// move, release and click events; a listener that refuses an event drops
// roll events, focus in (and the focus itself) and the release with its
// click.

#include "menufx/RenderFX.h"

#include "Core/Logs.h"
#include "platform/runloop/MainThread.h"
#include "swfplayer/movie_def_impl.h"
#include "swfplayer/point.h"
#include "swfplayer/rect.h"
#include "swfplayer/render.h"
#include "swfplayer/render_handler.h"
#include "swfplayer/root.h"
#include "swfplayer/sprite_instance.h"
#include "swfplayer/swfplayer_host.h"

#include <utility>

using swfplayer::character;
using swfplayer::smart_ptr;

namespace {

const char* const kMethods[] = { "on_focus_in", "on_focus_out", "on_clicked",       nullptr,      "onPress",
                                 nullptr,       "onRelease",    "onReleaseOutside", "onRollOver", "onRollOut" };

bool takes_touches(character* ch)
{
    return ch && sprite_can_handle_mouse_event_callback(ch);
}

// The twips point (x, y) of the stage in ch's own coordinates.
swfplayer::point local_point(character* ch, float x, float y)
{
    swfplayer::point local;
    ch->get_world_matrix().transform_by_inverse(&local, swfplayer::point(x, y));
    return local;
}

bool is_enabled_clip(character* ch)
{
    return ch && ch->is(swfplayer::SPRITE_INSTANCE) && static_cast<swfplayer::sprite_instance*>(ch)->get_enabled();
}

// A rectangle of the stage, twips, in screen pixels of the root's viewport
// at the movie's scale (sx, sy).
void to_screen(const swfplayer::root& root, float sx, float sy, swfplayer::rect& r)
{
    const float x0 = float(root.get_viewport_x0()), y0 = float(root.get_viewport_y0());
    r.m_x_min = x0 + r.m_x_min / 20.0f / sx;
    r.m_x_max = x0 + r.m_x_max / 20.0f / sx;
    r.m_y_min = y0 + r.m_y_min / 20.0f / sy;
    r.m_y_max = y0 + r.m_y_max / 20.0f / sy;
}

} // namespace

character* RenderFX::GetFocus(int index) const
{
    return index >= 0 && index < CURSOR_COUNT ? m_cursors[index].focus.get_ptr() : nullptr;
}

RenderFX::Event RenderFX::MakeEvent(character* ch, int type, float x, float y, int state, int index) const
{
    Event event;
    event.character = ch;
    event.name = ch->get_name().c_str();
    event.type = type;
    event.x = x;
    event.y = y;
    event.cursor_state = state;
    event.cursor_index = index;
    return event;
}

bool RenderFX::ListenerAgrees(Event& event)
{
    return !m_listener || m_listener->CanHandleEvent(event);
}

void RenderFX::SendEvent(Event& event)
{
    if (!event.character)
        return;
    // The listener or the script may drop the last other reference.
    const smart_ptr<character> held = event.character;
    if (m_listener)
        m_listener->OnEvent(event);
    const bool known = event.type >= 0 && event.type < int(sizeof kMethods / sizeof kMethods[0]);
    if (!event.handled && known && kMethods[event.type])
        InvokeASCallback(event.character, kMethods[event.type], nullptr, 0);
}

void RenderFX::SetFocus(character* ch, int index)
{
    if (index < 0 || index >= CURSOR_COUNT)
        return;
    CursorState& state = m_cursors[index];
    if (state.focus == ch)
        return;
    const smart_ptr<character> held = ch;
    if (character* old = state.focus.get_ptr(); is_enabled_clip(old)) {
        PlayAnim(old, "focus_out", 0);
        Event out = MakeEvent(old, FOCUS_OUT, 0, 0, 0, index);
        SendEvent(out);
    }
    // Read again: the script of the focus out may have moved the focus.
    m_cursors[index].focus = ch;
    if (!ch)
        return;
    Event in = MakeEvent(ch, FOCUS_IN, 0, 0, 0, index);
    if (!ListenerAgrees(in)) {
        m_cursors[index].focus = nullptr;
        return;
    }
    PlayAnim(ch, "focus_in", 0);
    SendEvent(in);
}

bool RenderFX::MovieScale(float& sx, float& sy) const
{
    const swfplayer::rect& frame = m_root->get_movie_definition()->get_frame_size();
    float w = (frame.m_x_max - frame.m_x_min) / 20.0f;
    float h = (frame.m_y_max - frame.m_y_min) / 20.0f;
    swfplayer::render_handler* handler = swfplayer::get_render_handler();
    const int orientation = handler ? handler->get_orientation() : 0;
    // A quarter turn shows the movie's width along the screen's height.
    if (orientation == 1 || orientation == 3)
        std::swap(w, h);
    const int vw = m_root->get_viewport_width();
    const int vh = m_root->get_viewport_height();
    if (vw <= 0 || vh <= 0 || !(w > 0.0f) || !(h > 0.0f))
        return false;
    sx = w / float(vw);
    sy = h / float(vh);
    return true;
}

bool RenderFX::MovieCoordinates(const Cursor& cursor, float& mx, float& my) const
{
    float sx = 0, sy = 0;
    if (!MovieScale(sx, sy))
        return false;
    mx = (cursor.x - float(m_root->get_viewport_x0())) * sx;
    my = (cursor.y - float(m_root->get_viewport_y0())) * sy;
    return true;
}

bool RenderFX::GetScreenBounds(character* ch, swfplayer::rect& bounds)
{
    float sx = 0, sy = 0;
    if (!m_root || !ch || !MovieScale(sx, sy))
        return false;
    ch->get_bound(&bounds);
    if (!(bounds.m_x_max > bounds.m_x_min) || !(bounds.m_y_max > bounds.m_y_min))
        return false;
    // The bounds are in the parent's space.
    if (character* parent = ch->get_parent())
        parent->get_world_matrix().transform(&bounds);
    to_screen(*m_root, sx, sy, bounds);
    return true;
}

bool RenderFX::GetScreenStage(swfplayer::rect& stage) const
{
    float sx = 0, sy = 0;
    if (!m_root || !MovieScale(sx, sy))
        return false;
    stage = m_root->get_movie_definition()->get_frame_size();
    to_screen(*m_root, sx, sy, stage);
    return true;
}

bool RenderFX::GetScreenCentre(const char* path, float& x, float& y)
{
    swfplayer::rect bounds;
    if (!m_root || !GetScreenBounds(Find(path), bounds))
        return false;
    x = (bounds.m_x_min + bounds.m_x_max) / 2.0f;
    y = (bounds.m_y_min + bounds.m_y_max) / 2.0f;
    return true;
}

void RenderFX::UpdateCursor(const Cursor& cursor, int index)
{
    MAIN_THREAD_ONLY();
    if (index < 0 || index >= CURSOR_COUNT) {
        Logs::errorf("Flash cursor %d refused: cursors are 0 to %d", index, CURSOR_COUNT - 1);
        return;
    }
    float mx = 0;
    float my = 0;
    character* context = m_context.get_ptr();
    if (!m_root || !context || !MovieCoordinates(cursor, mx, my))
        return;
    m_root->notify_mouse_state(int(mx), int(my), 0);
    CursorState& state = m_cursors[index];
    const bool touching = cursor.state != 0;
    const bool released = !touching && state.last.state != 0;
    const bool pressed = touching && state.last.state == 0;
    const bool moved = touching && (cursor.x != state.last.x || cursor.y != state.last.y);

    const smart_ptr<character> hit = context->get_topmost_mouse_entity(20.0f * mx, 20.0f * my);
    if (!state.drag)
        SetFocus(hit.get_ptr(), index);
    if ((pressed || released) && state.click != state.focus)
        state.click = nullptr;
    if (state.drag && !takes_touches(state.drag.get_ptr()))
        state.drag = nullptr;
    RollOver(hit.get_ptr(), 20.0f * mx, 20.0f * my, cursor.state, index);

    const smart_ptr<character> focus = state.focus;
    if (takes_touches(focus.get_ptr())) {
        const swfplayer::point local = local_point(focus.get_ptr(), 20.0f * mx, 20.0f * my);
        if (pressed) {
            if (!hit) {
                SetFocus(nullptr, index);
            } else {
                PlayAnim(focus.get_ptr(), "pressed", 0);
                Event press = MakeEvent(focus.get_ptr(), PRESS, local.m_x, local.m_y, cursor.state, index);
                SendEvent(press);
            }
        } else if (released) {
            Release(state, hit.get_ptr(), local.m_x, local.m_y, index);
        } else if (moved) {
            Event move = MakeEvent(focus.get_ptr(), MOVE, local.m_x, local.m_y, cursor.state, index);
            SendEvent(move);
            m_cursors[index].drag = focus;
        } else if (touching && !hit && !state.drag) {
            SetFocus(nullptr, index);
        }
    }
    m_cursors[index].last = cursor;
}

// Roll out of the character the finger was over, roll over the one it is over.
void RenderFX::RollOver(character* hit, float x, float y, int cursor_state, int index)
{
    CursorState& state = m_cursors[index];
    if (hit == state.hover)
        return;
    const smart_ptr<character> old = state.hover;
    state.hover = hit;
    SendIfWanted(old.get_ptr(), ROLL_OUT, x, y, cursor_state, index);
    SendIfWanted(hit, ROLL_OVER, x, y, cursor_state, index);
}

void RenderFX::SendIfWanted(character* ch, int type, float x, float y, int cursor_state, int index)
{
    if (!takes_touches(ch))
        return;
    const swfplayer::point local = local_point(ch, x, y);
    Event event = MakeEvent(ch, type, local.m_x, local.m_y, cursor_state, index);
    if (ListenerAgrees(event))
        SendEvent(event);
}

// The finger lifted with the focus on a character that takes touches.
void RenderFX::Release(CursorState& state, character* hit, float lx, float ly, int index)
{
    const smart_ptr<character> focus = state.focus;
    state.drag = nullptr;
    if (hit != focus) {
        Event outside = MakeEvent(focus.get_ptr(), RELEASE_OUTSIDE, lx, ly, 0, index);
        SendEvent(outside);
        SetFocus(nullptr, index);
        return;
    }
    Event release = MakeEvent(focus.get_ptr(), RELEASE, lx, ly, 0, index);
    if (!ListenerAgrees(release))
        return;
    // An animated release delivers its click once the clip has stopped.
    if (PlayAnim(focus.get_ptr(), "released", 0) || PlayAnim(focus.get_ptr(), "clicked", 0)) {
        SendEvent(release);
        m_cursors[index].click = focus;
        return;
    }
    SendEvent(release);
    Event click = MakeEvent(focus.get_ptr(), CLICKED, lx, ly, 0, index);
    SendEvent(click);
}

void RenderFX::DeliverDeferredClicks()
{
    for (int i = 0; i < CURSOR_COUNT; ++i) {
        const smart_ptr<character> click = m_cursors[i].click;
        if (!click || click->get_play_state() != character::STOP)
            continue;
        m_cursors[i].click = nullptr;
        Event event = MakeEvent(click.get_ptr(), CLICKED, 0, 0, 0, i);
        SendEvent(event);
    }
}
