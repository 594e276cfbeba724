// The touch controller: stick and button events from the movie's cursors,
// the stick's own touch re-read every frame, the d-pad that follows a new
// touch in its start zone, and the resets that release the stick and the
// buttons.
//
// Stick geometry: the offset of the touch from the d-pad's centre, in
// twips, gives the angle (0 up, +pi/2 left, -pi/2 right, pi down) and the
// magnitude (0 at the centre, 1 at the radius and beyond); the knob sits in
// that direction, the radius / 20 pixels away at full deflection.

#include "Game/Menus/HudMenu.h"

#include "Core/Application.h"
#include "EventManager/Events/EvStick.h"
#include "EventManager/Events/EvVirtualButton.h"
#include "Game/ControlHandlers/CControlManager.h"
#include "Game/Menus/SwfMenu.h"
#include "Game/Menus/VLRenderFX.h"
#include "Game/Skate/ISkater.h"
#include "Game/World/IWorldManager.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"
#include "core/engineMath.h"
#include "swfplayer/matrix.h"
#include "swfplayer/point.h"
#include "swfplayer/rect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr float kTwips = 20.0f;

const Point2D<short>* TouchPoint(int id)
{
    const TouchScreenBase* screen = Application::GetInstance().m_touchScreen;
    return screen && id >= 0 ? screen->getTouchPoint(id) : nullptr;
}

const Point2D<short>* FirstTouchPoint(int id)
{
    const TouchScreenBase* screen = Application::GetInstance().m_touchScreen;
    return screen && id >= 0 ? screen->getFirstTouchPoint(id) : nullptr;
}

bool NameHas(const RenderFX::Event& event, const char* part)
{
    return event.name && std::strstr(event.name, part);
}

bool IsPressOrMove(int type)
{
    return type == RenderFX::ROLL_OVER || type == RenderFX::PRESS || type == RenderFX::MOVE;
}

bool IsRelease(int type)
{
    return type == RenderFX::RELEASE || type == RenderFX::ROLL_OUT || type == RenderFX::FOCUS_OUT;
}

} // namespace

void HudMenu::RaiseButton(int phase, int button)
{
    Raise(EvVirtualButton(phase, button));
}

void HudMenu::OnEvent(RenderFX::Event& event)
{
    swfplayer::character* dpad = Clip(CLIP_DPAD_BUTTON);
    if (event.cursor_index == m_dpadTouchId && event.character != dpad)
        return;
    if (m_menu) {
        const int* cursors = m_menu->m_touchId;
        const auto isNew = [&](int k) { return cursors[k] != m_prevCursor[k] && cursors[k] != -1; };
        if ((cursors[2] == m_prevCursor[2] || cursors[2] == -1) && !isNew(0) && !isNew(1))
            SetSkaterFlag(ISkater::HUD_GAMEPLAY_FROZEN, false);
    }
    if (SkaterFlag(ISkater::HUD_REWARD_SCREEN) && (NameHas(event, "btn_chal_") || NameHas(event, "btn_exit")))
        m_challengeButtonTouched = true;
    if (SkaterFlag(ISkater::HUD_ITEM_BANNER_GUARD) && NameHas(event, "btn_chal_")) {
        event.handled = true;
        return;
    }
    if (SkaterFlag(ISkater::HUD_TAP_WAIT) && NameHas(event, "btn_skip"))
        SetSkaterFlag(ISkater::HUD_TAP_WAIT, false);
    if (IsBlocked(event) && IsPressOrMove(event.type)) {
        CancelPresses(event);
        return;
    }
    DispatchEvent(event);
}

bool HudMenu::IsBlocked(const RenderFX::Event& event) const
{
    const bool waiting =
        (SkaterFlag(ISkater::HUD_TAP_WAIT) && !NameHas(event, "btn_skip")) || SkaterFlag(ISkater::HUD_GAMEPLAY_FROZEN);
    if (waiting && !IsButtonsResetNeeded())
        return true;
    const IWorldManager* world = World();
    if (world && !world->AllowsInput())
        return true;
    const bool control = event.character &&
        (event.character == Clip(CLIP_A) || event.character == Clip(CLIP_B) ||
         event.character == Clip(CLIP_DPAD_BUTTON));
    return control && (SkaterFlag(ISkater::HUD_CHALLENGE_LOCK_DIALOG) || SkaterFlag(ISkater::HUD_CHALLENGE_LOCK_INTRO));
}

