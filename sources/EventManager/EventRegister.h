#pragma once
// The pressed state of each key character's last key event, so that a key
// event can tell a repeat from a fresh press.

class EventRegister
{
public:
    static constexpr int kSize = 255;

    // False for a character outside the table.
    bool IsPressed(int character) const;
    // Ignored for a character outside the table.
    void SetPressed(int character, bool pressed);

private:
    static bool InRange(int character) { return character >= 0 && character < kSize; }

    bool m_pressed[kSize] = {};
};
