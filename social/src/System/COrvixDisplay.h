#pragma once
// The overlay's display record. Its mode is 1 until the entry object sets 0
// after making the 2D layer; the display mode it reports is always the one
// landscape mode, which picks the logical screen size.

namespace orvix {

enum DisplayMode
{
    DISPLAY_LANDSCAPE = 0
};

struct COrvixScreenSize
{
    int width, height;
};

// Logical screen size by display mode.
constexpr COrvixScreenSize kScreenSize[] = { { 480, 320 } };

class COrvixDisplay
{
public:
    bool InitializeScreen() { return true; }
    DisplayMode GetDisplayMode() const { return DISPLAY_LANDSCAPE; }
    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }

private:
    int m_mode = 1;
};

} // namespace orvix
