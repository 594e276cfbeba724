#pragma once
// The overlay's text entry (state 7): the native control of an
// OrvixViewController over the game view, with the overlay's background, a
// title and the back and OK buttons drawn beneath it. The desktop draws no
// native control over the game view, so the screen draws the control's box
// and text (a password masked) where the control lies. A screen that needs
// text pushes one with its own buffer and reads the buffer again when it is
// on top once more: OK (or the return key of a one-line field) copies the
// text and pops this screen, back pops it and leaves the buffer alone.

#include "NEW_STYLE_Game/OrvixState.h"
#include "platform/views/TextInput.h"

#include <memory>

namespace orvix {

class OrvixViewController;

class OrvixStateEdit : public OrvixState
{
public:
    static constexpr int kMessageLength = 127;

    // A multi-line message of at most 127 bytes over the screen beneath
    // (drawn dimmed), titled "Message".
    OrvixStateEdit(OrvixStateHandler* handler, char* text, OrvixState* underlying);
    // A one-line field (or a multi-line view) of at most maxLength bytes on
    // the overlay's background, under the title; masked for a password.
    OrvixStateEdit(OrvixStateHandler* handler, const char* title, char* text, bool isPassword, unsigned maxLength,
                   bool isView);
    ~OrvixStateEdit() override;

    void OnMenuItemClicked(int id) override;
    bool HandleEvent(const _event& event) override;
    const OrvixMenu* GetShownPageMenu() const override;
    void SwitchState() override { }
    void Paint() override;
    // Follows the overlay to its other landscape side.
    void UpdateAnimation() override;
    int State() const override { return STATE_EDIT; }
    bool IsProcess() const override { return false; }

    OrvixViewController& Controller() { return *m_controller; }

private:
    OrvixStateEdit(OrvixStateHandler* handler, const char* title, OrvixState* underlying,
                   std::unique_ptr<OrvixViewController> controller);
    void PaintControl();

    std::unique_ptr<OrvixViewController> m_controller;
    const char* m_title;
    std::unique_ptr<OrvixMenu> m_editMenu;
    bool m_landscapeRight;
    OrvixState* m_underlying;
    // A password's mask, kept so that a frame allocates nothing.
    char m_mask[platform::TextInput::MAX_LENGTH + 1] = {};
};

} // namespace orvix
