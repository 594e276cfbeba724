#include "DesktopHands.h"

#include "Core/Application.h"
#include "EAGLView.h"
#include "ISocialOverlay.h"
#include "ShownMovie.h"
#include "menufx/RenderFX.h"
#include "platform/views/TextInput.h"
#include "swfplayer/rect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

using platform::TouchPhase;
using swfplayer::character;

namespace {

// The clips of A, B and pause, in the order of HandEvents::Button.
const char* const kButtonClips[] = { "mc_btn_a", "mc_btn_b", "btn_menu" };
const char* const kPauseClip = "btn_menu";
const char* const kStickClip = "btn_dpad";
constexpr std::intptr_t kStickIdentity = DesktopHands::FIRST_IDENTITY + 4;

// "btn_back", "btn_<screen>_back" and the buttons that go back without the
// word: the pause menu's resume, the screens' exits and the map's close.
bool IsBackButton(const char* name)
{
    static const char* const others[] = { "btn_resume", "btn_exit", "btn_exit2", "btn_map_close" };
    const size_t length = std::strlen(name);
    const bool named = std::strncmp(name, "btn_", 4) == 0 && length >= 8 &&
        std::strcmp(name + length - 4, "back") == 0 && (length == 8 || name[length - 5] == '_');
    return named ||
        std::any_of(std::begin(others), std::end(others), [name](const char* o) { return std::strcmp(name, o) == 0; });
}

} // namespace

DesktopHands::DesktopHands(const EAGLView& view, platform::ViewEvents& events, bool developerKeys)
    : m_view(view), m_touches(events), m_developerKeys(developerKeys)
{
}

bool DesktopHands::takesKeys() const
{
    return !m_developerKeys && !platform::TextInput::firstResponder();
}

void DesktopHands::button(Button button, bool pressed)
{
    Finger& finger = m_buttons[static_cast<int>(button)];
    const std::intptr_t identity = FIRST_IDENTITY + static_cast<int>(button);
    if (finger.overlay || (button == Button::Back && m_view.overlay())) {
        if (const ISocialOverlay* overlay = m_view.overlay())
            overlayBack(finger, identity, *overlay, pressed);
        return;
    }
    if (!pressed) {
        lift(finger, identity, TouchPhase::Ended);
        return;
    }
    RenderFX* shown = finger.down ? nullptr : movie();
    swfplayer::rect bounds;
    if (shown &&
        shown->GetScreenBounds(
            button == Button::Back ? backButton(*shown) : shown->Find(kButtonClips[static_cast<int>(button)]), bounds))
        press(finger, identity, *shown, bounds);
}

void DesktopHands::stick(float x, float y)
{
    m_pushX = x;
    m_pushY = y;
    if (x == 0.0f && y == 0.0f)
        lift(m_stick, kStickIdentity, TouchPhase::Ended);
    else if (!m_stick.down)
        startStick();
}

void DesktopHands::frameDone()
{
    const RenderFX* shown = movie();
    for (int b = 0; b < int(std::size(m_buttons)); ++b) {
        if (m_buttons[b].overlay)
            overlayFrameDone(m_buttons[b], FIRST_IDENTITY + b);
        else if (m_buttons[b].movie != shown)
            lift(m_buttons[b], FIRST_IDENTITY + b, TouchPhase::Cancelled);
    }
    if (m_stick.movie != shown)
        lift(m_stick, kStickIdentity, TouchPhase::Cancelled);
    if (m_pushX == 0.0f && m_pushY == 0.0f)
        return;
    if (m_stick.down)
        slideStick();
    else
        startStick();
}

RenderFX* DesktopHands::movie() const
{
    if (m_view.overlay() || Application::GetInstance().m_vuv || m_view.isMoviePlaying())
        return nullptr;
    return ShownMovie::Get();
}

character* DesktopHands::backButton(RenderFX& movie)
{
    for (character* clip : movie.FindCharacters(movie.GetRootMovie(), "btn_", 0))
        if (IsBackButton(clip->get_name().c_str()) && RenderFX::IsShown(clip))
            return clip;
    character* pause = movie.Find(kPauseClip);
    return RenderFX::IsShown(pause) ? pause : nullptr;
}

void DesktopHands::press(Finger& finger, std::intptr_t identity, const RenderFX& movie, const swfplayer::rect& bounds)
{
    finger = { true, &movie, nullptr, std::round((bounds.m_x_min + bounds.m_x_max) / 2.0f),
               std::round((bounds.m_y_min + bounds.m_y_max) / 2.0f) };
    m_touches.send(TouchPhase::Began, identity, finger.x, finger.y);
}

void DesktopHands::overlayBack(Finger& finger, std::intptr_t identity, const ISocialOverlay& overlay, bool pressed)
{
    if (!pressed) {
        if (finger.seen)
            lift(finger, identity, TouchPhase::Ended);
        else
            finger.releasing = finger.down;
        return;
    }
    int x = 0, y = 0;
    if (finger.down || !overlay.BackCentre(x, y))
        return;
    finger = { true, nullptr, &overlay, float(x), float(y) };
    m_touches.send(TouchPhase::Began, identity, finger.x, finger.y);
}

void DesktopHands::overlayFrameDone(Finger& finger, std::intptr_t identity)
{
    if (finger.overlay != m_view.overlay())
        lift(finger, identity, TouchPhase::Cancelled);
    else if (finger.releasing)
        lift(finger, identity, TouchPhase::Ended);
    else
        finger.seen = true;
}

void DesktopHands::lift(Finger& finger, std::intptr_t identity, TouchPhase phase)
{
    if (!finger.down)
        return;
    m_touches.send(phase, identity, finger.x, finger.y);
    finger = {};
}

void DesktopHands::startStick()
{
    RenderFX* shown = movie();
    swfplayer::rect bounds;
    if (!shown || !shown->GetScreenBounds(shown->Find(kStickClip), bounds))
        return;
    press(m_stick, kStickIdentity, *shown, bounds);
    m_radius = (bounds.m_x_max - bounds.m_x_min) / 2.0f;
    m_centreX = m_stick.x;
    m_centreY = m_stick.y;
    m_stickStep = Application::GetInstance().GetStepsRun();
}

// The touch stays on the centre until a game step has seen it there, which
// puts a d-pad that follows new touches under it.
void DesktopHands::slideStick()
{
    const float push = std::hypot(m_pushX, m_pushY);
    const long steps = Application::GetInstance().GetStepsRun() - m_stickStep;
    const float reach = std::min(push, float(steps) / float(SLIDE_STEPS)) * m_radius / push;
    const float x = std::round(m_centreX + m_pushX * reach), y = std::round(m_centreY + m_pushY * reach);
    if (x == m_stick.x && y == m_stick.y)
        return;
    m_stick.x = x;
    m_stick.y = y;
    m_touches.send(TouchPhase::Moved, kStickIdentity, x, y);
}
