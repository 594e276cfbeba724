/*
 * Keeps the buttons in a dense run of slots and turns touches and frame ticks into clicks.
 * HandleEvent feeds Press, which records the pressed slot, and Release, which fires it once the
 * press counter is high enough. Update raises that counter each frame and fires what Release left
 * waiting. Both paths end in Fire, which resets the press state before calling the observer.
 */
#include "NEW_STYLE_Game/OrvixMenu.h"

#include "System/OrvixEvent.h"

namespace orvix {

OrvixMenu::OrvixMenu(int xOffset, int yOffset) : m_xOffset(xOffset), m_yOffset(yOffset) { }

OrvixMenu::~OrvixMenu() = default;

void OrvixMenu::AddMenuItem(TavrixObserver* observer, int id, const char* title, const _TouchRect& rect)
{
    // The cap is one below the array's size, so the last slot stays null; loops over all slots
    // must test for null.
    if (m_count >= kMaxItems)
        return;
    _TouchRect placed = rect;
    placed.x = static_cast<int16_t>(rect.x + m_xOffset);
    placed.y = static_cast<int16_t>(rect.y + m_yOffset);
    m_items[m_count++] = std::make_unique<OrvixMenuItem>(observer, id, placed, title);
}

OrvixMenuItem* OrvixMenu::GetItem(int index) const
{
    return index >= 0 && index < kSlots ? m_items[index].get() : nullptr;
}

OrvixMenuItem* OrvixMenu::GetItemById(int id) const
{
    for (const auto& item : m_items)
        if (item && item->GetId() == id)
            return item.get();
    return nullptr;
}

void OrvixMenu::RemoveAll()
{
    for (auto& item : m_items)
        item.reset();
    m_count = 0;
    m_pressedIndex = -1;
    m_pressCounter = -1;
    m_touchDown = false;
}

void OrvixMenu::Repaint(OrvixStateHandler* handler) const
{
    // No null test is needed: AddMenuItem fills slots from 0 without gaps, and only RemoveAll
    // empties them, along with the count.
    for (int i = 0; i < m_count; ++i)
        m_items[i]->Repaint(handler);
}

bool OrvixMenu::HandleEvent(const _event& event)
{
    switch (event.type) {
    case _event::TOUCH_BEGAN:
    case _event::TOUCH_HELD:
        return Press(event.x, event.y);
    case _event::TOUCH_ENDED:
        return Release(event.x, event.y);
    default:
        return false;
    }
}

bool OrvixMenu::Press(int x, int y)
{
    m_pressedIndex = -1;
    bool hit = false;
    for (int i = 0; i < kSlots; ++i) {
        OrvixMenuItem* item = m_items[i].get();
        if (!item)
            continue;
        item->SetHighlight(false);
        if (item->Contain(x, y) && item->IsEnable()) {
            m_touchDown = true;
            m_pressedIndex = i;
            item->SetHighlight(true);
            hit = true;
        }
    }
    return hit;
}

bool OrvixMenu::Release(int x, int y)
{
    m_touchDown = false;
    OrvixMenuItem* item = GetItem(m_pressedIndex);
    if (!item || !item->Contain(x, y))
        return false;
    // Too early to fire: the pressed index is kept, so Update can still find the item.
    if (m_pressCounter <= kClickDelay)
        return true;
    Fire();
    return true;
}

bool OrvixMenu::Update()
{
    if (m_pressedIndex == -1)
        return false;
    // The counter starts at -1, so the seventh Update of a press brings it to 6, the first value
    // above kClickDelay.
    ++m_pressCounter;
    if (m_touchDown || m_pressCounter <= kClickDelay)
        return false;
    Fire();
    return true;
}

void OrvixMenu::Fire()
{
    // Fetched before the index is reset, since GetItem(-1) gives null.
    OrvixMenuItem* item = GetItem(m_pressedIndex);
    m_pressedIndex = -1;
    m_pressCounter = -1;
    if (!item)
        return;
    item->SetHighlight(false);
    // The observer may delete this menu (a screen rebuilding its page), so
    // nothing of the menu is touched after the call.
    item->OnClicked();
}

} // namespace orvix
