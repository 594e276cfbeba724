#pragma once
// The overlay's modal message: a title and a text in a framed box over a
// darkened screen, as a notice (type 0) or as a confirmation (type 1) that
// leaves room for the yes and no buttons of GenerateConfirmMenu, which the
// owning screen keeps, paints after the box and feeds with touches.

#include <memory>

namespace orvix {

class OrvixMenu;
class OrvixStateHandler;
class TavrixObserver;

class COrvixMessageBox
{
public:
    enum
    {
        TYPE_NOTICE = 0,
        TYPE_CONFIRM = 1,
    };
    // The confirmation's buttons: item 0 is no, item 1 yes.
    static constexpr int kNoId = 1793;
    static constexpr int kYesId = 1792;

    // Either text may be null.
    COrvixMessageBox(const char* title, const char* text);
    virtual ~COrvixMessageBox();
    COrvixMessageBox(const COrvixMessageBox&) = delete;
    COrvixMessageBox& operator=(const COrvixMessageBox&) = delete;

    // Ignored for null.
    void SetTitle(const char* title);
    // A non-null text replaces the old one; either way the box becomes a notice.
    void SetText(const char* text);
    // Non-zero: a confirmation.
    void SetButtonType(int type);

    // A new menu (the caller's) with the no and yes buttons, clicks going to the observer.
    static OrvixMenu* GenerateConfirmMenu(TavrixObserver* observer);

    // Flushes what was drawn, then shade, frame, title and text above it.
    void Repaint(OrvixStateHandler* handler) const;

    int GetType() const { return m_type; }
    const char* GetTitle() const { return m_title.get(); }
    const char* GetText() const { return m_text.get(); }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

private:
    std::unique_ptr<char[]> m_text;
    std::unique_ptr<char[]> m_title;
    int m_type = TYPE_NOTICE;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
};

} // namespace orvix
