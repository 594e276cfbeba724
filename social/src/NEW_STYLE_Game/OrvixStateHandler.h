#pragma once
// What the overlay's screens, menus and message boxes ask of its entry
// object: the screen stack, the end of the overlay, and the fonts, 2D layer
// and sprites they draw with.
//
// The stack owns its screens. A pushed screen is told nothing (callers that
// want it to observe the service call its RegisterOnlineObject); a popped
// one stays alive until the start of the next frame, so a screen may pop
// itself and finish its handler.

#include "NEW_STYLE_Game/OrvixTouchRect.h"

namespace orvix {

class COrvixASprite;
class COrvixFont;
class COrvixGraphics;
class COrvixImage;
class OrvixState;

class OrvixStateHandler
{
public:
    virtual ~OrvixStateHandler() = default;

    // Takes the screen: 1 pushed; 0 refused, the screen deleted (but a
    // screen still referenced as pending, or already on the stack).
    virtual int PushOrvixState(OrvixState* state) = 0;
    // 0 on an empty stack. Otherwise the screen below becomes the top: its
    // requests are cancelled, it observes the service again and, when
    // switchState is set, refreshes itself (SwitchState).
    virtual int PopOrvixState(bool switchState) = 0;
    // The top screen; null for an empty stack.
    virtual OrvixState* GetCurState() = 0;
    // The overlay ends after this frame.
    virtual void TerminateGame() = 0;
    // The whole screen in opaque black.
    virtual void ClearScreen() = 0;
    // Fonts 0 to 13, sprites 0 ("menu") and 1 ("flag"); null outside.
    virtual COrvixFont* GetFont(int index) = 0;
    virtual COrvixGraphics* GetGraphics() = 0;
    virtual COrvixASprite* GetASprite(int index) = 0;
    // The touch zone filled in opaque blue.
    virtual void DrawButton(_TouchRect rect) = 0;
    virtual void DrawImage(COrvixImage* image, int x, int y, int anchor) = 0;
};

} // namespace orvix
