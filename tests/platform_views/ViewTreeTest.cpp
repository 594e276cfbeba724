/*
 * Checks the view tree by building small trees and reading back their state. The tests follow
 * ownership and superview links as views are added, moved, removed and destroyed, then sibling
 * order, tag lookup, handles and layout passes. The last test maps points between a view's own
 * coordinates and the root's, in both directions. Each test builds its own tree, and the ownership
 * tests share a local counter with their views to see when one dies.
 */
#include "platform/views/View.h"

#include "platform_views/LoggedLines.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::AffineTransform;
using platform::View;
using platform::ViewFrame;
using platform::ViewPoint;

namespace {

// Counts its destructions, so ownership shows.
class CountedView : public View
{
public:
    explicit CountedView(int& destroyed, const ViewFrame& frame = ViewFrame()) : View(frame), m_destroyed(destroyed) { }
    ~CountedView() override { ++m_destroyed; }

private:
    // Refers to the test's own counter, so that variable must be declared before, and outlive,
    // every view that counts into it.
    int& m_destroyed;
};

} // namespace

TEST(ViewTree, AViewOwnsWhatItIsGivenAndOnlyShowsWhatItIsLent)
{
    int destroyed = 0;
    // Declared outside the block so it outlives root; only then can the test see that root's end
    // clears the superview link without destroying a lent view.
    CountedView lent(destroyed);
    {
        View root;
        View& owned = root.addSubview(std::make_unique<CountedView>(destroyed));
        root.addSubview(lent);
        EXPECT_EQ(root.subviews(), (std::vector<View*>{ &owned, &lent }));
        EXPECT_EQ(lent.superview(), &root);
    }
    EXPECT_EQ(destroyed, 1); // the owned one went with its superview
    EXPECT_EQ(lent.superview(), nullptr);

    View root;
    root.addSubview(lent);
    EXPECT_EQ(lent.removeFromSuperview(), nullptr); // its owner keeps it
    EXPECT_TRUE(root.subviews().empty());
    View& owned = root.addSubview(std::make_unique<CountedView>(destroyed));
    std::unique_ptr<View> back = owned.removeFromSuperview();
    EXPECT_EQ(back.get(), &owned);
    EXPECT_EQ(owned.superview(), nullptr);
    back.reset();
    // One from the block above and one from this reset; lent is still alive and adds nothing yet.
    EXPECT_EQ(destroyed, 2);
}

TEST(ViewTree, MovingAViewKeepsWhoOwnsItAndADestroyedViewLeavesItsSuperview)
{
    int destroyed = 0;
    View first, second;
    View& owned = first.addSubview(std::make_unique<CountedView>(destroyed));
    // Adding by reference normally lends, but this view is already owned by the tree, so ownership
    // has to travel with it from first to second.
    second.addSubview(owned);
    EXPECT_TRUE(first.subviews().empty());
    EXPECT_EQ(owned.superview(), &second);
    // The returned pointer is a temporary that dies with this statement, so owned dangles from
    // here on and the counter has already risen.
    EXPECT_EQ(owned.removeFromSuperview().get() != nullptr, true); // still owned: handed back, dropped
    EXPECT_EQ(destroyed, 1);

    auto lent = std::make_unique<View>();
    first.addSubview(*lent);
    second.addSubview(*lent);
    EXPECT_EQ(lent->superview(), &second);
    // The owner destroys the view while second still lists it; the view must drop out of that list
    // or second would keep a dangling pointer.
    lent.reset();
    EXPECT_TRUE(second.subviews().empty());
}

TEST(ViewTree, AViewIsNotAddedInsideItself)
{
    View root;
    View& child = root.addSubview(std::make_unique<View>());
    // Either call would close a cycle in the tree. Each is refused with one logged line, hence the
    // count of 2.
    EXPECT_EQ(testsupport::loggedLines([&] {
                  child.addSubview(root);
                  child.addSubview(child);
              }),
              2);
    EXPECT_EQ(root.superview(), nullptr);
    EXPECT_TRUE(child.subviews().empty());
}

