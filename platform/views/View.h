#pragma once
// A view of the platform's view tree: a rectangle in its superview with an
// ordered list of subviews (later ones lie above), shown or hidden, with an
// alpha, a background colour, a tag and a transform about its centre.
//
// Ownership: a view owns the subviews given to it as unique pointers and
// destroys them with itself; a view added by reference (a controller's root
// view, the GL view) stays its owner's and is only shown here. Removing a
// view from its superview hands an owned view back; a view that is destroyed
// leaves its superview.
//
// Touches: the window hands each touch to the deepest view that takes it
// (shown, alpha above 0, user interaction on, the point inside); a view that
// does nothing with a touch passes it on to its superview, as the platform's
// responder chain does.
//
// Drawing reads the tree only: paint draws the view's own content in its
// bounds, over its background and under its subviews.

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Colour.h"
#include "platform/window/Touch.h"
#include "platform/graphics/ViewFrame.h"

#include <memory>
#include <vector>

namespace platform {

class View;
class ViewPainter;

// Names a view without keeping it: reads null once the view is destroyed.
class ViewHandle
{
public:
    ViewHandle() = default;
    View* get() const { return m_view ? *m_view : nullptr; }

private:
    friend class View;
    explicit ViewHandle(std::shared_ptr<View*> view) : m_view(std::move(view)) { }
    std::shared_ptr<View*> m_view;
};

class View
{
public:
    explicit View(const ViewFrame& frame = ViewFrame());
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Geometry. The frame places the untransformed view in its superview;
    // the transform turns and scales it about the frame's centre.
    const ViewFrame& frame() const { return m_frame; }
    void setFrame(const ViewFrame& frame);
    float width() const { return m_frame.width; }
    float height() const { return m_frame.height; }
    // The view's own coordinates: its size from the bounds origin, which is
    // (0, 0) but for a scroll view (its content offset).
    ViewFrame bounds() const;
    virtual ViewPoint boundsOrigin() const { return {}; }
    const AffineTransform& transform() const { return m_transform; }
    void setTransform(const AffineTransform& transform) { m_transform = transform; }

    // Look.
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    float alpha() const { return m_alpha; }
    // Kept within 0 and 1.
    void setAlpha(float alpha);
    const Colour& backgroundColour() const { return m_background; }
    void setBackgroundColour(const Colour& colour) { m_background = colour; }
    // Subviews are cut to the bounds where they are drawn.
    bool clipsToBounds() const { return m_clips; }
    void setClipsToBounds(bool clips) { m_clips = clips; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // Touches.
    bool isUserInteractionEnabled() const { return m_interaction; }
    void setUserInteractionEnabled(bool enabled) { m_interaction = enabled; }
    // While an exclusive view follows a touch no other view gets a new one,
    // and it gets none while another view follows one.
    bool isExclusiveTouch() const { return m_exclusiveTouch; }
    void setExclusiveTouch(bool exclusive) { m_exclusiveTouch = exclusive; }

    // The tree.
    View* superview() const { return m_superview; }
    const std::vector<View*>& subviews() const { return m_subviews; }
    // Takes the view, on top of the others; returns it.
    template <class T>
    T& addSubview(std::unique_ptr<T> view)
    {
        T& added = *view;
        adopt(view.release(), true);
        return added;
    }
    // Shows a view that its owner keeps, on top of the others. A view that
    // is in another superview moves here and stays held as it was there.
    // Adding a view to itself or to one of its own subviews is refused, logged.
    void addSubview(View& view);
    // Takes the view out of its superview: an owned view is handed back (and
    // destroyed when dropped); a view its owner keeps gives null.
    std::unique_ptr<View> removeFromSuperview();
    void bringSubviewToFront(View& view);
    void sendSubviewToBack(View& view);
    // The view or the first of its descendants (depth first) with the tag.
    View* viewWithTag(int tag);
    bool isDescendantOf(const View& view) const;
    ViewHandle handle() const { return ViewHandle(m_self); }

    // Coordinates: from the view's own coordinates to its superview's, to
    // the root's, and a root point into the view's.
    AffineTransform toSuperview() const;
    AffineTransform toRoot() const;
    ViewPoint fromRoot(ViewPoint rootPoint) const;
    ViewPoint locationOf(const Touch& touch) const { return fromRoot({ touch.x, touch.y }); }
    bool pointInside(ViewPoint local) const { return bounds().contains(local); }
    // The deepest view at the local point that takes touches, or null.
    virtual View* hitTest(ViewPoint local);

    // A touch the window routed here; by default handed to the superview.
    virtual void touchBegan(const Touch& touch);
    virtual void touchMoved(const Touch& touch);
    virtual void touchEnded(const Touch& touch);
    virtual void touchCancelled(const Touch& touch);

    // Layout: a view that changed asks for a layout pass, which the window
    // runs before the next drawing.
    void setNeedsLayout() { m_needsLayout = true; }
    void layoutIfNeeded();

    // Draws the view's own content within its bounds.
    virtual void paint(ViewPainter& painter) const;

protected:
    virtual void layoutSubviews() { }

private:
    void adopt(View* view, bool owned);
    void detach();
    size_t indexOf(const View& view) const;

    ViewFrame m_frame;
    AffineTransform m_transform;
    bool m_hidden = false;
    float m_alpha = 1.0f;
    Colour m_background = Colour::clear();
    bool m_clips = false;
    int m_tag = 0;
    bool m_interaction = true;
    bool m_exclusiveTouch = false;
    bool m_needsLayout = true;

    View* m_superview = nullptr;
    // Whether the superview owns this view; read only while there is one.
    bool m_owned = false;
    std::vector<View*> m_subviews;
    std::shared_ptr<View*> m_self;
};

} // namespace platform
