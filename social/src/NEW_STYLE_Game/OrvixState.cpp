// The screen base: construction and destruction with the shared components,
// the frame slots, the buttons and the spinner and avatar drawing.
#include "NEW_STYLE_Game/OrvixState.h"

#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/OrvixMenu.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "Online/TavrixChat.h"
#include "Online/TavrixLogin.h"
#include "Online/TavrixMessage.h"
#include "Online/TavrixUser.h"
#include "Online/TavrixUserFriend.h"
#include "System/CGLImage.h"
#include "System/COrvixASprite.h"
#include "System/COrvixFont.h"
#include "System/COrvixGraphics.h"
#include "System/StringManager.h"

#include <cassert>
#include <cstdio>

namespace orvix {

// One set of online components serves all screens. The first screen makes them and the last one
// deletes them; in between, a null m_gl_login stands for all five being absent.
TavrixLogin* OrvixState::m_gl_login = nullptr;
TavrixMessage* OrvixState::m_gl_message = nullptr;
TavrixUser* OrvixState::m_gl_user = nullptr;
TavrixUserFriend* OrvixState::m_gl_userFriend = nullptr;
TavrixChat* OrvixState::m_gl_chat = nullptr;
int OrvixState::m_instanceCount = 0;
int OrvixState::m_frameCount = 0;
bool OrvixState::m_bAutoLogin = false;
int OrvixState::m_iKeepFailedCount = 0;
bool OrvixState::m_bLoginFromOtherPlace = false;
// Static, so a touch spent on one screen stays spent when another screen takes over before the
// finger lifts.
bool OrvixState::m_bTouchSpent = false;

namespace {

// Sprite 0's frames.
constexpr int kBackFrame = 8;
// For both buttons the frame after the normal one is the pressed look.
constexpr int kGoFrame = 10;
constexpr int kSpinnerBackFrame = 195;
constexpr int kSpinnerFirstFrame = 196;
constexpr int kSpinnerFrames = 12;
constexpr int kDefaultAvatarFrame = 224;
constexpr int kAvatarLoadingFirstFrame = 232;
constexpr int kAvatarLoadingFrames = 8;

// The side of an avatar in pixels, and the base that PaintAvatar's scale is worked out from.
constexpr int kAvatarSize = 64;
constexpr int kButtonFont = 3;
// The spinner's orange, at the backdrop's and the three segments' opacities.
constexpr uint32_t kSpinnerBackColour = 0x88F08008;
constexpr uint32_t kSpinnerColours[3] = { 0x99F08008, 0xCCF08008, 0xFFF08008 };
constexpr int kVeilFrame = 0;
constexpr uint32_t kVeilColour = 0x80000000;
constexpr int kReputationFrames[] = { 32, 33, 34 };
constexpr int kAnchorCentre = 3;

// The zone of a button whose picture a damaged pack lost: a thumb's, as the
// sample's back button.
constexpr int kPlainButtonWidth = 62;
constexpr int kPlainButtonHeight = 44;

// Gives the touch zone only: the pictures are set with offsets 0, 0 and so land at their frames'
// own placement. A change to x or to 251 moves the zone and the title, not the picture.
_TouchRect ButtonRect(const COrvixASprite* sprite, int x, int frame)
{
    const bool pictured = sprite && sprite->CanPaint();
    const int width = pictured ? sprite->GetFrameWidth(frame) : kPlainButtonWidth;
    const int height = pictured ? sprite->GetFrameHeight(frame) : kPlainButtonHeight;
    return _TouchRect{ int16_t(x), 251, int16_t(width), int16_t(height) };
}

} // namespace

OrvixState::OrvixState(OrvixStateHandler* handler, bool cancelRequests) : m_handler(handler)
{
    const COrvixASprite* sprite = handler->GetASprite(0);
    const _TouchRect back = ButtonRect(sprite, 12, kBackFrame);
    const _TouchRect go = ButtonRect(sprite, 406, kGoFrame);
    m_menu = new OrvixMenu(0, 0);
    // The menu is new and empty, so the item is surely added and the lookup below cannot give
    // null.
    m_menu->AddMenuItem(this, ITEM_BACK, GetString(0, -1), back);
    OrvixMenuItem* backItem = m_menu->GetItemById(ITEM_BACK);
    backItem->SetPic(0, kBackFrame, 0, 0);
    backItem->SetSelPic(0, kBackFrame + 1, 0, 0);
    backItem->SetFont(kButtonFont, 0);
    // A page width of 0 keeps the one the item's constructor chose, the rectangle's width + 2. The
    // title starts from the button's right edge.
    backItem->SetTitlePos(back.width, 0, 24, 0);
    m_menu->AddMenuItem(this, ITEM_GO, GetString(3, -1), go);
    OrvixMenuItem* goItem = m_menu->GetItemById(ITEM_GO);
    goItem->SetPic(0, kGoFrame, 0, 0);
    goItem->SetSelPic(0, kGoFrame + 1, 0, 0);
    goItem->SetFont(kButtonFont, 0);
    // The title is centred across the button and 3 above its top: with the plain 62 by 44 zone it
    // stands at x 406 + 31 = 437, y 251 - 3 = 248.
    goItem->SetTitlePos(go.width / 2, -3, 33, 0);

    // Must come before the cancelling and registering below, which do nothing while the components
    // are absent.
    if (m_instanceCount == 0)
        CreateComponents();
    if (cancelRequests)
        CancelRequest();
    RegisterOnlineObject();
    ++m_instanceCount;
    // The frame count is shared, so each new screen restarts the spinner and avatar animations.
    m_frameCount = 0;
}

OrvixState::~OrvixState()
{
    delete m_menu;
    delete m_messageBox;
    assert(m_instanceCount > 0 && "more screens destroyed than made");
    // When a new screen is made before the old one is destroyed, the count goes 1, 2, 1 and the
    // components with their state survive the change.
    if (--m_instanceCount == 0)
        DeleteComponents();
}

// Picks the item that a back action stands for: the message box's "no" button while the shown page
// has a visible one, else the screen's own back button.
int OrvixState::BackItem() const
{
    const OrvixMenu* page = GetShownPageMenu();
    const OrvixMenuItem* no = page ? page->GetItemById(COrvixMessageBox::kNoId) : nullptr;
    return no && no->IsVisible() ? COrvixMessageBox::kNoId : ITEM_BACK;
}

void OrvixState::CreateComponents()
{
    m_gl_login = new TavrixLogin();
    m_gl_message = new TavrixMessage();
    m_gl_user = new TavrixUser();
    m_gl_userFriend = new TavrixUserFriend();
    m_gl_chat = new TavrixChat();
}

void OrvixState::DeleteComponents()
{
    delete m_gl_message;
    delete m_gl_login;
    delete m_gl_user;
    delete m_gl_userFriend;
    // The chat is logged out while its object still exists; the other components are deleted
    // without such a step.
    m_gl_chat->Logout();
    delete m_gl_chat;
    // Nulled so that the guards on m_gl_login hold and a later first screen starts from a clean
    // set.
    m_gl_message = nullptr;
    m_gl_login = nullptr;
    m_gl_user = nullptr;
    m_gl_userFriend = nullptr;
    m_gl_chat = nullptr;
}

void OrvixState::RegisterOnlineObject()
{
    if (!m_gl_login)
        return;
    m_gl_login->RegisterObserver(this);
    m_gl_message->RegisterObserver(this);
    m_gl_userFriend->RegisterObserver(this);
    m_gl_user->RegisterObserver(this);
    // The chat holds one observer of each kind, so the latest screen to register replaces the one
    // before.
    m_gl_chat->m_observer = this;
    m_gl_chat->m_roomObserver = this;
}

// Covers messages, user and friends; login and chat requests go on.
void OrvixState::CancelRequest()
{
    if (!m_gl_login)
        return;
    m_gl_message->Cancel();
    m_gl_user->Cancel();
    m_gl_userFriend->Cancel();
}

void OrvixState::OnMenuItemClicked(int id)
{
    // Only the back button is handled here; a click on ITEM_GO has no effect in this base.
    if (id == ITEM_BACK)
        m_handler->PopOrvixState(true);
}

void OrvixState::EnableGo(bool enable)
{
    // Works through SetVisible, so a disabled go button is also hidden and not merely greyed.
    if (OrvixMenuItem* go = m_menu ? m_menu->GetItemById(ITEM_GO) : nullptr)
        go->SetVisible(enable);
}

bool OrvixState::HandleEvent(const _event& event)
{
    return m_menu && m_menu->HandleEvent(event);
}

void OrvixState::SpendTouch()
{
    m_bTouchSpent = true;
}

// Filters out the rest of a spent touch. After SpendTouch in mid-touch, a held event gives false,
// the ended one gives false and clears the flag, and the next touch passes whole. A new
// TOUCH_BEGAN clears the flag as well, so a lost end event cannot block later touches.
bool OrvixState::ReachesScreens(const _event& event)
{
    if (event.type == _event::TOUCH_BEGAN)
        m_bTouchSpent = false;
    if (!m_bTouchSpent || event.type == _event::TOUCH_NONE)
        return true;
    if (event.type == _event::TOUCH_ENDED)
        m_bTouchSpent = false;
    return false;
}

void OrvixState::Paint()
{
    if (m_menu)
        m_menu->Repaint(m_handler);
}

void OrvixState::UpdateAnimation()
{
    if (m_gl_login) {
        m_gl_login->Update();
        m_gl_message->Update();
        m_gl_userFriend->Update();
        m_gl_user->Update();
        m_gl_chat->Update();
    }
    ++m_frameCount;
    // Kept last: a click fired here may make the observer delete the menu, so no menu access may
    // follow.
    if (m_menu)
        m_menu->Update();
}

void OrvixState::PaintScreen()
{
    // Cleared before each paint, so the flag is true only if PaintLoading has run since.
    m_showsLoading = false;
    Paint();
}

void OrvixState::PaintLoading()
{
    m_showsLoading = true;
    COrvixGraphics* g = m_handler->GetGraphics();
    const COrvixASprite* sprite = m_handler->GetASprite(0);
    // Ends the running 2D pass and opens a new one of 320 by 480, so a pass must be open on entry.
    // One is left open on return, even without a sprite.
    g->EndDraw2D();
    g->BeginDraw2D(320, 480);
    if (!sprite)
        return;
    g->m_bUseColor = true;
    g->m_color = kSpinnerBackColour;
    sprite->PaintFrame(g, kSpinnerBackFrame, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        g->m_color = kSpinnerColours[i];
        // Three neighbouring frames turn with the frame count, the most opaque one leading. At
        // count 11 they are 207, 196 and 197, the modulo wrapping after the twelfth.
        sprite->PaintFrame(g, kSpinnerFirstFrame + (m_frameCount + i) % kSpinnerFrames, 0, 0, 0);
    }
    // Left on, the tint would colour whatever is painted next.
    g->m_bUseColor = false;
}

void OrvixState::PaintFrame(int frame, int x, int y) const
{
    if (const COrvixASprite* sprite = m_handler->GetASprite(0))
        sprite->PaintFrame(m_handler->GetGraphics(), frame, x, y, 0);
}

void OrvixState::PaintText(int font, const char* text, int x, int y, int anchor, int maxWidth) const
{
    COrvixFont* f = m_handler->GetFont(font);
    if (!f || !text)
        return;
    // A width of 0 or less selects the overload without a limit.
    if (maxWidth > 0)
        f->DrawString(m_handler->GetGraphics(), text, x, y, anchor, maxWidth);
    else
        f->DrawString(m_handler->GetGraphics(), text, x, y, anchor);
}

// Reads m_gl_user without a test, so the components must exist.
void OrvixState::PaintReputationPanel(int titleFont, int title) const
{
    for (int frame : kReputationFrames)
        PaintFrame(frame, 0, 0);
    PaintText(titleFont, GetString(title, -1), 200, 100, kAnchorCentre);
    const int counts[] = { m_gl_user->getUserGoodReputationCount(), m_gl_user->getUserBadReputationCount() };
    const int xs[] = { 182, 298 };
    for (int i = 0; i < 2; ++i) {
        char text[64];
        // Text 170 is used for a count of exactly 1, and 171 for the rest, 0 included.
        std::snprintf(text, sizeof text, "%d %s", counts[i], GetString(counts[i] == 1 ? 170 : 171, -1));
        PaintText(6, text, xs[i], 220, kAnchorCentre);
    }
}

void OrvixState::PaintVeil()
{
    COrvixGraphics* g = m_handler->GetGraphics();
    g->EndDraw2D();
    g->BeginDraw2D(320, 480);
    const COrvixASprite* sprite = m_handler->GetASprite(0);
    if (!sprite)
        return;
    g->m_bUseColor = true;
    g->m_color = kVeilColour;
    sprite->PaintFrame(g, kVeilFrame, 0, 0, 0);
    g->m_bUseColor = false;
}

void OrvixState::PaintAvatar(CGLImage* image, int x, int y, int width, int height)
{
    COrvixGraphics* g = m_handler->GetGraphics();
    const COrvixASprite* sprite = m_handler->GetASprite(0);
    const bool scaled = width > 0 && height > 0;
    // Both sizes must be above 0 for scaling: 32 by 32 gives a factor of 0.5 each way, otherwise
    // the avatar is drawn at 64 by 64.
    if (scaled)
        g->BeginScale(float(width) / kAvatarSize, float(height) / kAvatarSize, x, y);
    // Three cases: an image with content is drawn; an image object without content gets the
    // default avatar; a null pointer means still loading and gets the animation, at count 13 frame
    // 232 + 5 = 237.
    if (image && !image->IsNull())
        g->DrawRegion(image, 0, 0, kAvatarSize, kAvatarSize, 1, x, y, 0);
    else if (sprite)
        sprite->PaintFrame(
            g, image ? kDefaultAvatarFrame : kAvatarLoadingFirstFrame + m_frameCount % kAvatarLoadingFrames, x, y, 0);
    // Tests the same condition as BeginScale above, so the two calls stay paired.
    if (scaled)
        g->EndScale();
}

} // namespace orvix
