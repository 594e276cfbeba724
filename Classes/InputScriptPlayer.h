#pragma once
// Plays an input script into the game, driven by the shell's frame loop:
// after each view frame, frame() runs the script's commands up to the next
// one that waits (frames, a state, a skater's clip or state, an overlay
// screen or chat line, a tap's hold). The game is reached only through the Game interface, so the
// player runs without it in tests.
//
// A run-time failure (a state the game does not have, a state, clip,
// skater's clip or state, overlay screen or chat line that never comes, a clip or overlay menu
// item that is not there, a finger used twice, text with no control to
// take it, a shot or skater report that fails) ends the script: frame()
// answers Failed and error() names the line.
//
// A run on fixed time draws its frames as fast as the machine can, so a
// limit in frames alone is a real-time limit that shrinks with the
// machine's speed, and one in seconds alone a game-time limit that shrinks
// with its slowness. A wait for the game (a state, the logo movie, a clip,
// the skater) may also wait for something real (a service's answer behind
// a page), so it gives up only once both its frames and its seconds of a
// real clock are spent. The overlay and the catalogue talk to real servers
// on real time even in a run on fixed time, so their waits are limited in
// seconds alone.

#include "InputScript.h"
#include "platform/window/Touch.h"

#include <functional>
#include <string>

class InputScriptPlayer
{
public:
    // Frames a wait-state waits at least for its state, a wait-movie for
    // the logo movie's end, a wait-clip for its clip and a wait-skater or
    // wait-skater-clip for the skater: 60 seconds of the view.
    static constexpr long STATE_FRAME_LIMIT = 3600;
    // A tap holds its touch for this many of the game's fixed steps.
    static constexpr long TAP_STEPS = 2;
    // Seconds of a real clock every wait waits at least for what it waits
    // for: all an overlay's or catalogue's wait waits.
    static constexpr double WAIT_SECONDS_LIMIT = 60.0;
    // The game's steps stand still under the overlay and the catalogue,
    // which see the last touch before each of their frames: their taps are
    // held for view frames.
    static constexpr long OVERLAY_TAP_FRAMES = 2;
    // Seconds of a real clock.
    using Clock = std::function<double()>;

    class Game
    {
    public:
        virtual ~Game() = default;
        // The top state's name (empty without one) and whether it is ready.
        virtual std::string stateName() const = 0;
        virtual bool stateReady() const = 0;
        // Whether the game has a state of that name: a wait for any other
        // could never end.
        virtual bool hasState(const std::string& name) const = 0;
        // Whether the logo movie is on the screen.
        virtual bool moviePlaying() const = 0;
        // The centre of the named clip of the top state's shown movie, in
        // the landscape screen space; false when there is none.
        virtual bool clipCentre(const std::string& name, float& x, float& y) const = 0;
        // Whether the top state's shown movie draws a clip of that name: on
        // its stage, with the clip and every parent visible.
        virtual bool clipShown(const std::string& name) const = 0;
        // One finger's touch at a landscape screen point.
        virtual void touch(platform::TouchPhase phase, int finger, float x, float y) = 0;
        virtual void key(unsigned code, bool pressed) = 0;
        // The virtual gamepad's button and left stick; false, with the
        // reason in error, when the run reads no gamepads.
        virtual bool padButton(int button, bool pressed, std::string& error) = 0;
        virtual bool padStick(float x, float y, std::string& error) = 0;
        // False, with the reason in error, when they fail.
        virtual bool shot(const std::string& file, std::string& error) = 0;
        virtual bool reportSkater(std::string& error) = 0;
        // The name of the clip the skater plays; false while there is no
        // skater.
        virtual bool skaterClip(std::string& name) const = 0;
        // Whether the skater is on the ground, in the air, on a grind or in
        // a bail ("ground", "air", "grind", "bail"); false while there is
        // no skater.
        virtual bool skaterState(std::string& state) const = 0;
        virtual bool reportSound(std::string& error) = 0;
        // The fixed steps the game has run so far.
        virtual long fixedSteps() const = 0;
        // The state of the overlay's top screen and whether it waits for an
        // answer; false while no overlay screen is shown.
        virtual bool overlayScreen(int& state, bool& busy) const = 0;
        // Whether the overlay's top screen is its chat, showing a line of
        // that text in its room.
        virtual bool overlayChatShows(const std::string& text) const = 0;
        // The centre of the shown item of that id in the menu of the
        // overlay's top screen, in the landscape screen space; false when
        // there is none.
        virtual bool overlayItemCentre(int id, float& x, float& y) const = 0;
        // Text typed into the control being edited; false, with the reason
        // in error, when none is.
        virtual bool type(const std::string& text, std::string& error) = 0;
        // Whether a catalogue is open, and whether it is at rest on a cover
        // page.
        virtual bool catalogueShown(bool& settled) const = 0;
        // The landscape screen point of a point of the portrait screen the
        // catalogue shows.
        virtual void screenPointOf(float portraitX, float portraitY, float& x, float& y) const = 0;
    };

