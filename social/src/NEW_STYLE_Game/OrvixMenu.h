#pragma once
// The buttons of one overlay screen (at most 9) and the touch rule that
// fires them. A press or a held finger highlights the enabled button under
// it (the last one in slot order where they overlap); a release inside the
// pressed button fires it, but never before the press has been shown for
// six frames: an early release leaves the click to Update, which fires it
// on the first frame the press counter passes 5. The menu owns its items.

#include "NEW_STYLE_Game/OrvixMenuItem.h"

#include <memory>

namespace orvix {

class OrvixStateHandler;
class TavrixObserver;
struct _event;

class OrvixMenu
{
public:
    static constexpr int kSlots = 10;
    static constexpr int kMaxItems = 9;
    // The press counter must pass this before a click fires.
    static constexpr int kClickDelay = 5;

    // The offsets are added to the rectangle of every item added.
    OrvixMenu(int xOffset, int yOffset);
    ~OrvixMenu();
    OrvixMenu(const OrvixMenu&) = delete;
    OrvixMenu& operator=(const OrvixMenu&) = delete;

    // Appends an item; ignored once kMaxItems are there.
    void AddMenuItem(TavrixObserver* observer, int id, const char* title, const _TouchRect& rect);
    // Null outside 0 to 9 or for an empty slot.
    OrvixMenuItem* GetItem(int index) const;
    // The first item of that id in slot order, else null.
    OrvixMenuItem* GetItemById(int id) const;
    int GetItemCount() const { return m_count; }
    void RemoveAll();

    // The items in slot order, later ones over earlier ones.
    void Repaint(OrvixStateHandler* handler) const;
    // Whether the event was taken.
    bool HandleEvent(const _event& event);
    // Fires a click left waiting by an early release; once a frame.
    bool Update();

private:
    bool Press(int x, int y);
    bool Release(int x, int y);
    // Un-highlights and fires the pressed item, and goes idle.
    void Fire();

    int m_pressCounter = -1;
    int m_xOffset;
    int m_yOffset;
    std::unique_ptr<OrvixMenuItem> m_items[kSlots];
    int m_count = 0;
    int m_pressedIndex = -1;
    bool m_touchDown = false;
};

} // namespace orvix
