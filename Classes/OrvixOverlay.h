#pragma once
// The social overlay as the game view runs it: the overlay's entry object
// behind the view's interface, made by the factory the shell installs.

#include "ISocialOverlay.h"
#include "NEW_STYLE_Game/COrvix.h"

class OrvixOverlay : public ISocialOverlay
{
public:
    explicit OrvixOverlay(int languageSlot) : m_orvix(languageSlot, nullptr, false) { }

    void SetInviteToPlay(bool invite) override { m_orvix.SetInviteToPlay(invite); }
    int Update() override { return m_orvix.Update() ? 1 : 0; }
    void SetOrientation(int orientation) override { m_orvix.SetOrientation(orientation); }
    void handleTouch(float x, float y, bool down) override { m_orvix.handleTouch(x, y, down); }
    bool TopScreen(int& state, bool& busy) const override;
    bool ChatShows(const std::string& text) const override;
    bool MenuItemCentre(int id, int& x, int& y) const override;
    bool BackCentre(int& x, int& y) const override;

    orvix::COrvix& orvix() { return m_orvix; }

    // The factory of the game's overlay.
    static SocialOverlayFactory Factory();

private:
    // Null while no screen is shown.
    const orvix::OrvixState* Top() const;
    // Whether a request of the screens' shared service components is out.
    static bool RequestOut();

    orvix::COrvix m_orvix;
};
