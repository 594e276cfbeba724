#pragma once
// What the game view asks of the social overlay while the player has it
// open. The view makes one on the first frame after the main menu asks for
// it and deletes it once its frame reports the end.

#include <functional>
#include <memory>
#include <string>

class ISocialOverlay
{
public:
    virtual ~ISocialOverlay() = default;

    virtual void SetInviteToPlay(bool invite) = 0;
    // One overlay frame into the bound framebuffer; non-zero once it has ended.
    virtual int Update() = 0;
    // 0 or 1: the two landscape orientations (1 matching the device's 4).
    virtual void SetOrientation(int orientation) = 0;
    // A touch in unrotated portrait view coordinates, kept for the next Update.
    virtual void handleTouch(float x, float y, bool down) = 0;
    // The state of the top screen and whether it waits for an answer: on its
    // own busy page or spinner, or through any request of the overlay's
    // service components still out (a picture download that goes on under
    // a shown page); false while no screen is shown.
    virtual bool TopScreen(int& state, bool& busy) const = 0;
    // Whether the top screen is the chat and its shown room holds a line of
    // that text: a message's, without its sender, or a notice's.
    virtual bool ChatShows(const std::string& text) const = 0;
    // The centre of the shown item of that id in the top screen's menus (its
    // page's, then its frame's), in
    // the overlay's 480 x 320 landscape screen (the space of its touches
    // once turned); false without one.
    virtual bool MenuItemCentre(int id, int& x, int& y) const = 0;
    // The centre of the top screen's way back, as MenuItemCentre: what a
    // desktop's back key touches; false without one shown.
    virtual bool BackCentre(int& x, int& y) const = 0;
};

// Makes the overlay for a language slot (0 to 5); null when the build has none.
using SocialOverlayFactory = std::function<std::unique_ptr<ISocialOverlay>(int languageSlot)>;
