/*
 * Answers questions about the overlay's top screen for the game view and for scripted runs. The
 * queries start from Top(), which asks the overlay's entry object for the screen at its current
 * stack depth, and they fail when there is none. Item lookups count only visible items and give
 * the centre of their rectangles.
 */
#include "OrvixOverlay.h"

#include "NEW_STYLE_Game/OrvixMenu.h"
#include "NEW_STYLE_Game/OrvixState.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateChat.h"
#include "Online/TavrixChatRoom.h"
#include "Online/TavrixLogin.h"
#include "Online/TavrixMessage.h"
#include "Online/TavrixUser.h"
#include "Online/TavrixUserFriend.h"

#include <algorithm>

SocialOverlayFactory OrvixOverlay::Factory()
{
    return [](int languageSlot) -> std::unique_ptr<ISocialOverlay> {
        return std::make_unique<OrvixOverlay>(languageSlot);
    };
}

const orvix::OrvixState* OrvixOverlay::Top() const
{
    // The depth itself is the index of the top screen, not the depth less one.
    return m_orvix.GetStateAt(m_orvix.GetStackDepth());
}

bool OrvixOverlay::TopScreen(int& state, bool& busy) const
{
    const orvix::OrvixState* top = Top();
    if (!top)
        return false;
    state = top->State();
    // Any one of three makes the screen busy: its own process, its loading sign, or a request of
    // the shared services.
    busy = top->IsProcess() || top->ShowsLoading() || RequestOut();
    return true;
}

bool OrvixOverlay::RequestOut()
{
    using orvix::OrvixState;
    // The components live as long as any screen does, all or none.
    return OrvixState::m_gl_login &&
        (OrvixState::m_gl_login->IsEnabled() || OrvixState::m_gl_message->IsEnabled() ||
         OrvixState::m_gl_user->IsEnabled() || OrvixState::m_gl_userFriend->IsEnabled());
}

bool OrvixOverlay::ChatShows(const std::string& text) const
{
    // No screen or another kind of screen casts to null, and the later steps pass null on, so a
    // gap anywhere ends in false.
    const auto* chat = dynamic_cast<const orvix::OrvixStateChat*>(Top());
    const orvix::TavrixChatRoom* room = chat ? chat->GetCurRoom() : nullptr;
    const orvix::OrvixStateChat::ChatRoomInfo* info = room ? chat->GetRoomInfo(room->GetJID()) : nullptr;
    return info &&
        std::any_of(info->messages.begin(), info->messages.end(),
                    [&text](const orvix::OrvixStateChat::MsgRecord& line) { return line.text == text; });
}

bool OrvixOverlay::MenuItemCentre(int id, int& x, int& y) const
{
    const orvix::OrvixState* top = Top();
    if (!top)
        return false;
    const auto shown = [id](const orvix::OrvixMenu* menu) -> const orvix::OrvixMenuItem* {
        const orvix::OrvixMenuItem* item = menu ? menu->GetItemById(id) : nullptr;
        return item && item->IsVisible() ? item : nullptr;
    };
    // The page's own buttons first, as touches reach them first.
    const orvix::OrvixMenuItem* item = shown(top->GetShownPageMenu());
    if (!item)
        item = shown(top->GetMenu());
    if (!item)
        return false;
    // A whole point: touches keep whole pixels, and rounding half a pixel up
    // would leave a one-pixel-wide rectangle.
    const orvix::_TouchRect& rect = item->GetRect();
    // With x 10 and width 5 this gives 12; a width of 1 gives x itself.
    x = rect.x + rect.width / 2;
    y = rect.y + rect.height / 2;
    return true;
}

bool OrvixOverlay::BackCentre(int& x, int& y) const
{
    const orvix::OrvixState* top = Top();
    return top && MenuItemCentre(top->BackItem(), x, y);
}
