#pragma once
// The application's status bar: its orientation, numbered as the device's
// (1 portrait, 3 and 4 the two landscapes), which is also the way the
// screen is held, and whether it is hidden.

namespace platform {

class StatusBar
{
public:
    static constexpr int PORTRAIT = 1;
    static constexpr int LANDSCAPE_RIGHT = 3;
    static constexpr int LANDSCAPE_LEFT = 4;

    int orientation() const { return m_orientation; }
    void setOrientation(int orientation) { m_orientation = orientation; }
    bool isPortrait() const { return m_orientation == PORTRAIT; }
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }

private:
    int m_orientation = LANDSCAPE_LEFT;
    bool m_hidden = true;
};

} // namespace platform
