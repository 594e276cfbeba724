/*
 * Holds a title and a text and draws them in one of two box layouts. The type picks a row of the
 * geometry table, which SetButtonType copies into the position and size that Repaint later reads.
 * The constructor and SetText both end by choosing the notice layout, so a confirmation has to
 * call SetButtonType after its last SetText. The buttons live in a separate menu, which Repaint
 * does not draw.
 */
#include "NEW_STYLE_Game/COrvixMessageBox.h"

#include "NEW_STYLE_Game/OrvixMenu.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "Online/PN_API.h"
#include "System/COrvixASprite.h"
#include "System/COrvixFont.h"
#include "System/COrvixGraphics.h"

namespace orvix {

namespace {

// Sprite 0's frames: the full-screen shade and the two box frames.
constexpr int kShadeFrame = 0;
constexpr int kNoticeFrame = 20;
constexpr int kConfirmFrame = 132;
constexpr uint32_t kShadeColour = 0x80000000;
constexpr int kTitleFont = 1;
constexpr int kTextFont = 3;
constexpr int kScreenCentreX = 240;

struct Geometry
{
    int x, y, width, height, textY;
};
// Indexed by type, notice first. textY counts from the box's y, so the text is drawn at 85 + 90 =
// 175 in a notice and at 75 + 75 = 150 in a confirmation.
constexpr Geometry kGeometry[] = { { 99, 85, 280, 150, 90 }, { 99, 75, 280, 165, 75 } };

struct ConfirmButton
{
    int id;
    _TouchRect rect;
    int frame, pressedFrame;
};
// No (left), then yes (right).
const ConfirmButton kConfirmButtons[] = { { COrvixMessageBox::kNoId, { 141, 182, 63, 45 }, 135, 136 },
                                          { COrvixMessageBox::kYesId, { 276, 182, 63, 45 }, 133, 134 } };

char* CopyText(const char* text)
{
    return text ? PN_API_STRNEW(text) : nullptr;
}

} // namespace

COrvixMessageBox::COrvixMessageBox(const char* title, const char* text)
    : m_text(CopyText(text)), m_title(CopyText(title))
{
    SetButtonType(TYPE_NOTICE);
}

COrvixMessageBox::~COrvixMessageBox() = default;

void COrvixMessageBox::SetTitle(const char* title)
{
    if (title)
        m_title.reset(CopyText(title));
}

void COrvixMessageBox::SetText(const char* text)
{
    if (text)
        m_text.reset(CopyText(text));
    SetButtonType(TYPE_NOTICE);
}

void COrvixMessageBox::SetButtonType(int type)
{
    // Any non-zero type becomes 1, so the index below stays within the two rows.
    m_type = type != 0 ? TYPE_CONFIRM : TYPE_NOTICE;
    const Geometry& g = kGeometry[m_type];
    m_x = g.x;
    m_y = g.y;
    m_width = g.width;
    m_height = g.height;
}

OrvixMenu* COrvixMessageBox::GenerateConfirmMenu(TavrixObserver* observer)
{
    auto* menu = new OrvixMenu(0, 0);
    for (const ConfirmButton& button : kConfirmButtons) {
        menu->AddMenuItem(observer, button.id, nullptr, button.rect);
        OrvixMenuItem* item = menu->GetItemById(button.id);
        item->SetPic(0, button.frame, 0, 0);
        item->SetSelPic(0, button.pressedFrame, 0, 0);
    }
    return menu;
}

void COrvixMessageBox::Repaint(OrvixStateHandler* handler) const
{
    COrvixGraphics* g = handler->GetGraphics();
    const COrvixASprite* sprite = handler->GetASprite(0);
    g->EndDraw2D();
    g->BeginDraw2D(320, 480);
    if (sprite) {
        // The colour is meant for the shade alone and is switched off again before the box frame
        // is painted.
        g->m_bUseColor = true;
        g->m_color = kShadeColour;
        sprite->PaintFrame(g, kShadeFrame, 0, 0, 0);
        g->m_bUseColor = false;
        sprite->PaintFrame(g, m_type == TYPE_CONFIRM ? kConfirmFrame : kNoticeFrame, 0, 0, 0);
    }
    if (COrvixFont* font = handler->GetFont(kTitleFont); font && m_title)
        font->DrawString(g, m_title.get(), m_x + 40, m_y + 14, 20);
    if (COrvixFont* font = handler->GetFont(kTextFont); font && m_text) {
        // The page is set up for a width of 280 - 32 = 248 before DrawPage draws the same text.
        font->InitPage(m_text.get(), m_width - 32);
        font->DrawPage(g, m_text.get(), kScreenCentreX, m_y + kGeometry[m_type].textY, 3, 0);
    }
}

} // namespace orvix
