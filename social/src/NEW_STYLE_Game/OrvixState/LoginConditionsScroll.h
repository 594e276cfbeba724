#pragma once
// The scrolling of the service conditions on the login screen: the text in
// a 160-pixel window beside a 160-pixel track whose thumb shows the part in
// view. The text follows a dragged finger (stopping at the last 160 pixels)
// or the dragged thumb, and after a flick keeps moving, slowing by 5 pixels
// a frame (stopping 188 pixels before the text's end). A text that is not
// taller than the window never scrolls and has no thumb to drag.

namespace orvix {

class LoginConditionsScroll
{
public:
    // The text window and the track, in overlay coordinates.
    static constexpr int kWindowX = 30;
    static constexpr int kWindowY = 60;
    static constexpr int kWindowWidth = 415;
    static constexpr int kWindowHeight = 160;
    static constexpr int kTrackTop = 65;
    static constexpr int kMinThumbLength = 10;
    static constexpr int kFriction = 5;
    // How far short of the text's end a flick stops.
    static constexpr int kFlickMargin = 188;

    // A fresh text of that height: at the top, nothing dragged or moving.
    void Layout(int textHeight);

    // The thumb's place for the current offset; then a thumb shorter than
    // kMinThumbLength is lengthened to it.
    void UpdateThumb();
    // A press on the thumb starts a thumb drag, elsewhere in the window a
    // text drag.
    void Press(int x, int y);
    // A held finger; true when it dragged (the event is taken).
    bool Held(int x, int y);
    void Release();
    // One frame: the drag's speed, or the flick's movement.
    void Step();

    bool Scrolls() const { return m_textHeight > kWindowHeight; }
    int TextHeight() const { return m_textHeight; }
    int ThumbLength() const { return m_thumbLength; }
    int ThumbPosition() const { return m_thumbPosition; }
    int Offset() const { return m_offset; }
    int Velocity() const { return m_velocity; }
    bool ThumbDragged() const { return m_thumbDrag; }
    bool TextDragged() const { return m_textDrag; }

private:
    static bool InWindow(int x, int y);
    // Into [0, limit] (limit not below 0); the velocity stops at a bound.
    void Clamp(int limit);

    int m_textHeight = 0;
    int m_thumbLength = kWindowHeight;
    int m_thumbPosition = 0;
    bool m_thumbDrag = false;
    int m_offset = 0;
    int m_previousOffset = 0;
    int m_lastY = 0;
    bool m_textDrag = false;
    int m_velocity = 0;
};

} // namespace orvix
