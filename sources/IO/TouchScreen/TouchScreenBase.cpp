/*
 * Keeps the touch slots up to date from touch events and answers the game's polls from them. getID
 * ties a platform key to a slot, the events then change that slot, and the queries look at pressed
 * slots. An ended or cancelled touch frees its slot at once, while clear only lifts it and leaves
 * the freeing to update. Region queries share one scan that stops at m_scanCount, so that count
 * must never fall below the highest pressed slot plus one.
 */
#include "IO/TouchScreen/TouchScreenBase.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A move this far sideways from the start, while staying this close
// vertically, is a swipe.
constexpr int SWIPE_MIN_DX = 12;
constexpr int SWIPE_MAX_DY = 4;

bool inside(const engine::core::rect<float>& region, const Point2D<short>& p)
{
    return region.isPointInside(engine::core::position2d<float>(p.x, p.y));
}

} // namespace

TouchScreenBase::TouchScreenBase() = default;

void TouchScreenBase::update(double dt)
{
    m_clock += dt;
    for (int k = 0; k < MAX_TOUCHES; ++k) {
        Slot& s = m_slots[k];
        // With slots 0 and 2 down the count becomes 1, then 3: the highest pressed slot plus one.
        if (s.m_pressed)
            m_scanCount = k + 1;
        // In use but not pressed means lifted by clear. The delay runs from the slot's last event,
        // not from the call to clear.
        if (s.m_inUse && !s.m_pressed && s.m_time + CLEAN_UP_DELAY < m_clock) {
            s.m_inUse = false;
            s.m_key = NO_KEY;
            if (m_scanCount == k + 1)
                m_scanCount = k;
        }
    }
}

Rct<short> TouchScreenBase::getDimension() const
{
    // The bounds may come reversed: left 480 and right 0 give 0 and 480 here.
    const short l = getLeftBound(), r = getRightBound(), t = getTopBound(), b = getBottomBound();
    return Rct<short>(std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b));
}

void TouchScreenBase::getDimension(Rct<short>& out) const
{
    out = Rct<short>(getLeftBound(), getTopBound(), getRightBound(), getBottomBound());
}

int TouchScreenBase::getID(Key key)
{
    // Keys are searched first, so a touch keeps its slot even when a lower one is free.
    for (int k = 0; k < MAX_TOUCHES; ++k)
        if (m_slots[k].m_key == key)
            return k;
    for (int k = 0; k < MAX_TOUCHES; ++k) {
        if (!m_slots[k].m_inUse) {
            // Only the key is written; touchBegan sets m_inUse, and until then the slot still
            // counts as free.
            m_slots[k].m_key = key;
            return k;
        }
    }
    return -1;
}

void TouchScreenBase::touchBegan(const Point2D<short>& point, int slot)
{
    if (!isSlot(slot))
        return;
    Slot& s = m_slots[slot];
    // A begin on a slot already down goes on as the same press, keeping its first point and swipe.
    if (!s.m_pressed) {
        s.m_first = point;
        s.m_swipe = SWIPE_NONE;
    }
    // On a new press this is the point an earlier touch left behind; getTouchDisplacement does not
    // use it while the touch is at its start.
    s.m_previous = s.m_current;
    s.m_current = point;
    s.m_inUse = s.m_pressed = true;
    s.m_time = m_clock;
    m_scanCount = std::max(m_scanCount, slot + 1);
}

void TouchScreenBase::touchMoved(const Point2D<short>& point, int slot)
{
    // After clear, moves of a finger still on the screen are ignored until its touch begins again.
    if (!isSlot(slot) || !m_slots[slot].m_pressed)
        return;
    Slot& s = m_slots[slot];
    s.m_previous = s.m_current;
    s.m_current = point;
    s.m_time = m_clock;
    // Measured from the first point: from (100, 50), a move to (112, 54) is a swipe to the right,
    // but (112, 55) is not. Once set, the direction stays for the rest of the press.
    if (s.m_swipe == SWIPE_NONE && std::abs(s.m_first.x - point.x) >= SWIPE_MIN_DX &&
        std::abs(s.m_first.y - point.y) <= SWIPE_MAX_DY)
        s.m_swipe = point.x > s.m_first.x ? SWIPE_RIGHT : SWIPE_LEFT;
}