void HudMenu::CancelPresses(RenderFX::Event& event)
{
    m_aHeld = m_bHeld = m_startHeld = false;
    if (m_touchingDPad) {
        SetResetDPad(true);
        SendDPadHome();
    }
    m_stickAngle = m_stickMagnitude = 0.0f;
    event.handled = true;
    GotoFrame(CLIP_A, 0);
    RaiseButton(EvVirtualButton::PHASE_CANCELLED, EvVirtualButton::BUTTON_A);
    GotoFrame(CLIP_B, 0);
    RaiseButton(EvVirtualButton::PHASE_CANCELLED, EvVirtualButton::BUTTON_B);
}

void HudMenu::DispatchEvent(RenderFX::Event& event)
{
    swfplayer::character* clip = event.character;
    if (!clip)
        return;
    if (clip == Clip(CLIP_MENU)) {
        if (!SkaterFlag(ISkater::HUD_CHALLENGE_DIALOG) && event.type == RenderFX::RELEASE)
            RaiseButton(EvVirtualButton::PHASE_RELEASED, EvVirtualButton::BUTTON_MENU);
    } else if (clip == Clip(CLIP_A)) {
        ButtonEvent(event, CLIP_A, EvVirtualButton::BUTTON_A, m_aHeld);
    } else if (clip == Clip(CLIP_B)) {
        ButtonEvent(event, CLIP_B, EvVirtualButton::BUTTON_B, m_bHeld);
    } else if (clip == Clip(CLIP_START)) {
        ButtonEvent(event, CLIP_START, EvVirtualButton::BUTTON_START, m_startHeld);
    } else if (clip == Clip(CLIP_DPAD_BUTTON)) {
        if (IsPressOrMove(event.type))
            StickPressOrMove(event);
        else if (IsRelease(event.type))
            StickRelease(event);
    }
}

// A press or a roll onto the button holds it; a release lets it go (phase
// 2), a roll off cancels it (phase 3). A press that follows the roll of the
// same touch onto the button is the same press: it is reported once. A and
// B show the press on their frames, and A keeps the touch's focus.
void HudMenu::ButtonEvent(const RenderFX::Event& event, ClipId clip, int button, bool& held)
{
    const bool framed = clip == CLIP_A || clip == CLIP_B;
    if (event.type == RenderFX::ROLL_OVER || event.type == RenderFX::PRESS) {
        if (!held)
            RaiseButton(EvVirtualButton::PHASE_PRESSED, button);
        if (clip == CLIP_A && m_menu)
            m_menu->m_movie->SetFocus(event.character, event.cursor_index);
        if (framed)
            GotoFrame(clip, 1);
        held = true;
    } else if (IsRelease(event.type)) {
        if (held) {
            const bool cancelled = event.type == RenderFX::ROLL_OUT && framed;
            RaiseButton(cancelled ? EvVirtualButton::PHASE_CANCELLED : EvVirtualButton::PHASE_RELEASED, button);
            if (framed)
                GotoFrame(clip, 0);
        }
        held = false;
    }
}

void HudMenu::StickPressOrMove(RenderFX::Event& event)
{
    if (m_dpadTouchId == -1)
        m_dpadTouchId = event.cursor_index;
    else if (m_dpadTouchId != event.cursor_index)
        return;
    if (event.type == RenderFX::ROLL_OVER && m_menu) {
        m_menu->m_movie->SetFocus(event.character, event.cursor_index);
    } else if (event.type == RenderFX::PRESS) {
        if (const Point2D<short>* first = FirstTouchPoint(m_dpadTouchId))
            m_dpadStart = *first;
    }
    SetResetDPad(false);
    int dx = static_cast<int>(event.x);
    int dy = static_cast<int>(event.y);
    swfplayer::rect bounds;
    const Point2D<short>* touch = TouchPoint(m_dpadTouchId);
    if (touch && DPadBounds(bounds)) {
        const float width = bounds.m_x_max - bounds.m_x_min;
        const float height = bounds.m_y_max - bounds.m_y_min;
        dx = static_cast<int>((touch->x - (bounds.m_x_min / kTwips + width / kTwips * 0.5f)) * kTwips);
        dy = static_cast<int>((touch->y - (bounds.m_y_min / kTwips + height / kTwips * 0.5f)) * kTwips);
    }
    GotoFrame(CLIP_DPAD, 1);
    m_touchingDPad = true;
    if (event.type == RenderFX::PRESS)
        Raise(EvStickPressed(m_stickAngle, m_stickMagnitude));
    if (dx != 0 || dy != 0)
        SetStick(dx, dy);
}

