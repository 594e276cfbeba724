#pragma once
// One button of an overlay menu: a touch rectangle with an id, pictures for
// the normal and the pressed look (frames of the overlay's sprites) and an
// optional title drawn with one of its fonts. A click calls the observer's
// OnMenuItemClicked(id).

#include "NEW_STYLE_Game/OrvixTouchRect.h"

#include <memory>

namespace orvix {

class OrvixStateHandler;
class TavrixObserver;

class OrvixMenuItem
{
public:
    // A copy of a non-null title is kept; the title is placed at the
    // rectangle's centre (anchor 3) and wrapped at width + 2, in font 2.
    OrvixMenuItem(TavrixObserver* observer, int id, const _TouchRect& rect, const char* title);
    ~OrvixMenuItem();
    OrvixMenuItem(const OrvixMenuItem&) = delete;
    OrvixMenuItem& operator=(const OrvixMenuItem&) = delete;

    // The picture of the normal and of the pressed look: a frame of sprite
    // 0 ("menu") or 1 ("flag"), its offsets added to the frame's own
    // placement on screen (not to the rectangle).
    void SetPic(int sprite, int frame, int x, int y);
    void SetSelPic(int sprite, int frame, int x, int y);
    // Ignored for a negative font; a line spacing of -1 keeps the font's own.
    void SetFont(int font, int lineSpacing);
    // The page width only when above 0.
    void SetTitlePos(int x, int y, int anchor, int pageWidth);
    // Ignored for null.
    void SetTitle(const char* title);
    // Sets visible and enabled.
    void SetVisible(bool visible);
    // Only while visible.
    void SetEnable(bool enable);
    void SetHighlight(bool highlight) { m_highlighted = highlight; }

    bool IsEnable() const { return m_enabled; }
    bool IsVisible() const { return m_visible; }
    bool IsHighlighted() const { return m_highlighted; }
    int GetId() const { return m_id; }
    const _TouchRect& GetRect() const { return m_rect; }
    // Null when there is none.
    const char* GetTitle() const { return m_title.get(); }
    bool Contain(int x, int y) const { return m_rect.Contain(x, y); }

    void OnClicked();
    // Nothing while hidden; else the look's picture, then the title.
    void Repaint(OrvixStateHandler* handler) const;

private:
    struct Picture
    {
        int sprite = -1;
        int frame = -1;
        int x = 0;
        int y = 0;
        bool IsSet() const { return sprite >= 0 && frame >= 0; }
    };

    void PaintPicture(OrvixStateHandler* handler, const Picture& picture) const;
    void PaintTitle(OrvixStateHandler* handler) const;

    _TouchRect m_rect;
    TavrixObserver* m_observer;
    std::unique_ptr<char[]> m_title;
    int m_titleX;
    int m_titleY;
    int m_titleAnchor = 3;
    int m_titlePageWidth;
    bool m_highlighted = false;
    bool m_enabled = true;
    bool m_visible = true;
    int m_id;
    int m_font = 2;
    int m_lineSpacing = -1;
    std::unique_ptr<Picture> m_picture;
    std::unique_ptr<Picture> m_selPicture;
};

} // namespace orvix
