// The login screen's page menus and drawing: the buttons of each page, the
// order each sub-state paints in, and the conditions text with its thumb.
#include "NEW_STYLE_Game/OrvixState/OrvixStateLogin.h"

#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/OrvixMenu.h"
#include "NEW_STYLE_Game/OrvixState/LoginServiceText.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "System/COrvixASprite.h"
#include "System/COrvixFont.h"
#include "System/COrvixGraphics.h"
#include "System/StringManager.h"

#include <cstring>
#include <string>

namespace orvix {

namespace {

// Sprite 0's frames.
constexpr int kBackgroundFrame = 0;
// Frames are painted in the order the pages list them, so a later one covers an earlier one.
constexpr int kPanelFrame = 14;
constexpr int kRegisterPanelFrame = 15;
constexpr int kTickedFrame = 16;
constexpr int kUntickedFrame = 17;
constexpr int kTickPressedFrame = 18;
constexpr int kLogoFrame = 31;
constexpr int kForgotFieldFrame = 83;
constexpr int kTrackFrame = 95;
constexpr int kConditionsPanelFrame = 96;
constexpr int kThumbFrame = 98;
constexpr int kLoginPanelFrame = 108;
// The accept button's three per-language frames: enabled, pressed, disabled.
constexpr int kAcceptFrame = 209;

constexpr int kTextFont = 3;
constexpr int kFieldFont = 6;
constexpr int kConditionsFont = 6;
constexpr int kForgotHint = 8;
constexpr int kThumbX = 442;
// Added to the scroll's thumb position when drawing: a position of 100 puts the thumb frame at y
// 155.
constexpr int kThumbDrawOffset = 55;
constexpr int kTrackX = 448;

// One button of a page: its rectangle, title, font and title place, and
// its pictures (none when the frame is -1).
struct ItemSpec
{
    int id;
    _TouchRect rect;
    // String table id; a negative one gives the button no title.
    int title;
    // A negative font also skips the title place, so the item keeps its defaults for both.
    int font, spacing;
    int titleX, titleY, anchor, pageWidth;
    int frame, x, y;
    int pressedFrame, pressedX, pressedY;
};

// clang-format off
const ItemSpec kLoginItems[] = {
    { OrvixStateLogin::ITEM_LOGIN, { 174, 250, 163, 63 }, 6, 5, -1, 100, 31, 3, 100, 25, 0, 0, 26, 0, 0 },
    { OrvixStateLogin::ITEM_REGISTER, { 341, 249, 62, 65 }, 15, 3, 0, 31, -3, 33, 0, 27, -65, 0, 28, -65, 0 },
    { OrvixStateLogin::ITEM_FORGOT, { 406, 249, 62, 65 }, 7, 3, 0, 31, -3, 33, 0, 29, 0, 0, 30, 0, 0 },
    { OrvixStateLogin::ITEM_REMEMBER, { 58, 210, 210, 25 }, 46, 3, -1, 30, 12, 6, 0, kUntickedFrame, 58, 210, kTickPressedFrame, 53, 205 },
    { OrvixStateLogin::ITEM_USER, { 58, 92, 366, 53 }, 4, 6, -1, 8, 5, 20, 0, -1, 0, 0, -1, 0, 0 },
    { OrvixStateLogin::ITEM_PASSWORD, { 58, 149, 366, 53 }, 5, 6, -1, 8, 5, 20, 0, -1, 0, 0, -1, 0, 0 },
};
// The tick box row draws its pressed picture 5 pixels further left and up than the resting one, at
// 30, 202 instead of 35, 207. The text fields have no pictures, only a touch rectangle and a
// title.
const ItemSpec kRegisterItems[] = {
    { OrvixStateLogin::ITEM_SUBMIT, { 406, 249, 62, 65 }, 15, 3, 0, 31, -3, 33, 0, 27, 0, 0, 28, 0, 0 },
    { OrvixStateLogin::ITEM_NEW_USER, { 36, 98, 200, 48 }, 10, 6, -1, 8, 5, 20, 0, -1, 0, 0, -1, 0, 0 },
    { OrvixStateLogin::ITEM_EMAIL, { 243, 98, 200, 48 }, 11, 6, -1, 8, 5, 20, 0, -1, 0, 0, -1, 0, 0 },
    { OrvixStateLogin::ITEM_NEW_PASSWORD, { 35, 155, 200, 48 }, 12, 6, -1, 8, 5, 20, 0, -1, 0, 0, -1, 0, 0 },
    { OrvixStateLogin::ITEM_VERIFY, { 243, 155, 200, 48 }, 13, 6, -1, 8, 5, 20, 0, -1, 0, 0, -1, 0, 0 },
    { OrvixStateLogin::ITEM_EMAIL_ME, { 35, 207, 300, 25 }, 14, 3, -1, 30, 12, 6, 0, kUntickedFrame, 35, 207, kTickPressedFrame, 30, 202 },
};
const ItemSpec kForgotItems[] = {
    { OrvixStateLogin::ITEM_FORGOT_USER, { 55, 120, 366, 53 }, 4, 6, -1, 8, 5, 20, 0, -1, 0, 0, -1, 0, 0 },
};
// The accept row carries no title, font or pictures, because its frames depend on the language;
// CreateConditionsMenu and EnableAccept set them when the menu is built.
const ItemSpec kConditionsItems[] = {
    { OrvixStateLogin::ITEM_TICK, { 90, 240, 370, 25 }, 203, 3, -1, 30, 12, 6, 0, kUntickedFrame, 90, 240, kTickPressedFrame, 85, 235 },
    { OrvixStateLogin::ITEM_ACCEPT, { 355, 276, 113, 28 }, -1, -1, 0, 0, 0, 0, 0, -1, 0, 0, -1, 0, 0 },
};
// clang-format on

template <size_t N>
std::unique_ptr<OrvixMenu> BuildMenu(TavrixObserver* observer, const ItemSpec (&items)[N])
{
    // The array's size is deduced from the table, so adding a row needs no change here. Ids must
    // be unique within a table, because each item is fetched by its id right after it is added.
    auto menu = std::make_unique<OrvixMenu>(0, 0);
    for (const ItemSpec& spec : items) {
        menu->AddMenuItem(observer, spec.id, spec.title >= 0 ? GetString(spec.title, -1) : nullptr, spec.rect);
        OrvixMenuItem* item = menu->GetItemById(spec.id);
        if (spec.font >= 0) {
            item->SetFont(spec.font, spec.spacing);
            item->SetTitlePos(spec.titleX, spec.titleY, spec.anchor, spec.pageWidth);
        }
        if (spec.frame >= 0)
            item->SetPic(0, spec.frame, spec.x, spec.y);
        if (spec.pressedFrame >= 0)
            item->SetSelPic(0, spec.pressedFrame, spec.pressedX, spec.pressedY);
    }
    return menu;
}

// The accept button's frames in the language's row.
int AcceptFrame(int which)
{
    // A slot outside 0 to 5 falls back to slot 0, so the map is never read beyond its first six
    // entries. Each language row has three frames: row 2 with the pressed frame, which is 1, gives
    // 209 + 6 + 1 = 216.
    const int slot = GetLanguageSlot();
    return kAcceptFrame + 3 * UNO_LANG_MAP[slot >= 0 && slot < 6 ? slot : 0] + which;
}

} // namespace

// An existing menu is kept. The tick is drawn from m_bAutoLogin only when the menu is built, so a
// later change of that flag needs its own call of ShowTickBox.
void OrvixStateLogin::CreateLoginMenu()
{
    if (m_loginMenu)
        return;
    m_loginMenu = BuildMenu(this, kLoginItems);
    ShowTickBox(m_loginMenu.get(), ITEM_REMEMBER, m_bAutoLogin);
}

void OrvixStateLogin::CreateRegisterMenu()
{
    if (!m_registerMenu)
        m_registerMenu = BuildMenu(this, kRegisterItems);
}

void OrvixStateLogin::CreateForgotMenu()
{
    if (!m_forgotMenu)
        m_forgotMenu = BuildMenu(this, kForgotItems);
}

// Unlike the other pages' menus this one is rebuilt on each call, so the box starts unticked, the
// accept button starts disabled and its frames follow the current language.
void OrvixStateLogin::CreateConditionsMenu()
{
    m_conditionsMenu = BuildMenu(this, kConditionsItems);
    m_conditionsMenu->GetItemById(ITEM_ACCEPT)->SetSelPic(0, AcceptFrame(1), 0, 0);
    EnableAccept(false);
}

// Accepts a missing menu or item and then does nothing, so the flag behind a box may change before
// its page exists. The picture goes to the corner of the item's rectangle, the same place the
// tables give for the unticked one.
void OrvixStateLogin::ShowTickBox(OrvixMenu* menu, int id, bool ticked)
{
    OrvixMenuItem* box = menu ? menu->GetItemById(id) : nullptr;
    if (box)
        box->SetPic(0, ticked ? kTickedFrame : kUntickedFrame, box->GetRect().x, box->GetRect().y);
}

void OrvixStateLogin::EnableAccept(bool enabled)
{
    OrvixMenuItem* accept = m_conditionsMenu ? m_conditionsMenu->GetItemById(ITEM_ACCEPT) : nullptr;
    if (!accept)
        return;
    // The picture and the enabled state change together, so the button never looks usable while it
    // refuses touches.
    accept->SetPic(0, AcceptFrame(enabled ? 0 : 2), 0, 0);
    accept->SetEnable(enabled);
}

// The scroll range comes from the wrapped text: 40 lines of 12 pixels give a height of 480. The
// wrap width must stay the one PaintConditionsPage uses, or the range would not fit the text
// drawn. Without the font the height is 0. Call it again whenever m_conditionsText changes.
void OrvixStateLogin::LayoutConditions()
{
    COrvixFont* font = m_handler->GetFont(kConditionsFont);
    const int lines = font ? font->InitPage(m_conditionsText.c_str(), LoginConditionsScroll::kWindowWidth) : 0;
    m_scroll.Layout(font ? lines * font->GetLineHeight() : 0);
}

// While waiting or showing a message, the page of the request is painted from m_previousSubState,
// so that field must hold a real page by then; any other value leaves the cleared screen behind
// the spinner or box. The confirm menu comes last because it lies on the message box.
void OrvixStateLogin::Paint()
{
    m_handler->ClearScreen();
    if (m_subState == SUB_WAIT || m_subState == SUB_MESSAGE)
        PaintPage(m_previousSubState);
    else
        PaintPage(m_subState);
    if (m_subState == SUB_WAIT)
        PaintLoading();
    if (m_subState != SUB_MESSAGE)
        return;
    m_messageBox->Repaint(m_handler);
    if (m_registerConfirm)
        m_confirmMenu->Repaint(m_handler);
}

// Paints from back to front: the page's frames and texts, its buttons, then what the base class
// adds. The page functions use their menus without a null check, so a page's menu must be created
// before its first paint.
void OrvixStateLogin::PaintPage(int subState)
{
    switch (subState) {
    case SUB_LOGIN:
        PaintLoginPage();
        break;
    case SUB_REGISTER:
        PaintRegisterPage();
        break;
    case SUB_FORGOT:
        PaintForgotPage();
        break;
    case SUB_CONDITIONS:
        PaintConditionsPage();
        break;
    default:
        // An unknown sub-state also skips the base class's painting.
        return;
    }
    if (OrvixMenu* menu = GetPageMenu(subState))
        menu->Repaint(m_handler);
    OrvixState::Paint();
}

// The frames are drawn at the origin, in list order, so the background has to come first.
void OrvixStateLogin::PaintFrames(std::initializer_list<int> frames)
{
    COrvixASprite* sprite = m_handler->GetASprite(0);
    for (int frame : frames)
        sprite->PaintFrame(m_handler->GetGraphics(), frame, 0, 0, 0);
}

// Draws the text 10 pixels in from the item's left edge, at half its height plus dy. For the login
// page's user field at 58, 92, sized 366 by 53, that is x 68 and y 92 + 15 + 26 = 133. The width
// cut narrows the room for the text: 10 leaves 190 of a 200-pixel field.
void OrvixStateLogin::PaintField(int font, const OrvixMenu& menu, int id, const char* text, bool masked, int dy,
                                 int anchor, int widthCut)
{
    const OrvixMenuItem* item = menu.GetItemById(id);
    COrvixFont* drawing = m_handler->GetFont(font);
    if (!item || !drawing)
        return;
    const _TouchRect& r = item->GetRect();
    // The mask has one star for each byte, so a character stored in several bytes shows several
    // stars.
    const std::string shown = masked ? std::string(std::strlen(text), '*') : std::string(text);
    drawing->DrawString(m_handler->GetGraphics(), shown.c_str(), r.x + 10, r.y + dy + r.height / 2, anchor,
                        r.width - widthCut);
}

void OrvixStateLogin::PaintLoginPage()
{
    PaintFrames({ kBackgroundFrame, kPanelFrame, kLogoFrame, kLoginPanelFrame });
    PaintField(kTextFont, *m_loginMenu, ITEM_USER, m_user, false, 15, 2, 0);
    PaintField(kTextFont, *m_loginMenu, ITEM_PASSWORD, m_password, true, 15, 2, 0);
}

// The user and password buffers are the same ones the login page shows; only the email and the
// repeated password belong to this page alone.
void OrvixStateLogin::PaintRegisterPage()
{
    PaintFrames({ kBackgroundFrame, kPanelFrame, kLogoFrame, kRegisterPanelFrame });
    PaintField(kTextFont, *m_registerMenu, ITEM_NEW_USER, m_user, false, 11, 6, 10);
    PaintField(kTextFont, *m_registerMenu, ITEM_EMAIL, m_email, false, 11, 6, 10);
    PaintField(kTextFont, *m_registerMenu, ITEM_NEW_PASSWORD, m_password, true, 11, 6, 10);
    PaintField(kTextFont, *m_registerMenu, ITEM_VERIFY, m_verify, true, 11, 6, 10);
}

void OrvixStateLogin::PaintForgotPage()
{
    PaintFrames({ kBackgroundFrame, kPanelFrame, kLogoFrame });
    const _TouchRect& r = m_forgotMenu->GetItemById(ITEM_FORGOT_USER)->GetRect();
    // The field's frame sits 25 pixels below the top of the touch rectangle, at y 145 for the
    // present table.
    m_handler->GetASprite(0)->PaintFrame(m_handler->GetGraphics(), kForgotFieldFrame, r.x, r.y + 25, 0);
    PaintField(kTextFont, *m_forgotMenu, ITEM_FORGOT_USER, m_user, false, 14, 2, 0);
    if (COrvixFont* font = m_handler->GetFont(kTextFont)) {
        const char* hint = GetString(kForgotHint, -1);
        // InitPage wraps the hint to the field's width and has to run before DrawPage. The hint
        // starts 10 pixels under the field, at 120 + 53 + 10 = 183.
        font->InitPage(hint, r.width);
        font->DrawPage(m_handler->GetGraphics(), hint, r.x, r.y + r.height + 10, 4, -1);
    }
}

void OrvixStateLogin::PaintConditionsPage()
{
    COrvixGraphics* g = m_handler->GetGraphics();
    COrvixASprite* sprite = m_handler->GetASprite(0);
    PaintFrames({ kBackgroundFrame, kConditionsPanelFrame });
    // Only the logo is shrunk; without the matching EndScale everything painted after it would be
    // scaled too.
    g->BeginScale(0.55f, 0.55f, 295, 8);
    sprite->PaintFrame(g, kLogoFrame, 211, -10, 0);
    g->EndScale();
    if (COrvixFont* font = m_handler->GetFont(kConditionsFont)) {
        using Scroll = LoginConditionsScroll;
        font->InitPage(m_conditionsText.c_str(), Scroll::kWindowWidth);
        g->SetClip(Scroll::kWindowX, Scroll::kWindowY, Scroll::kWindowWidth, Scroll::kWindowHeight);
        font->DrawPage(g, m_conditionsText.c_str(), Scroll::kWindowX, Scroll::kWindowY - m_scroll.Offset(), 20, -1);
        g->ResetClip();
    }
    // Brought up to date before ThumbPosition is read below, so the thumb matches the offset the
    // text was just drawn with.
    m_scroll.UpdateThumb();
    sprite->PaintFrame(g, kTrackFrame, kTrackX, LoginConditionsScroll::kTrackTop, 0);
    sprite->PaintFrame(g, kThumbFrame, kThumbX, m_scroll.ThumbPosition() + kThumbDrawOffset, 0);
}

} // namespace orvix