TEST(ViewTree, OrderTagsAndAHandleThatOutlivesItsView)
{
    View root;
    View& a = root.addSubview(std::make_unique<View>());
    View& b = root.addSubview(std::make_unique<View>());
    View& c = b.addSubview(std::make_unique<View>());
    // The deeper view is tagged first, so finding a below shows that position in the tree decides,
    // not the order of tagging.
    c.setTag(7);
    a.setTag(7);
    b.setTag(3);
    EXPECT_EQ(root.viewWithTag(7), &a); // depth first, in order
    EXPECT_EQ(b.viewWithTag(7), &c);
    EXPECT_EQ(root.viewWithTag(9), nullptr);
    // The back is the start of the list and the front is its end.
    root.sendSubviewToBack(b);
    EXPECT_EQ(root.subviews(), (std::vector<View*>{ &b, &a }));
    root.bringSubviewToFront(b);
    EXPECT_EQ(root.subviews(), (std::vector<View*>{ &a, &b }));
    root.bringSubviewToFront(c); // not a subview of root: nothing
    EXPECT_EQ(root.subviews().size(), 2u);

    const platform::ViewHandle handle = c.handle();
    EXPECT_EQ(handle.get(), &c);
    // The discarded result destroys b and, with it, the c it owns. Both references dangle
    // afterwards; only the handle may still be asked.
    b.removeFromSuperview();
    EXPECT_EQ(handle.get(), nullptr);
}

TEST(ViewTree, ALayoutPassRunsOnceForEachViewThatAskedForIt)
{
    struct Counted : View
    {
        using View::View;
        void layoutSubviews() override { ++passes; }
        int passes = 0;
    };
    View root;
    auto& parent = root.addSubview(std::make_unique<Counted>());
    auto& child = parent.addSubview(std::make_unique<Counted>());
    root.layoutIfNeeded();
    root.layoutIfNeeded();
    EXPECT_EQ(parent.passes, 1); // a new view asks for one
    EXPECT_EQ(child.passes, 1);
    // Only the child is marked, yet the pass started at root must still reach it through a parent
    // that has nothing to do.
    child.setFrame({ 0, 0, 10, 10 }); // a new frame asks again
    root.layoutIfNeeded();
    EXPECT_EQ(parent.passes, 1);
    EXPECT_EQ(child.passes, 2);
}

// A point of the root lands where frames, transforms about the centre and a
// bounds origin put it, and maps back.
TEST(ViewTree, CoordinatesFollowFramesTransformsAndBoundsOrigins)
{
    struct Origin : View
    {
        using View::View;
        ViewPoint boundsOrigin() const override { return { 5.0f, 40.0f }; }
    };
    View root(ViewFrame{ 0, 0, 320, 480 });
    View& parent = root.addSubview(std::make_unique<View>(ViewFrame{ 100, 100, 100, 50 }));
    View& turned = parent.addSubview(std::make_unique<View>(ViewFrame{ 10, 10, 20, 10 }));
    // The turn is about the centre, which is (10, 5) locally, (20, 15) in parent and (120, 115) in
    // root. Local (20, 5) lies 10 to the right of it, so it lands 10 below, at (120, 125).
    turned.setTransform(AffineTransform::rotate(AffineTransform::identity(), float(M_PI) / 2.0f));
    // With the origin at (5, 40), local (25, 90) is 20 across and 50 down from the top left,
    // giving (20, 250) in root.
    View& scrolled = root.addSubview(std::make_unique<Origin>(ViewFrame{ 0, 200, 100, 100 }));

    struct Case
    {
        const View* view;
        ViewPoint local, root;
    };
    const Case cases[] = {
        { &parent, { 0, 0 }, { 100, 100 } },    { &parent, { 100, 50 }, { 200, 150 } },
        { &turned, { 10, 5 }, { 120, 115 } }, // the centre stays
        { &turned, { 20, 5 }, { 120, 125 } }, // a quarter turn: +x points down
        { &scrolled, { 5, 40 }, { 0, 200 } }, // the bounds origin is the top left
        { &scrolled, { 25, 90 }, { 20, 250 } },
    };
    for (const Case& c : cases) {
        float x, y;
        c.view->toRoot().apply(c.local.x, c.local.y, x, y);
        // A tolerance is needed because the float quarter turn is not exact.
        EXPECT_NEAR(x, c.root.x, 1e-4) << c.local.x << "," << c.local.y;
        EXPECT_NEAR(y, c.root.y, 1e-4) << c.local.x << "," << c.local.y;
        const ViewPoint back = c.view->fromRoot(c.root);
        EXPECT_NEAR(back.x, c.local.x, 1e-4);
        EXPECT_NEAR(back.y, c.local.y, 1e-4);
    }

    // A zero x scale has no inverse. Even the centre, which still lands on this root point, cannot
    // be mapped back, and NaN reports that.
    turned.setTransform(AffineTransform::scale(AffineTransform::identity(), 0.0f, 1.0f));
    EXPECT_TRUE(std::isnan(turned.fromRoot({ 120, 115 }).x)); // flattened: no point is in it
}
