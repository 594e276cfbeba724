#pragma once
// The replay recorder and player as the application drives it: created at
// start-up without a replay file, paused and resumed with the application.
// Recording and playing the participants' frames come with the world.

class ReplayManager
{
public:
    enum State {
        STATE_STOPPED = 0,
        STATE_PLAYING = 1,
        STATE_RECORDING = 2,
        STATE_PAUSED = 3,
    };

    virtual ~ReplayManager() = default;

    // Starts stopped. `file` names a replay file to use; the game passes none.
    void Init(const char* file);

    // Enters the paused state, remembering the state it leaves; nothing when
    // already paused.
    void Pause();
    // Leaves the paused state for the one Pause left; nothing when not paused.
    void Resume();

    State GetState() const { return m_state; }

private:
    State m_state = STATE_STOPPED;
    State m_stateBeforePause = STATE_STOPPED;
};