    enum class Status
    {
        Running,
        Finished,
        Failed,
    };

    InputScriptPlayer(const InputScript& script, Game& game, long stateFrameLimit = STATE_FRAME_LIMIT,
                      Clock clock = steadySeconds, double waitSecondsLimit = WAIT_SECONDS_LIMIT);

    Status frame();
    Status status() const { return m_status; }
    const std::string& error() const { return m_error; }

private:
    enum class Hold
    {
        None,
        Frames,
        State,
        Movie,
        Clip,
        Skater,
        Overlay,
        Catalogue,
        Tap,
        OverlayTap,
    };

    static double steadySeconds();

    // Whether the command in hand still holds the script.
    bool holding();
    // Counts a frame of the game wait in hand; whether both its frames and
    // its seconds are now spent.
    bool gameWaitSpent();
    // "N frames and S seconds": how long the game wait in hand has waited.
    std::string waited() const;
    // "S seconds": how long the wait in hand has waited on the real clock.
    std::string secondsText() const;
    double secondsWaited() const;
    bool stateReached() const;
    // Whether the skater plays the clip, or is in the state, that the
    // command in hand waits for; and the failure once its wait is spent.
    bool skaterReached() const;
    void failOnSkaterWaitSpent();
    // Whether the overlay shows what the overlay wait in hand waits for; and
    // the failure once its time is up.
    bool overlayReached() const;
    void failOnOverlayTimeUp();
    // The same for the catalogue's waits.
    bool catalogueReached() const;
    void failOnCatalogueTimeUp();
    // Fails the wait in hand once its seconds are up, saying what it wanted
    // and what is shown.
    void failOnTimeUp(const std::string& wanted, const std::string& shown);
    // What the overlay shows, for failures.
    std::string overlayShown() const;
    // Runs one command; false once the script failed.
    bool run(const InputScript::Command& command);
    // Starts the wait in hand: counts its frames and seconds from now, and
    // holds the script by hold unless what it waits for is there already.
    void startWait(Hold hold, bool reached);
    bool tapClip(const InputScript::Command& command);
    bool tapOverlayItem(const InputScript::Command& command);
    // A touch at the point with the first free finger, held by hold.
    bool tap(const InputScript::Command& command, float x, float y, Hold hold, long count);
    void lift();
    bool press(const InputScript::Command& command, platform::TouchPhase phase);
    void touch(platform::TouchPhase phase, int finger, float x, float y);
    bool fail(const InputScript::Command& command, const std::string& reason);

    const InputScript& m_script;
    Game& m_game;
    const long m_stateFrameLimit;
    const Clock m_clock;
    const double m_waitSecondsLimit;
    size_t m_next = 0;
    Status m_status = Status::Running;
    std::string m_error;

    Hold m_hold = Hold::None;
    const InputScript::Command* m_current = nullptr;
    long m_count = 0;
    // When the wait in hand began, on the real clock.
    double m_since = 0.0;
    int m_tapFinger = -1;
    // Where each finger is while it is down: a lift happens there.
    struct Finger
    {
        bool down = false;
        float x = 0.0f;
        float y = 0.0f;
    };
    Finger m_fingers[InputScript::MAX_FINGERS];
};
