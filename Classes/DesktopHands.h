#pragma once
// The desktop's stand-ins for the phone's two thumbs (keys, gamepads and
// the mouse, platform::HandEvents) as touches of their own on the shown
// movie's controls, so that the game's touch handling runs as on the phone.
//
// A and B touch the places of the HUD's "mc_btn_a" and "mc_btn_b", pause
// that of "btn_menu", down on the press and up on the release; back touches
// the shown page's way back (a button whose name ends in "exit", else
// "back", "resume", "cancel" or "close", else "ok"), else the shown pause
// button. The stick holds a touch that lands on the centre of "btn_dpad"
// and slides out from the next game step on as a thumb does: its push grows
// to the one asked for (at most the stick's radius) over SLIDE_STEPS steps;
// it lifts while the stick is hidden or the world takes no input (a box, a
// fade, a respawn, the map, the challenge screens) and lands again after,
// unless it began as a box's (the stick hidden under a dialog's page, a
// lesson's box or the reward, which take any touch: it turned the page or
// closed the box, or did nothing in the box's first moment, when the
// tutorial's first dialog and the reward take none), which lands no more
// until the stick is let go: the box that shows the stick again waits.
// The challenge list and a challenge's page take touches on their own
// buttons only, so a stick pushed there lands once the stick shows.
// Places are read from the movie as a touch begins, so a moved control
// moves its touch. A hidden button's touch (a box or a fade hid the
// controls) goes on past the box, as a thumb's would, but lands clear of
// the controls (HiddenControls) and stays there until it lifts, and so
// does a click that begins on a hidden button's place: the press that
// closes a box presses nothing that shows under it. A control the shown
// movie lacks is not pressed, and a touch whose movie stops showing is
// cancelled. While the social overlay is open, back touches its top
// screen's way back (the no of a question, the chat's exit, else the back
// button; ISocialOverlay) and the other buttons nothing; the overlay takes
// one touch sample a frame, so that touch lasts a frame at least, and it is
// cancelled when the overlay closes. While the catalogue is open, back
// touches its way back (CatalogueBack) and the other buttons nothing;
// nothing is pressed while the logo movie has the screen. Keys press
// nothing in a developer run, whose keys are the developer's, and while
// they type into a text control only Escape, which types nothing, goes
// back.

#include "LandscapeTouches.h"
#include "platform/window/HandEvents.h"

#include <cstdint>
#include <map>
#include <utility>

class EAGLView;
class ISocialOverlay;
class RenderFX;
class VUV;

namespace swfplayer {
class character;
class rect;
} // namespace swfplayer

class DesktopHands : public platform::HandEvents
{
public:
    // Steps the stick's touch takes to slide out to a full push.
    static constexpr int SLIDE_STEPS = 4;
    // The touches' identities, past those of the mouse, fingers and scripts.
    static constexpr std::intptr_t FIRST_IDENTITY = 1000;

    DesktopHands(const EAGLView& view, platform::ViewEvents& events, bool developerKeys);

    bool takesKey(bool types) const override;
    void button(Button button, bool pressed) override;
    void stick(float x, float y) override;
    void placeMouseTouch(platform::TouchPhase phase, std::intptr_t identity, float& x, float& y) override;

    // After each view frame: lifts the touches whose movie went, and slides
    // the stick's.
    void frameDone();

private:
    struct Finger
    {
        bool down = false;
        // The movie or the overlay it touches.
        const RenderFX* movie = nullptr;
        const ISocialOverlay* overlay = nullptr;
        float x = 0.0f;
        float y = 0.0f;
        // An overlay touch: a frame has seen it down, and its release waits
        // for that.
        bool seen = false;
        bool releasing = false;
    };

    // The movie the hands touch; null while something else has the screen.
    RenderFX* movie() const;
    // The back button, else the pause button, if the movie shows one.
    static swfplayer::character* backButton(RenderFX& movie);
    // Where a button's touch lands: the clip's centre, in whole pixels, or
    // for a hidden clip a clear place (HiddenControls); false without
    // bounds.
    static bool placeOf(RenderFX& movie, swfplayer::character* clip, float& x, float& y);
    void press(Finger& finger, std::intptr_t identity, const RenderFX& movie, float x, float y);
    // Back in the open overlay: down on its way back, up once a frame saw it.
    void overlayBack(Finger& finger, std::intptr_t identity, const ISocialOverlay& overlay, bool pressed);
    void overlayFrameDone(Finger& finger, std::intptr_t identity);
    // Back in the catalogue: down on its way back (CatalogueBack).
    void catalogueBack(Finger& finger, std::intptr_t identity, const VUV& catalogue);
    void lift(Finger& finger, std::intptr_t identity, platform::TouchPhase phase);
    // A click that begins on a hidden button's place is moved clear of
    // the controls (HiddenControls).
    void moveClick(std::intptr_t identity, float x, float y);
    void startStick();
    void slideStick();

    const EAGLView& m_view;
    LandscapeTouches m_touches;
    bool m_developerKeys;
    Finger m_buttons[4];
    Finger m_stick;
    // The view points of the mouse's touches that were moved, by identity.
    std::map<std::intptr_t, std::pair<float, float>> m_movedClicks;
    // The stick's push asked for; its touch's centre, radius and first step.
    float m_pushX = 0.0f;
    float m_pushY = 0.0f;
    float m_centreX = 0.0f;
    float m_centreY = 0.0f;
    float m_radius = 0.0f;
    long m_stickStep = 0;
    // A box took the stick's touch: none lands until the stick is let go.
    bool m_stickTaken = false;
};