void TouchScreenBase::touchEnded(const Point2D<short>& point, int slot)
{
    touchCancelled(point, slot);
}

void TouchScreenBase::touchCancelled(const Point2D<short>&, int slot)
{
    if (!isSlot(slot))
        return;
    release(slot);
    // Lowers the count by one even if the slot below is free too; active skips such slots, and
    // update lowers the count further while another touch is down.
    if (slot + 1 == m_scanCount)
        --m_scanCount;
}

void TouchScreenBase::release(int slot)
{
    Slot& s = m_slots[slot];
    s.m_inUse = s.m_pressed = false;
    s.m_key = NO_KEY;
}

void TouchScreenBase::clear()
{
    // m_inUse and the key stay, so getID still leads a touch in progress to its own slot.
    for (Slot& s : m_slots) {
        s.m_current = Point2D<short>(-1, -1);
        s.m_pressed = false;
    }
    m_scanCount = 0;
}

const TouchScreenBase::Slot* TouchScreenBase::active(int slot) const
{
    if (!isSlot(slot))
        return nullptr;
    const Slot& s = m_slots[slot];
    return s.m_inUse && s.m_pressed ? &s : nullptr;
}

template <class F>
void TouchScreenBase::forEachInRegion(const engine::core::rect<float>& region, bool byFirstPoint, F f) const
{
    for (int k = 0; k < m_scanCount; ++k) {
        const Slot* s = active(k);
        if (s && inside(region, byFirstPoint ? s->m_first : s->m_current) && !f(k))
            return;
    }
}

bool TouchScreenBase::isRegionPressed(const engine::core::rect<float>& region) const
{
    return getTouchIDInRegion(region) >= 0;
}

int TouchScreenBase::getTouchIDInitiatedInRegion(const engine::core::rect<float>& region) const
{
    int found = -1;
    forEachInRegion(region, true, [&](int k) {
        found = k;
        // Stopping at the first match makes the lowest slot win.
        return false;
    });
    return found;
}

int TouchScreenBase::getTouchIDInRegion(const engine::core::rect<float>& region) const
{
    int found = -1;
    forEachInRegion(region, false, [&](int k) {
        found = k;
        return false;
    });
    return found;
}

int TouchScreenBase::GetNumTouchIDInRegion(const engine::core::rect<float>& region) const
{
    int count = 0;
    forEachInRegion(region, false, [&](int) {
        ++count;
        return true;
    });
    return count;
}

int TouchScreenBase::GetAllTouchIDInRegion(const engine::core::rect<float>& region, int (&ids)[MAX_TOUCHES]) const
{
    int count = 0;
    forEachInRegion(region, false, [&](int k) {
        ids[count++] = k;
        return true;
    });
    // Matches in slots 1 and 3 give 1, 3, 0, 0, 0 and return 5; six matches return 6. The result
    // is thus the length of the list, not the number of touches.
    for (int k = count; k < MIN_ID_LIST; ++k)
        ids[k] = 0;
    return std::max(count, MIN_ID_LIST);
}

const Point2D<short>* TouchScreenBase::getTouchPoint(int slot) const
{
    const Slot* s = active(slot);
    // Points into the slot, so later events change what the caller sees.
    return s ? &s->m_current : nullptr;
}

const Point2D<short>* TouchScreenBase::getFirstTouchPoint(int slot) const
{
    const Slot* s = active(slot);
    return s ? &s->m_first : nullptr;
}

Point2D<short> TouchScreenBase::getTouchDisplacement(int slot) const
{
    const Slot* s = active(slot);
    if (!s || s->m_current == s->m_first)
        return Point2D<short>();
    // Only the last step counts: a start at (10, 10) with moves to (15, 10) and (18, 11) gives (3,
    // 1).
    return s->m_current - s->m_previous;
}

int TouchScreenBase::getSwipeDirection(int slot) const
{
    const Slot* s = active(slot);
    return s ? s->m_swipe : SWIPE_NONE;
}

TouchScreenBase::IDList TouchScreenBase::getTouchIDList() const
{
    IDList list;
    for (int k = 0; k < MAX_TOUCHES; ++k)
        if (m_slots[k].m_pressed)
            list.ids[list.count++] = k;
    return list;
}
