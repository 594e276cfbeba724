#pragma once
// One developer cheat: a sequence of four pad inputs and the effect that
// completing it fires. The cheat manager hands every armed cheat the pad's
// input of each update; a matching input moves the cheat on, any other
// release or a tap elsewhere on the screen starts it over, and an update
// without a release leaves it where it is.

class Cheat
{
public:
    // The pad inputs sequences are made of.
    enum EKey
    {
        KEY_A = 0,
        KEY_B = 1,
        KEY_UP = 2,
        KEY_DOWN = 3,
        KEY_LEFT = 4,
        KEY_RIGHT = 5,
    };
    static constexpr int kNoKey = -1;
    static constexpr int kSequenceLength = 4;
    static constexpr int kNameSize = 64;
    static constexpr const char* kAlertFormat = "Cheat activated: %s\n";
    static constexpr const char* kSound = "sfx_teleport.wav";
    using Callback = void (*)();

    // What the cheats read of the pad in one update: the input just
    // released (kNoKey none), and whether the screen was tapped away from
    // the pad's controls.
    struct PadInput
    {
        int released = kNoKey;
        bool tappedElsewhere = false;
    };
    // What an update did to the cheat.
    enum Step
    {
        FAILED, // a wrong input: back to the start
        IN_PROGRESS, // still on its way
        FIRED, // completed: the effect ran, back to the start
    };

    // The name is cut to kNameSize - 1 characters.
    Cheat(EKey first, EKey second, EKey third, EKey fourth, Callback callback, const char* name);

    Step Update(const PadInput& pad);
    // Moves on when the input is the next of the sequence; otherwise starts
    // over and answers false.
    bool UpdateKey(int key);
    // Shows "Cheat activated: <name>" in the skater's alert, plays the
    // teleport sound, raises the alert's events and runs the effect.
    void Activate();
    // Fired during the last update.
    bool Activated() const { return m_activated; }
    void SetCallback(Callback callback) { m_callback = callback; }
    void InvokeCallback();

    const char* GetName() const { return m_name; }
    const EKey* GetSequence() const { return m_sequence; }
    int GetProgress() const { return m_progress; }

private:
    EKey m_sequence[kSequenceLength];
    int m_progress = 0;
    bool m_activated = false;
    char m_name[kNameSize];
    Callback m_callback;
};
