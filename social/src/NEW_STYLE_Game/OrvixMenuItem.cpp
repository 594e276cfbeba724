/*
 * Holds one button's state and paints it in two layers, picture then title, with sprites and fonts
 * borrowed from the handler at each repaint. The setters only store values, so a change shows at
 * the next Repaint. A click passes the id to the observer, which the item does not own.
 */
#include "NEW_STYLE_Game/OrvixMenuItem.h"

#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "Online/PN_API.h"
#include "Online/TavrixObserver.h"
#include "System/COrvixASprite.h"
#include "System/COrvixFont.h"

namespace orvix {

// The title position is relative to the rectangle: one of 62 by 44 puts it at 31, 22 with a page
// width of 64.
OrvixMenuItem::OrvixMenuItem(TavrixObserver* observer, int id, const _TouchRect& rect, const char* title)
    : m_rect(rect), m_observer(observer), m_titleX(rect.width / 2), m_titleY(rect.height / 2),
      m_titlePageWidth(rect.width + 2), m_id(id)
{
    if (title)
        m_title.reset(PN_API_STRNEW(title));
}

OrvixMenuItem::~OrvixMenuItem() = default;

void OrvixMenuItem::SetPic(int sprite, int frame, int x, int y)
{
    if (!m_picture)
        m_picture = std::make_unique<Picture>();
    *m_picture = Picture{ sprite, frame, x, y };
}

void OrvixMenuItem::SetSelPic(int sprite, int frame, int x, int y)
{
    if (!m_selPicture)
        m_selPicture = std::make_unique<Picture>();
    *m_selPicture = Picture{ sprite, frame, x, y };
}

void OrvixMenuItem::SetFont(int font, int lineSpacing)
{
    // A negative font drops the line spacing too, so spacing cannot be changed alone this way.
    if (font < 0)
        return;
    m_font = font;
    m_lineSpacing = lineSpacing;
}

void OrvixMenuItem::SetTitlePos(int x, int y, int anchor, int pageWidth)
{
    m_titleX = x;
    m_titleY = y;
    m_titleAnchor = anchor;
    if (pageWidth > 0)
        m_titlePageWidth = pageWidth;
}

void OrvixMenuItem::SetTitle(const char* title)
{
    // The new copy is made before reset frees the old text, so the item's own GetTitle() may be
    // passed.
    if (title)
        m_title.reset(PN_API_STRNEW(title));
}

void OrvixMenuItem::SetVisible(bool visible)
{
    m_visible = visible;
    // Showing an item also re-enables one that SetEnable(false) had turned off.
    m_enabled = visible;
}

void OrvixMenuItem::SetEnable(bool enable)
{
    // A hidden item must stay disabled: the menu's Press tests only the rectangle and IsEnable,
    // not visibility.
    if (m_visible)
        m_enabled = enable;
}

void OrvixMenuItem::OnClicked()
{
    if (m_observer)
        m_observer->OnMenuItemClicked(m_id);
}

void OrvixMenuItem::Repaint(OrvixStateHandler* handler) const
{
    if (!m_visible)
        return;
    // A highlighted item without a pressed picture falls back to the normal one.
    if (m_highlighted && m_selPicture && m_selPicture->IsSet())
        PaintPicture(handler, *m_selPicture);
    else if (m_picture && m_picture->IsSet())
        PaintPicture(handler, *m_picture);
    if (m_title)
        PaintTitle(handler);
}

void OrvixMenuItem::PaintPicture(OrvixStateHandler* handler, const Picture& picture) const
{
    const COrvixASprite* sprite = handler->GetASprite(picture.sprite);
    if (sprite && sprite->CanPaint())
        sprite->PaintFrame(handler->GetGraphics(), picture.frame, picture.x, picture.y, 0);
    else
        handler->DrawButton(m_rect); // a damaged pack's: the touch zone still shows
}

void OrvixMenuItem::PaintTitle(OrvixStateHandler* handler) const
{
    COrvixFont* font = handler->GetFont(m_font);
    if (!font)
        return;
    // The font belongs to the handler and serves other texts too, so its spacing is saved here and
    // put back after drawing.
    const int spacing = font->GetLineSpacing();
    if (m_lineSpacing >= 0)
        font->SetLineSpacing(m_lineSpacing);
    font->InitPage(m_title.get(), m_titlePageWidth);
    font->DrawPage(handler->GetGraphics(), m_title.get(), m_rect.x + m_titleX, m_rect.y + m_titleY, m_titleAnchor, 0);
    font->SetLineSpacing(spacing);
}

} // namespace orvix
