#pragma once
// The window: the root of the view tree, 320 x 480 points in portrait, and
// the router of touches. A touch that begins goes to the deepest view that
// takes it and stays with that view until it ends; exclusive touch is
// honoured; while the window's user interaction is off no touch begins.
// The key window is where alerts show. Pages put in the window hear the
// appearance calls.

#include "platform/views/View.h"

#include <cstdint>
#include <vector>

namespace platform {

class ViewController;

class Window : public View
{
public:
    static constexpr float WIDTH = 320.0f;
    static constexpr float HEIGHT = 480.0f;

    Window();
    ~Window() override;

    // The window alerts show over (the last one made key), or null.
    static Window* keyWindow() { return s_keyWindow; }
    void makeKey() { s_keyWindow = this; }

    // One touch of the portrait screen, its phase in the touch.
    void sendTouch(const Touch& touch);
    // The view a touch in progress goes to, or null.
    View* touchView(std::intptr_t identity) const;

    // Puts the page's view on top of the window, and takes it out again,
    // with the appearance calls.
    void addController(ViewController& page);
    void removeController(ViewController& page);

private:
    struct Followed
    {
        std::intptr_t identity;
        ViewHandle view;
    };

    bool blockedByExclusiveTouch(const View& hit) const;
    void forget(std::intptr_t identity);

    std::vector<Followed> m_touches;
    static Window* s_keyWindow;
};

} // namespace platform