void HudMenu::SetStick(int dx, int dy)
{
    const float radius = static_cast<float>(m_stickRadius);
    if (dx == 0) {
        m_stickMagnitude = std::abs(dy) > m_stickRadius ? 1.0f : std::abs(dy) / radius;
        m_stickAngle = dy > 0 ? static_cast<float>(engine::core::PI64) : 0.0f;
    } else if (dy == 0) {
        m_stickMagnitude = std::abs(dx) > m_stickRadius ? 1.0f : std::abs(dx) / radius;
        m_stickAngle = static_cast<float>(dx > 0 ? -engine::core::PI64 / 2 : engine::core::PI64 / 2);
    } else {
        const double length = std::sqrt(double(dx) * dx + double(dy) * dy);
        if (length > m_stickRadius) {
            m_stickMagnitude = 1.0f;
            dx = static_cast<int>(dx * m_stickRadius / length);
            dy = static_cast<int>(dy * m_stickRadius / length);
        } else {
            m_stickMagnitude = static_cast<float>(length / m_stickRadius);
        }
        m_stickAngle = static_cast<float>(-std::atan2(double(dx), double(-dy)));
    }
    PlaceKnob(m_stickAngle, m_stickMagnitude);
}

void HudMenu::PlaceKnob(float angle, float magnitude)
{
    if (!m_menu)
        return;
    const float reach = m_stickRadius / -kTwips * magnitude;
    const int x = static_cast<int>(m_thumbHomeX + reach * std::sin(angle));
    const int y = static_cast<int>(m_thumbHomeY + reach * std::cos(angle));
    m_menu->m_movie->SetPosition(Clip(CLIP_THUMB), x, y);
}

// A release, roll out or focus out of the touch that holds the stick (or of
// any touch while none does). Only a release lets go of the stick; the
// others report it released once and keep it held.
void HudMenu::StickRelease(const RenderFX::Event& event)
{
    if (m_dpadTouchId != -1 && event.cursor_index != m_dpadTouchId)
        return;
    if (event.type == RenderFX::RELEASE || m_dpadTouchId == -1) {
        if (m_menu) {
            m_menu->m_movie->PlayAnim(Clip(CLIP_DPAD_BUTTON), "released", 0);
            m_menu->m_movie->SetPosition(Clip(CLIP_THUMB), m_thumbHomeX, m_thumbHomeY);
        }
        m_dpadTouchId = -1;
        m_touchingDPad = false;
    }
    m_stickMagnitude = m_stickAngle = 0.0f;
    GotoFrame(CLIP_DPAD, 0);
    Raise(EvStickReleased(0.0f, 0.0f));
}

bool HudMenu::DPadBounds(swfplayer::rect& bounds) const
{
    swfplayer::character* dpad = Clip(CLIP_DPAD_BUTTON);
    if (!dpad)
        return false;
    dpad->get_bound(&bounds);
    // "replaceVPad" moves the d-pad's container: the root's space follows it.
    if (swfplayer::character* parent = dpad->get_parent())
        parent->get_world_matrix().transform(&bounds);
    return true;
}

bool HudMenu::IsPointInValidDPadStartZone(int touchId, int& x, int& y) const
{
    const Point2D<short>* touch = TouchPoint(touchId);
    if (!touch)
        return false;
    x = touch->x;
    y = touch->y;
    if (Application::GetInstance().m_leftHanded)
        return false;
    return x < kStartZoneMaxX && y >= kStartZoneMinY;
}

