#include "DesktopHands.h"

#include "CatalogueBack.h"
#include "Core/Application.h"
#include "EAGLView.h"
#include "Game/Skate/ISkater.h"
#include "Game/World/WorldManager.h"
#include "HiddenControls.h"
#include "ISocialOverlay.h"
#include "ShownMovie.h"
#include "menufx/RenderFX.h"
#include "platform/views/TextInput.h"
#include "swfplayer/rect.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

using platform::TouchPhase;
using swfplayer::character;

namespace {

// The clips of A, B and pause, in the order of HandEvents::Button.
const char* const kButtonClips[] = { "mc_btn_a", "mc_btn_b", "btn_menu" };
const char* const kPauseClip = "btn_menu";
const char* const kStickClip = "btn_dpad";
constexpr std::intptr_t kStickIdentity = DesktopHands::FIRST_IDENTITY + 4;

// How a button's name says it goes back, by its last word past "btn_" (a
// number at its end aside: "btn_exit2"), best first: "exit" leaves a page
// (the music pages' Back), "back" steps back (their Previous list, a
// screen's Back), and the pause menu's "resume", a box's "cancel" and the
// map's "close" leave theirs; an end's "ok" (the upload's) when nothing
// else shows. -1 for none ("btn_exit_challenge" ends a challenge, it
// leaves no page).
int BackRank(const std::string& name)
{
    static const std::pair<const char*, int> words[] = {
        { "exit", 0 }, { "back", 1 }, { "resume", 1 }, { "cancel", 1 }, { "close", 1 }, { "ok", 2 },
    };
    if (name.compare(0, 4, "btn_") != 0)
        return -1;
    const size_t end = name.find_last_not_of("0123456789") + 1;
    const size_t start = name.rfind('_', end) + 1;
    const std::string word = name.substr(start, end - start);
    for (const auto& [w, rank] : words)
        if (word == w)
            return rank;
    return -1;
}

// Whether no world runs, or the one that runs takes input (no fade, no
// respawn).
bool WorldTakesInput()
{
    const WorldManager* world = WorldManager::ExistingInstance();
    return !world || world->AllowsInput();
}

// Whether the HUD's stick takes a touch now: shown, in a world that takes
// input. A held stick's touch lifts while it does not (a box, a fade, a
// respawn, whose presses the HUD cancels) and lands again after, as a thumb
// put back on the stick, instead of resting where the HUD let it go.
bool StickTakesTouches(RenderFX* shown)
{
    return shown && RenderFX::IsShown(shown->Find(kStickClip)) && WorldTakesInput();
}

// Whether the challenge list or a challenge's page shows: screens that take
// touches on their own buttons only.
bool ChallengeScreenShows()
{
    WorldManager* world = WorldManager::ExistingInstance();
    const ISkater* skater = world ? world->GetSkater() : nullptr;
    return skater && skater->GetHudFlag(ISkater::HUD_CHALLENGE_SCREEN);
}

// Whether a touch on the stick's place goes to a box, which takes any touch
// (a dialog's page, a lesson's box, the reward): the stick is hidden while
// the world runs and takes input. Not under a fade, which takes no input,
// nor under the map, whose freeze holds the game still, nor on the
// challenge screens: they and the map take touches on their own buttons,
// and the touch did nothing there.
bool ABoxTakesTheStick(character* stick)
{
    return !RenderFX::IsShown(stick) && WorldTakesInput() && !Application::GetInstance().m_hudPaused &&
        !ChallengeScreenShows();
}

// The centre of the bounds, in whole pixels.
void Centre(const swfplayer::rect& bounds, float& x, float& y)
{
    x = std::round((bounds.m_x_min + bounds.m_x_max) / 2.0f);
    y = std::round((bounds.m_y_min + bounds.m_y_max) / 2.0f);
}

} // namespace

DesktopHands::DesktopHands(const EAGLView& view, platform::ViewEvents& events, bool developerKeys)
    : m_view(view), m_touches(events), m_developerKeys(developerKeys)
{
}

bool DesktopHands::takesKey(bool types) const
{
    return !m_developerKeys && !(types && platform::TextInput::firstResponder());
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
    if (finger.down)
        return;
    const VUV* catalogue = Application::GetInstance().m_vuv;
    if (button == Button::Back && catalogue) {
        catalogueBack(finger, identity, *catalogue);
        return;
    }
    RenderFX* shown = movie();
    if (!shown)
        return;
    character* clip = button == Button::Back ? backButton(*shown) : shown->Find(kButtonClips[static_cast<int>(button)]);
    float x = 0.0f, y = 0.0f;
    if (placeOf(*shown, clip, x, y))
        press(finger, identity, *shown, x, y);
}

