#pragma once
// Plays an input script into the game, driven by the shell's frame loop:
// after each view frame, frame() runs the script's commands up to the next
// one that waits (frames, a state, a tap's hold). The game is reached only
// through the Game interface, so the player runs without it in tests.
//
// A run-time failure (a state that never comes, a clip that is not there,
// a finger used twice, a shot or skater report that fails) ends the script:
// frame() answers Failed and error() names the line.

#include "InputScript.h"
#include "platform/Touch.h"

#include <string>

class InputScriptPlayer
{
public:
    // Frames a wait-state waits for its state: 60 seconds of the view.
    static constexpr long STATE_FRAME_LIMIT = 3600;
    // A tap holds its touch for this many of the game's fixed steps.
    static constexpr long TAP_STEPS = 2;

    class Game
    {
    public:
        virtual ~Game() = default;
        // The top state's name (empty without one) and whether it is ready.
        virtual std::string stateName() const = 0;
        virtual bool stateReady() const = 0;
        // The centre of the named clip of the top state's shown movie, in
        // the landscape screen space; false when there is none.
        virtual bool clipCentre(const std::string& name, float& x, float& y) const = 0;
        // One finger's touch at a landscape screen point.
        virtual void touch(platform::TouchPhase phase, int finger, float x, float y) = 0;
        virtual void key(unsigned code, bool pressed) = 0;
        // False, with the reason in error, when they fail.
        virtual bool shot(const std::string& file, std::string& error) = 0;
        virtual bool reportSkater(std::string& error) = 0;
        // The fixed steps the game has run so far.
        virtual long fixedSteps() const = 0;
    };

    enum class Status
    {
        Running,
        Finished,
        Failed,
    };

    InputScriptPlayer(const InputScript& script, Game& game, long stateFrameLimit = STATE_FRAME_LIMIT);

    Status frame();
    Status status() const { return m_status; }
    const std::string& error() const { return m_error; }

private:
    enum class Hold
    {
        None,
        Frames,
        State,
        Tap,
    };

    // Whether the command in hand still holds the script.
    bool holding();
    bool stateReached() const;
    // Runs one command; false once the script failed.
    bool run(const InputScript::Command& command);
    bool tap(const InputScript::Command& command);
    bool press(const InputScript::Command& command, platform::TouchPhase phase);
    void touch(platform::TouchPhase phase, int finger, float x, float y);
    bool fail(const InputScript::Command& command, const std::string& reason);

    const InputScript& m_script;
    Game& m_game;
    const long m_stateFrameLimit;
    size_t m_next = 0;
    Status m_status = Status::Running;
    std::string m_error;

    Hold m_hold = Hold::None;
    const InputScript::Command* m_current = nullptr;
    long m_count = 0;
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