// The new centre keeps the touch over the d-pad: it moves onto the touch,
// and a touch beyond the d-pad's edge pulls it a pixel further. A d-pad
// smaller than 2 pixels counts as 2 across.
void HudMenu::SetDPadPosition(int touchId, int x, int y)
{
    const Point2D<short>* first = FirstTouchPoint(touchId);
    m_dpadStart = first ? *first : Point2D<short>(static_cast<short>(x), static_cast<short>(y));
    swfplayer::rect bounds;
    if (DPadBounds(bounds)) {
        const int left = static_cast<int>(bounds.m_x_min / kTwips);
        const int top = static_cast<int>(bounds.m_y_min / kTwips);
        const int halfW = std::max(static_cast<int>((bounds.m_x_max - bounds.m_x_min) / kTwips * 0.5f), 1);
        const int halfH = std::max(static_cast<int>((bounds.m_y_max - bounds.m_y_min) / kTwips * 0.5f), 1);
        const int cx = std::clamp(x - (x - left - halfW) / halfW, kDPadHomeX, kDPadMaxX);
        const int cy = std::clamp(y - (y - top - halfH) / halfH, kDPadMinY, kDPadHomeY);
        SetFlashVariableInt("VPadCoorX", cx);
        SetFlashVariableInt("VPadCoorY", cy);
        CallFlashFunction("replaceVPad");
    }
    // The touch starts at the new centre: no deflection carries over from
    // the touch before it (a finger lifted and another landing in the same
    // slot between two frames leave no release behind).
    m_stickMagnitude = m_stickAngle = 0.0f;
    PlaceKnob(0.0f, 0.0f);
    SetResetDPad(false);
    m_dpadMoved = true;
    m_touchingDPad = true;
    m_dpadTouchId = touchId;
}

void HudMenu::SendDPadHome()
{
    SetFlashVariableInt("VPadCoorX", kDPadHomeX);
    SetFlashVariableInt("VPadCoorY", kDPadHomeY);
    CallFlashFunction("replaceVPad");
    m_dpadMoved = false;
}

void HudMenu::RememberCursors()
{
    std::copy(m_menu->m_touchId, m_menu->m_touchId + SwfMenu::CURSORS, m_prevCursor);
}

void HudMenu::UpdateMovingDPad()
{
    swfplayer::character* dpad = Clip(CLIP_DPAD_BUTTON);
    if (!dpad || !dpad->get_visible())
        return;
    if (!m_dpadMoved && !m_touchingDPad && m_movingDPadEnabled)
        TakeDPadWithNewTouch();
    if (m_dpadMoved && !m_movingDPadEnabled) {
        SetResetDPad(true);
        SendDPadHome();
    } else if (m_dpadMoved || m_touchingDPad) {
        const int* cursors = m_menu->m_touchId;
        const bool ownTouch = m_dpadTouchId >= 0 &&
            std::find(cursors, cursors + SwfMenu::CURSORS, m_dpadTouchId) != cursors + SwfMenu::CURSORS;
        const Point2D<short>* first = FirstTouchPoint(m_dpadTouchId);
        const bool stays = ownTouch && first && *first == m_dpadStart;
        if (!stays) {
            bool taken = false;
            for (int k = 0; k < SwfMenu::CURSORS; ++k) {
                int x = 0;
                int y = 0;
                const bool candidate = cursors[k] != m_prevCursor[k] || m_prevCursor[k] == m_dpadTouchId;
                if (candidate && cursors[k] != -1 && IsPointInValidDPadStartZone(cursors[k], x, y)) {
                    SetDPadPosition(cursors[k], x, y);
                    taken = true;
                }
            }
            if (!taken) {
                SetResetDPad(true);
                SendDPadHome();
            }
        }
    }
    RememberCursors();
}

void HudMenu::TakeDPadWithNewTouch()
{
    const int* cursors = m_menu->m_touchId;
    for (int k = 0; k < SwfMenu::CURSORS; ++k) {
        int x = 0;
        int y = 0;
        if (cursors[k] != m_prevCursor[k] && cursors[k] != -1 && IsPointInValidDPadStartZone(cursors[k], x, y)) {
            SetDPadPosition(cursors[k], x, y);
            return;
        }
    }
}

