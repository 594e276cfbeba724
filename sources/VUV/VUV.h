#pragma once
// What the game view asks of the promotion catalogue while one is open: the
// main menu opens it and stores it as Application::m_vuv; the view draws it
// instead of the game, feeds it every touch, and destroys it once it closes.

class VUV
{
public:
    // One touch, in unrotated portrait view coordinates.
    struct Touch
    {
        int phase;
        float previousX;
        float previousY;
        float x;
        float y;
        int tapCount;
    };

    virtual ~VUV() = default;

    // True while the catalogue's GL layer must be drawn this frame.
    virtual bool MustRender() = 0;
    // Updates the catalogue and draws it into the bound framebuffer; non-zero
    // once the catalogue has been closed.
    virtual int PaintVUV() = 0;
    virtual void handleTouch(const Touch& touch) = 0;
    // The application resigns or becomes active while the catalogue is open.
    virtual void HideNotify() = 0;
    virtual void ShowNotify() = 0;
};
