// The home screen's drawing: the main page with the card, buttons and
// counters, and the notice and reputation pages over it.
#include "NEW_STYLE_Game/OrvixState/OrvixStateMenu.h"

#include "NEW_STYLE_Game/COrvix.h"
#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/FormatPackString.h"
#include "NEW_STYLE_Game/OrvixMenu.h"
#include "NEW_STYLE_Game/OrvixState/LoginServiceText.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "Online/TavrixUser.h"
#include "Online/TavrixUserFriend.h"
#include "System/CGLImage.h"
#include "System/COrvixASprite.h"
#include "System/COrvixFont.h"
#include "System/COrvixGraphics.h"
#include "System/StringManager.h"

#include <cstdio>

namespace orvix {

namespace {

// Sprite 0's frames.
constexpr int kBackgroundFrame = 0;
constexpr int kBannerFrame = 111;
constexpr int kTrophyIconFrame = 112;
constexpr int kStarOnFrame = 113;
constexpr int kCardFrame = 114;
constexpr int kNoticePanelFrame = 121;
constexpr int kNoticeFrame = 122;
constexpr int kAdvertFrameFrame = 292;
constexpr int kStarOffFrame = 82;
constexpr int kNoAvatarFrame = 224;
constexpr int kMissingAvatarFrame = 225;

// The side of the avatar picture in pixels. The card's 97 by 97 rectangle therefore scales it by
// 97 / 64, about 1.52.
constexpr int kAvatarSize = 64;
constexpr int kStars = 5;
constexpr int kStarStep = 21;
constexpr int kCountFont = 1;
constexpr int kLargeCountFont = 9;
// The first count drawn in the other font: 99 uses font 1, 100 uses font 9.
constexpr int kLargeCount = 100;
constexpr int kNewMessagesFormatSize = 32;

// The anchors are sums of bits: 1 centres across, 2 centres down, 4 is left, 16 top and 32 bottom.
// Top left is 16 + 4 = 20.
constexpr int kAnchorCentre = 3;
constexpr int kAnchorLeftMiddle = 6;
constexpr int kAnchorTopCentre = 17;
constexpr int kAnchorTopLeft = 20;
constexpr int kAnchorBottomCentre = 33;

} // namespace

// The main page is drawn in every sub-state, directly or through the notice and reputation pages,
// and the rest goes over it.
void OrvixStateMenu::Paint()
{
    m_handler->ClearScreen();
    switch (m_subState) {
    case Busy:
        PaintMain();
        PaintLoading();
        break;
    case ErrorBox:
        PaintMain();
        m_messageBox->Repaint(m_handler);
        break;
    case NewMessageNotice:
        PaintNotify();
        break;
    case ReputationDetail:
        PaintReputationDetail();
        break;
    case TrophyBindConfirm:
        PaintMain();
        // The box comes before the confirm menu, so that Yes and No lie on top of it.
        m_messageBox->Repaint(m_handler);
        m_confirmMenu->Repaint(m_handler);
        break;
    default:
        PaintMain();
        break;
    }
}

void OrvixStateMenu::PaintMain()
{
    COrvixGraphics* g = m_handler->GetGraphics();
    PaintFrame(kBackgroundFrame, 0, 0);
    PaintFrame(kCardFrame, 0, 0);
    // The advert is read from COrvix. With a handler of another type the cast gives null, and both
    // the picture and the title are left out.
    auto* overlay = dynamic_cast<COrvix*>(m_handler);
    if (overlay && overlay->Advert().picture)
        g->DrawRegion(overlay->Advert().picture.get(), 0, 0, 200, 146, 1, 0, 174, 0);
    // Drawn after the picture, which fills 200 by 146 pixels from (0, 174), so the frame lies over
    // it.
    PaintFrame(kAdvertFrameFrame, 0, 174);
    PaintFrame(kBannerFrame, 0, 0);
    m_buttons->Repaint(m_handler);
    PaintText(1, GetString(28, -1), 203, 195, kAnchorLeftMiddle);
    if (COrvixFont* font = m_handler->GetFont(4); font && overlay) {
        const char* title = overlay->Advert().title;
        // InitPage breaks the title to the rectangle's width and returns the line count that
        // DrawPage needs. The page is centred on (335, 238).
        const int lines = font->InitPage(title, m_bannerTextRect.width);
        font->DrawPage(g, title, m_bannerTextRect.x + m_bannerTextRect.width / 2,
                       m_bannerTextRect.y + m_bannerTextRect.height / 2, kAnchorCentre, lines);
    }
    COrvixFont* nameFont = m_handler->GetFont(0);
    if (nameFont && m_gl_user->getUserName())
        nameFont->DrawString(g, m_gl_user->getUserName(), 136, 30, kAnchorTopLeft, 105);
    // A reputation of 3 lights the stars at x 136, 157 and 178 and leaves those at 199 and 220
    // off. Values above 5 light all five.
    for (int i = 0; i < kStars; ++i)
        PaintFrame(i < m_gl_user->getUserReputation() ? kStarOnFrame : kStarOffFrame, m_starsRect.x + kStarStep * i,
                   m_starsRect.y);
    if (nameFont) {
        nameFont->DrawNumber(g, m_gl_user->getTotalTrophy(), 136, 100, kAnchorTopLeft);
        // Measures the number so that m_stringWidth is current when the icon is placed. A number
        // 30 pixels wide puts the icon at x 169.
        nameFont->UpdateStringSize(m_gl_user->getTotalTrophy());
        PaintFrame(kTrophyIconFrame, 139 + nameFont->m_stringWidth, 95);
    }
    PaintAvatar(g_pAvatarImage, m_avatarRect.x, m_avatarRect.y, m_avatarRect.width, m_avatarRect.height);
    PaintCount(m_gl_userFriend->GetFriendsCount(), 383);
    PaintCount(GetNewMsgCount(), 457);
    // The qualified call runs the base drawing; a plain Paint() would come back to this class and
    // recurse.
    OrvixState::Paint();
}

// The number is centred on x, so it grows evenly to both sides with more digits. Without the font
// nothing is drawn.
void OrvixStateMenu::PaintCount(int count, int x)
{
    if (COrvixFont* font = m_handler->GetFont(count >= kLargeCount ? kLargeCountFont : kCountFont))
        font->DrawNumber(m_handler->GetGraphics(), count, x, 164, kAnchorBottomCentre);
}

// Null must be tested before IsNull is called. No image gives frame 224, an image without a
// picture gives a frame chosen by language, and anything else is drawn itself.
void OrvixStateMenu::PaintAvatar(CGLImage* image, int x, int y, int width, int height)
{
    COrvixGraphics* g = m_handler->GetGraphics();
    // A zero or negative side means natural size. BeginScale and EndScale hang on this same flag,
    // so they stay paired.
    const bool scaled = width > 0 && height > 0;
    if (scaled)
        g->BeginScale(float(width) / kAvatarSize, float(height) / kAvatarSize, x, y);
    if (!image) {
        PaintFrame(kNoAvatarFrame, x, y);
    } else if (image->IsNull()) {
        // A language slot outside 0 to 5 falls back to entry 0, which keeps the index inside the
        // map.
        const int slot = GetLanguageSlot();
        PaintFrame(kMissingAvatarFrame + UNO_LANG_MAP[slot >= 0 && slot < 6 ? slot : 0], x, y);
    } else {
        g->DrawRegion(image, 0, 0, kAvatarSize, kAvatarSize, 1, x, y, 0);
    }
    if (scaled)
        g->EndScale();
}

void OrvixStateMenu::PaintNotify()
{
    PaintMain();
    // The veil goes between the main page and the panels, so it covers the page but not the
    // notice.
    PaintVeil();
    PaintFrame(kNoticeFrame, 0, 0);
    PaintFrame(kNoticePanelFrame, 0, 0);
    PaintText(2, GetString(23, -1), 210, 87, kAnchorCentre);
    char text[kNewMessagesFormatSize];
    FormatPackString(text, sizeof text, GetString(24, -1), GetNewMsgCount());
    PaintText(6, text, 240, 220, kAnchorTopCentre);
}

void OrvixStateMenu::PaintReputationDetail()
{
    PaintMain();
    PaintVeil();
    PaintReputationPanel(2, 169);
}

} // namespace orvix
