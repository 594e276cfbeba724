// The profile screen's drawing: the account and password pages, and the
// page beneath the spinner or the message box.
#include "NEW_STYLE_Game/OrvixState/OrvixStateProfile.h"

#include "NEW_STYLE_Game/COrvix.h"
#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/OrvixMenu.h"
#include "NEW_STYLE_Game/OrvixMenuItem.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "Online/TavrixUser.h"
#include "System/COrvixASprite.h"
#include "System/COrvixGraphics.h"
#include "System/StringManager.h"

#include <algorithm>
#include <cstring>

namespace orvix {

namespace {

// Each call to Paint clears the screen and draws the page that m_subState selects. While the
// screen is busy or shows a message box, the page named by m_returnState is drawn first and the
// spinner or box goes over it. Both pages here are built from the bottom up: background, title
// bar, texts, menu, then the base class's own painting. Password text passes through PaintStars,
// so its characters do not reach the screen.
constexpr int kBackgroundFrame = 0;
constexpr int kTitleBarFrame = 2;
constexpr int kSeparatorFrame = 94;
constexpr int kSeparatorYs[] = { 135, 169, 203, 237 };
constexpr int kAnchorVCentre = 2;
constexpr int kAnchorLeftMiddle = 6;
constexpr int kFieldWidth = 255;
constexpr int kFieldTextSize = 128;
constexpr int kFlagSprite = 1;

} // namespace

void OrvixStateProfile::Paint()
{
    m_handler->ClearScreen();
    switch (m_subState) {
    case Busy:
        // PaintPage has no case for the overlay states, so a return state that is one of them
        // leaves the cleared screen beneath instead of recursing.
        PaintPage(m_returnState);
        PaintLoading();
        break;
    case MessageBox:
        PaintPage(m_returnState);
        m_messageBox->Repaint(m_handler);
        break;
    case AvatarConfirm:
        PaintDelConfirm();
        break;
    case ReplacePage:
        PaintReplace();
        break;
    default:
        PaintPage(m_subState);
        break;
    }
}

void OrvixStateProfile::PaintPage(int page)
{
    switch (page) {
    case Main:
        PaintMain();
        break;
    case AvatarPage:
        PaintSelAvatar();
        break;
    case CountryPage:
        PaintSelCountry();
        break;
    case PasswordPage:
        PaintChangePwd();
        break;
    default:
        break;
    }
}

void OrvixStateProfile::PaintStars(int font, const char* text, int x, int y, int anchor, int maxWidth) const
{
    char stars[kFieldTextSize] = {};
    // The buffer starts zeroed and at most 127 of its 128 bytes become stars, so the terminator
    // survives a longer text. Null counts as empty. The count is in bytes: "abc" gives three
    // stars, and a two-byte UTF-8 character gives two.
    std::memset(stars, '*', std::min(std::strlen(text ? text : ""), sizeof stars - 1));
    PaintText(font, stars, x, y, anchor, maxWidth);
}

void OrvixStateProfile::PaintFlag(int frame, int x, int y) const
{
    // Without a flag sprite the page is still drawn, just with no flag.
    if (const COrvixASprite* flags = m_handler->GetASprite(kFlagSprite))
        flags->PaintFrame(m_handler->GetGraphics(), frame, x, y, 0);
}

void OrvixStateProfile::PaintMain()
{
    COrvixGraphics* g = m_handler->GetGraphics();
    PaintFrame(kBackgroundFrame, 0, 0);
    PaintFrame(kTitleBarFrame, 0, 0);
    PaintText(1, GetString(135, -1), 180, 35, kAnchorLeftMiddle);
    // A negative m_chosenAvatar means that no list avatar is chosen, and the shared image stands
    // in. Otherwise it is a zero-based list index, unlike the pickers' slots, which start one
    // higher.
    PaintAvatar(m_chosenAvatar < 0 ? g_pAvatarImage : GetAvatarImage(m_chosenAvatar), 23, 28, 92, 92);
    // The scale is given the same point as the flag, so the two positions must change together. A
    // height of 53 comes out as 26.
    g->BeginScale(0.5f, 26.0f / 53, 320, 80);
    PaintFlag(m_country, 320, 80);
    g->EndScale();
    for (int y : kSeparatorYs)
        PaintFrame(kSeparatorFrame, 0, y);
    // Labels and values share their rows, 34 apart like the separators and 19 below them: 135 + 19
    // = 154. Moving a row means changing its separator, label and value.
    PaintText(6, GetString(44, -1), 23, 154, kAnchorLeftMiddle);
    PaintText(6, GetString(45, -1), 23, 188, kAnchorLeftMiddle);
    PaintText(6, GetString(43, -1), 23, 222, kAnchorLeftMiddle);
    PaintText(0, m_userName, 120, 154, kAnchorLeftMiddle, kFieldWidth);
    PaintStars(6, m_gl_user->getPassword(), 120, 188, kAnchorLeftMiddle, kFieldWidth);
    PaintText(6, m_email, 120, 222, kAnchorLeftMiddle, kFieldWidth);
    m_mainMenu->Repaint(m_handler);
    OrvixState::Paint();
}

void OrvixStateProfile::PaintChangePwd()
{
    PaintFrame(kBackgroundFrame, 0, 0);
    PaintFrame(kTitleBarFrame, 0, 0);
    PaintText(2, GetString(47, -1), 180, 35, kAnchorLeftMiddle);
    // The menu is painted before the stars, which would otherwise lie beneath its items.
    m_passwordMenu->Repaint(m_handler);
    const struct
    {
        int id;
        const char* text;
    } fields[] = { { ITEM_OLD_PASSWORD, m_oldPassword },
                   { ITEM_NEW_PASSWORD, m_newPassword },
                   { ITEM_VERIFY_PASSWORD, m_verifyPassword } };
    for (const auto& field : fields) {
        if (const OrvixMenuItem* item = m_passwordMenu->GetItemById(field.id)) {
            // The stars follow the item's rectangle, so moving the item moves them too. With y 100
            // and height 40 they go to y 132. An item missing from the menu just leaves its field
            // out.
            const _TouchRect& r = item->GetRect();
            PaintStars(3, field.text, r.x + 10, r.y + r.height / 2 + 12, kAnchorVCentre);
        }
    }
    OrvixState::Paint();
}

} // namespace orvix