// The stick's touch is re-read each frame, so that it keeps reporting
// while the finger rests; a touch the screen no longer knows ends it.
void HudMenu::FeedHeldStick()
{
    if (IsDPadResetNeeded())
        return;
    const Point2D<short>* touch = TouchPoint(m_dpadTouchId);
    if (!touch) {
        if (m_dpadTouchId >= 0)
            SetResetDPad(true);
        return;
    }
    swfplayer::character* dpad = Clip(CLIP_DPAD_BUTTON);
    if (!m_touchingDPad || !dpad)
        return;
    m_menu->m_movie->PlayAnim(dpad, "pressed", 0);
    swfplayer::point local;
    dpad->get_world_matrix().transform_by_inverse(&local, swfplayer::point(touch->x * kTwips, touch->y * kTwips));
    const int id = m_dpadTouchId;
    SendOwnEvent(dpad, RenderFX::PRESS, local.m_x, local.m_y, id);
    SendOwnEvent(dpad, RenderFX::MOVE, local.m_x, local.m_y, id);
}

void HudMenu::PerformResets()
{
    if (IsDPadResetNeeded()) {
        if (m_dpadTouchId < 0) {
            m_stickMagnitude = m_stickAngle = 0.0f;
            GotoFrame(CLIP_DPAD, 0);
            Raise(EvStickReleased(0.0f, 0.0f));
        } else if (swfplayer::character* dpad = Clip(CLIP_DPAD_BUTTON)) {
            const int id = m_dpadTouchId;
            m_menu->m_movie->PlayAnim(dpad, "released", 0);
            // Touch slots beyond the movie's cursors drive none.
            if (id < RenderFX::CURSOR_COUNT)
                m_menu->m_movie->UpdateCursor(RenderFX::Cursor(), id);
            SendOwnEvent(dpad, RenderFX::RELEASE, 0.0f, 0.0f, id);
        }
        SetResetDPad(false);
    }
    if (IsButtonsResetNeeded()) {
        for (ClipId button : { CLIP_A, CLIP_B }) {
            if (swfplayer::character* clip = Clip(button)) {
                m_menu->m_movie->PlayAnim(clip, "released", 0);
                SendOwnEvent(clip, RenderFX::RELEASE, 0.0f, 0.0f, 0);
            }
        }
        SetResetButtons(false);
    }
}

void HudMenu::SendOwnEvent(swfplayer::character* clip, int type, float x, float y, int cursor)
{
    RenderFX::Event event;
    event.character = clip;
    event.name = clip->get_name().c_str();
    event.type = type;
    event.x = x;
    event.y = y;
    event.cursor_state = 1;
    event.cursor_index = cursor;
    OnEvent(event);
}

// The stick reports every frame it is held; otherwise a new touch anywhere
// is the "anywhere" button, released the next frame without one.
void HudMenu::ReportStick()
{
    if (m_touchingDPad && m_controlsShown && !SkaterFlag(ISkater::HUD_TUTORIAL_WAIT)) {
        Raise(EvStickMove(m_stickAngle, m_stickMagnitude));
    } else if (m_menu->m_newTouch) {
        m_anywhereTouch = true;
        RaiseButton(EvVirtualButton::PHASE_PRESSED, EvVirtualButton::BUTTON_ANYWHERE);
    } else if (m_anywhereTouch) {
        m_anywhereTouch = false;
        RaiseButton(EvVirtualButton::PHASE_RELEASED, EvVirtualButton::BUTTON_ANYWHERE);
        SetSkaterFlag(ISkater::HUD_ITEM_BANNER_GUARD, false);
    }
}

void HudMenu::GotoFrame(ClipId clip, int frame)
{
    if (swfplayer::character* ch = Clip(clip))
        ch->goto_frame(frame);
}

void HudMenu::ShowControls(bool show)
{
    if (m_controlsShown == show)
        return;
    m_controlsShown = show;
    for (ClipId id : { CLIP_A, CLIP_B, CLIP_THUMB, CLIP_DPAD, CLIP_DPAD_BUTTON, CLIP_MAP_BUTTON }) {
        if (swfplayer::character* clip = Clip(id))
            clip->set_visible(show);
    }
    if (swfplayer::character* map = Clip(CLIP_MAP))
        map->set_visible(show && !SkaterFlag(ISkater::HUD_TUTORIAL));
}

void HudMenu::HideControls()
{
    ShowControls(false);
    SetResetDPad(true);
    SendDPadHome();
    if (CControlManager* pad = Application::GetInstance().m_controlManager)
        pad->ReleaseAllKeys();
}
