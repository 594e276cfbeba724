#pragma once
// Prints the game's states as the program enters them, for players of
// scripted runs and their tests: "skate: state NAME" at each entry, and
// "skate: state NAME ready" once an entered state first says it is ready
// (looked at after each view frame). One at a time, while it lives.

class StateLog
{
public:
    StateLog();
    ~StateLog();
    StateLog(const StateLog&) = delete;
    StateLog& operator=(const StateLog&) = delete;

    // After each view frame.
    void frameDone();

private:
    bool m_readyTold = true;
};