void DesktopHands::stick(float x, float y)
{
    m_pushX = x;
    m_pushY = y;
    if (x == 0.0f && y == 0.0f) {
        lift(m_stick, kStickIdentity, TouchPhase::Ended);
        m_stickTaken = false;
    } else if (!m_stick.down && !m_stickTaken) {
        startStick();
    }
}

// A click on a hidden button's place lands clear of the controls, as a
// key's touch does, and stays there until it lifts.
void DesktopHands::placeMouseTouch(TouchPhase phase, std::intptr_t identity, float& x, float& y)
{
    if (phase == TouchPhase::Began)
        moveClick(identity, x, y);
    const auto moved = m_movedClicks.find(identity);
    if (moved == m_movedClicks.end())
        return;
    x = moved->second.first;
    y = moved->second.second;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
        m_movedClicks.erase(moved);
}

void DesktopHands::moveClick(std::intptr_t identity, float x, float y)
{
    m_movedClicks.erase(identity);
    RenderFX* shown = movie();
    const bool right = Application::GetInstance().m_landscapeRight;
    const EAGLView::Point at = EAGLView::ConvertCoordP(x, y, right);
    float clearX = 0.0f, clearY = 0.0f;
    if (shown && HiddenControls::Covers(*shown, at.x, at.y) &&
        HiddenControls::ClearPlace(*shown, at.x, at.y, clearX, clearY)) {
        const EAGLView::Point view = EAGLView::ViewPointOf(clearX, clearY, right);
        m_movedClicks[identity] = { view.x, view.y };
    }
}

void DesktopHands::frameDone()
{
    RenderFX* shown = movie();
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
    if (m_stickTaken || !StickTakesTouches(shown))
        lift(m_stick, kStickIdentity, TouchPhase::Ended);
    else if (m_stick.down)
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
    character* best = nullptr;
    int bestRank = -1;
    for (character* clip : movie.FindCharacters(movie.GetRootMovie(), "btn_", 0)) {
        const int rank = BackRank(clip->get_name().c_str());
        if (rank >= 0 && (!best || rank < bestRank) && RenderFX::IsShown(clip)) {
            best = clip;
            bestRank = rank;
        }
    }
    if (best)
        return best;
    character* pause = movie.Find(kPauseClip);
    return RenderFX::IsShown(pause) ? pause : nullptr;
}

// A hidden button's touch lands clear of the controls, not to press the
// button as it shows under the touch held on (a box that hid it closes on
// that very touch).
bool DesktopHands::placeOf(RenderFX& movie, character* clip, float& x, float& y)
{
    swfplayer::rect bounds;
    if (!movie.GetScreenBounds(clip, bounds))
        return false;
    Centre(bounds, x, y);
    if (!RenderFX::IsShown(clip))
        HiddenControls::ClearPlace(movie, x, y, x, y);
    return true;
}

void DesktopHands::press(Finger& finger, std::intptr_t identity, const RenderFX& movie, float x, float y)
{
    finger = { true, &movie, nullptr, x, y };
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

void DesktopHands::catalogueBack(Finger& finger, std::intptr_t identity, const VUV& catalogue)
{
    float x = 0.0f, y = 0.0f;
    if (!CatalogueBack::Centre(catalogue, x, y))
        return;
    // A whole point of the window turns into the game's space and back exactly.
    const EAGLView::Point at =
        EAGLView::ConvertCoordP(std::round(x), std::round(y), Application::GetInstance().m_landscapeRight);
    finger = { true, nullptr, nullptr, at.x, at.y };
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

// A touch a box takes turns its page or closes it, and nothing more: it
// lifts after its frame and does not land on the stick the box shows again
// until the stick is let go. So does one the box ignores in its first
// moment: the two look alike from here, and a key held on from there must
// not start unread the lesson whose box shows the stick.
void DesktopHands::startStick()
{
    RenderFX* shown = movie();
    character* stick = shown ? shown->Find(kStickClip) : nullptr;
    swfplayer::rect bounds;
    if (!shown || !shown->GetScreenBounds(stick, bounds))
        return;
    float x = 0.0f, y = 0.0f;
    Centre(bounds, x, y);
    press(m_stick, kStickIdentity, *shown, x, y);
    m_stickTaken = ABoxTakesTheStick(stick);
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
