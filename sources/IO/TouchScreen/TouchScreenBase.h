#pragma once
// The state of up to eight simultaneous touches in fixed slots that the game
// polls: where each touch began, where it is and where it was one event
// before, whether it is down and whether it made a horizontal swipe. The
// platform entry (TouchScreenIPhone) feeds it touches already rotated into
// the game's 480x320 landscape coordinates.
//
// The view stores touches as they come (EAGLView::glViewTouch); they are
// read each frame by SwfMenu::Update (every Flash menu), HudMenu_Stick (the
// stick's own touch), SpinMenu_Touch (the carousels), ChaseCamera_Input (the
// touch look) and CheatManager (the arming taps), and cleared by
// GSSplash::dtor and by the view when the catalogue or the overlay closes.
//
// Slots are numbered 0 to 7; every operation refuses other numbers. Region
// queries examine only slots below the scan count, which tracks the highest
// slot that may be down so that the HUD's many queries per frame stay short.

#include "Core/IUpdatable.h"
#include "IO/TouchScreen/Point2D.h"
#include "IO/TouchScreen/Rct.h"
#include "core/rect.h"

#include <cstdint>

class TouchScreenBase : public IUpdatable
{
public:
    static constexpr int MAX_TOUCHES = 8;
    // How long a released slot stays in use after clear(), in clock units.
    static constexpr double CLEAN_UP_DELAY = 0.1;
    // Platform touch objects are pointers; a free slot holds NO_KEY.
    using Key = std::intptr_t;
    static constexpr Key NO_KEY = -1;
    // The region query GetAllTouchIDInRegion pads its answer to this length.
    static constexpr int MIN_ID_LIST = 5;

    // The pressed slots, ascending.
    struct IDList
    {
        int count = 0;
        int ids[MAX_TOUCHES] = {};
    };

    TouchScreenBase();
    ~TouchScreenBase() override = default;

    // Advances the clock by dt (milliseconds) and frees slots released by
    // clear() once the delay has passed.
    void update(double dt) override;

    virtual short getLeftBound() const = 0;
    virtual short getRightBound() const = 0;
    virtual short getTopBound() const = 0;
    virtual short getBottomBound() const = 0;
    // The bounds ordered so that left <= right and top <= bottom.
    virtual Rct<short> getDimension() const;
    // The bounds as they are.
    virtual void getDimension(Rct<short>& out) const;

    // The slot of a platform touch: the one it already owns, else the first
    // free one, which it takes; -1 when all eight are in use.
    int getID(Key key);

    virtual void touchBegan(const Point2D<short>& point, int slot);
    virtual void touchMoved(const Point2D<short>& point, int slot);
    virtual void touchEnded(const Point2D<short>& point, int slot);
    virtual void touchCancelled(const Point2D<short>& point, int slot);

    // Lifts every touch; the slots stay in use until update frees them.
    void clear();

    // Regions are inclusive on all four sides.
    virtual bool isRegionPressed(const engine::core::rect<float>& region) const;
    virtual int getTouchIDInitiatedInRegion(const engine::core::rect<float>& region) const;
    virtual int getTouchIDInRegion(const engine::core::rect<float>& region) const;
    virtual int GetNumTouchIDInRegion(const engine::core::rect<float>& region) const;
    // Writes the matching slots in order, then zeros up to MIN_ID_LIST
    // entries; returns how many entries were written.
    virtual int GetAllTouchIDInRegion(const engine::core::rect<float>& region, int (&ids)[MAX_TOUCHES]) const;

    // Null for a slot that is not down.
    virtual const Point2D<short>* getTouchPoint(int slot) const;
    virtual const Point2D<short>* getFirstTouchPoint(int slot) const;
    // The step of the latest move, or (0, 0) when the touch is back at its start.
    virtual Point2D<short> getTouchDisplacement(int slot) const;
    // 0 none, SWIPE_LEFT or SWIPE_RIGHT.
    virtual int getSwipeDirection(int slot) const;
    virtual IDList getTouchIDList() const;

    // Touch regions have no debug drawing on this platform.
    static void drawTouchRegionDebug() { }

    int getScanCount() const { return m_scanCount; }
    double getClock() const { return m_clock; }

    static constexpr int SWIPE_NONE = 0;
    static constexpr int SWIPE_LEFT = 1;
    static constexpr int SWIPE_RIGHT = 2;

private:
    struct Slot
    {
        Point2D<short> m_first;
        Point2D<short> m_current;
        Point2D<short> m_previous;
        double m_time = 0.0;
        bool m_inUse = false;
        int m_swipe = SWIPE_NONE;
        bool m_pressed = false;
        Key m_key = NO_KEY;
    };

    static bool isSlot(int slot) { return slot >= 0 && slot < MAX_TOUCHES; }
    // The slot when it is in use and down, else null.
    const Slot* active(int slot) const;
    void release(int slot);
    // Calls f(slot number, slot) for each scanned slot that is in use and down
    // and whose chosen point lies in the region, until f returns false.
    template <class F>
    void forEachInRegion(const engine::core::rect<float>& region, bool byFirstPoint, F f) const;

    Slot m_slots[MAX_TOUCHES];
    double m_clock = 0.0;
    int m_scanCount = 0;
};
