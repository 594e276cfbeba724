// The geometry classes of flash.geom (Point, Matrix, Transform,
// ColorTransform) and Color, tinting display objects through their colour
// transforms.

#include "support/swfplayer/BuiltinsTestSupport.h"

#include "swfplayer/as_c_function.h"
#include "swfplayer/cxform.h"
#include "swfplayer/swfplayer_as_classes/as_color.h"

#include <cmath>

namespace {

using builtins::Call;
using interp::A;
using namespace swfplayer;

const double PI = 3.141592653589793;

// The helpers build script values by calling the classes as functions and turn results into short
// text, so a test compares one string and a failure shows the whole value. m_clip, which comes
// from the base fixture, is the display object whose colours Transform and Color change; colours()
// reads it back directly, without going through the script classes under test.
class GeometryColorTest : public builtins::BuiltinsTest
{
protected:
    // Walks from the global object through flash to geom on each call, so flash must already be
    // registered there as an object.
    as_value geom()
    {
        as_value flash;
        global()->get_member("flash", &flash);
        as_value value;
        flash.to_object()->get_member("geom", &value);
        return value;
    }
    // The geom object is passed as this and the class name as the method, so a constructor's
    // refusal comes back as an ordinary undefined or null result that a test can compare.
    as_value make(const char* class_name, const std::vector<as_value>& args) { return call(geom(), class_name, args); }
    as_value point(double x, double y) { return make("Point", { x, y }); }
    // "(x, y)" of a Point, to 4 decimals.
    static std::string xy(const as_value& p)
    {
        // Anything that is not a Point is described instead, which lets the same helper check for
        // "undefined" where a method refuses its arguments.
        if (!p.to_object() || !p.to_object()->is(AS_POINT))
            return interp::describe(p);
        as_value x;
        as_value y;
        p.to_object()->get_member("x", &x);
        p.to_object()->get_member("y", &y);
        return "(" + coordinate(x.to_number()) + ", " + coordinate(y.to_number()) + ")";
    }
    // To 4 digits, within 1e-6 of 0 as 0, and "nan".
    static std::string coordinate(double v)
    {
        // The C library may print a NaN with a sign, depending on how it arose, so the text is
        // fixed here.
        if (std::isnan(v))
            return "nan";
        char text[32];
        // Rounding residue such as cos(PI / 2), about 6e-17, would otherwise print in exponent
        // form, and a negative zero would print as "-0".
        std::snprintf(text, sizeof text, "%.4g", std::fabs(v) < 1e-6 ? 0.0 : v);
        return text;
    }
    std::string maps(const as_value& matrix, double x, double y)
    {
        return xy(call(matrix, "transformPoint", { point(x, y) }));
    }
    // The clip's colour transform, multipliers then offsets per channel.
    std::string colours()
    {
        // The first index of m_ is the channel, in the order red, green, blue, alpha; the second
        // is 0 for the multiplier and 1 for the offset.
        const cxform& cx = m_clip->get_cxform();
        char text[128];
        std::snprintf(text, sizeof text, "%g %g %g %g / %g %g %g %g", cx.m_[0][0], cx.m_[1][0], cx.m_[2][0],
                      cx.m_[3][0], cx.m_[0][1], cx.m_[1][1], cx.m_[2][1], cx.m_[3][1]);
        return text;
    }
    as_value clip() { return as_value(m_clip.get_ptr()); }
    // An undefined this makes call look for Color among the globals, whereas the geometry classes
    // are reached through geom().
    as_value color_of_clip() { return call(as_value(), "Color", { clip() }); }
    // Members that are not listed stay absent, and the setTransform checks depend on this: a
    // missing key and a key holding 0 give different results there.
    as_value object_with(const std::vector<std::pair<const char*, as_value>>& members)
    {
        as_object* object = make_object();
        for (const auto& member : members)
            object->set_member(member.first, member.second);
        return object;
    }
};

TEST_F(GeometryColorTest, PointMembersAndMethods)
{
    EXPECT_EQ("(3, 4)", xy(point(3, 4)));
    // The constructor uses its arguments only when there are exactly two; one or three give the
    // origin rather than a partly filled point.
    EXPECT_EQ("(0, 0)", xy(make("Point", { 3 })));
    EXPECT_EQ("(0, 0)", xy(make("Point", { 3, 4, 5 })));
    const as_value p = point(3, 4);
    as_object* object = p.to_object();
    EXPECT_EQ("3", member(object, "X"));
    EXPECT_EQ("5", member(object, "length"));
    // The string is converted to a number on writing: length becomes sqrt(9 + 2.25) = 3.3541, and
    // the add below gives 1.5 + 1 = 2.5 rather than joined text.
    object->set_member("Y", "1.5");
    object->set_member("length", 99);
    EXPECT_EQ("3.3541", member(object, "length").substr(0, 6)) << "computed, whatever was written";
    EXPECT_EQ("(4, 2.5)", xy(call(p, "add", { point(1, 1) })));
    EXPECT_EQ("(2, 0.5)", xy(call(p, "subtract", { point(1, 1) })));
    // An argument that is not a Point, or none at all, gives undefined and not a copy of p.
    EXPECT_EQ("undefined", xy(call(p, "add", { 1 })));
    EXPECT_EQ("undefined", xy(call(p, "add", {})));

    const as_value q = point(3, 4);
    // The point has length 5, so normalizing to 10 doubles both coordinates: (3, 4) becomes (6,
    // 8).
    call(q, "normalize", { 10 });
    EXPECT_EQ("(6, 8)", xy(q));
    // A target length of 0 and a missing argument both leave the point as it was; neither
    // collapses it to the origin.
    call(q, "normalize", { 0 });
    call(q, "normalize", {});
    EXPECT_EQ("(6, 8)", xy(q));
    // A zero vector has no direction, so scaling it by 1 over its length of 0 yields NaN in both
    // coordinates.
    const as_value origin = point(0, 0);
    call(origin, "normalize", { 1 });
    EXPECT_EQ("(nan, nan)", xy(origin));
    const as_value other = clip();
    EXPECT_EQ("undefined", xy(call(p, "add", { point(1, 1) }, &other))) << "this of another class";
}

TEST_F(GeometryColorTest, MatrixArithmetic)
{
    // At (1, 1) x is 1 + 2 + 5 = 8 and y is 3 + 4 + 6 = 13, so the second argument contributes to
    // x and the third to y. Swapping the two would give (9, 12).
    EXPECT_EQ("(8, 13)", maps(make("Matrix", { 1, 2, 3, 4, 5, 6 }), 1, 1))
        << "b and c as the menus' player placed them";
    EXPECT_EQ("(1, 1)", maps(make("Matrix", {}), 1, 1));
    EXPECT_EQ("(1, 1)", maps(make("Matrix", { std::nan(""), 1, 1, INFINITY, 0, 0, 7 }), 1, 1)) << "NaN stores 0";

    const as_value m = make("Matrix", {});
    // Each step acts on the outcome of the ones before it, so the scale also stretches the
    // translation: (0 + 10) * 2 = 20 and (0 + 20) * 3 = 60. For (1, 1) it is 11 * 2 = 22 and 21 *
    // 3 = 63.
    call(m, "translate", { 10, 20 });
    call(m, "scale", { 2, 3 });
    EXPECT_EQ("(20, 60)", maps(m, 0, 0));
    EXPECT_EQ("(22, 63)", maps(m, 1, 1));
    call(m, "scale", { 2 });
    call(m, "translate", { 1 });
    EXPECT_EQ("(20, 60)", maps(m, 0, 0)) << "short of arguments, nothing changes";

    const as_value r = make("Matrix", {});
    // A quarter turn takes the x axis onto the y axis. The tiny cosine left in x is flattened to 0
    // by coordinate().
    call(r, "rotate", { PI / 2 });
    EXPECT_EQ("(0, 1)", maps(r, 1, 0));

    const as_value clone = call(m, "clone", {});
    // Inverting the clone must undo m, taking (22, 63) back to (1, 1), while m itself keeps its
    // mapping.
    call(clone, "invert", {});
    EXPECT_EQ("(1, 1)", maps(clone, 22, 63));
    EXPECT_EQ("(22, 63)", maps(m, 1, 1)) << "a clone is a copy";

    const as_value first = make("Matrix", {});
    call(first, "translate", { 1, 0 });
    const as_value then = make("Matrix", {});
    call(then, "scale", { 2, 2 });
    // The translation comes first: (1, 1) goes to (2, 1) and then to (4, 2). The other order would
    // give (3, 2). The second concat, with a Point, changes nothing.
    call(first, "concat", { then });
    call(first, "concat", { point(1, 1) });
    EXPECT_EQ("(4, 2)", maps(first, 1, 1)) << "this matrix first, then the argument";
    // The write does not reach the numbers that transformPoint uses, so the origin still maps to
    // (20, 60).
    m.to_object()->set_member("tx", 100);
    EXPECT_EQ("(20, 60)", maps(m, 0, 0)) << "tx is an ordinary member";
    EXPECT_EQ("undefined", xy(call(m, "transformPoint", { 1 })));
}

TEST_F(GeometryColorTest, ColorTransformMembers)
{
    // Nine arguments are one too many, so none of them is used and the object is the identity:
    // multipliers 1, offsets 0.
    const as_value identity = make("ColorTransform", { 2, 2, 2, 2, 9, 9, 9, 9, 9 });
    // Five arguments are accepted. The NaN is stored as 0 and the offsets not given stay 0.
    const as_value ct = make("ColorTransform", { 0.5, 0.25, std::nan(""), 1, 10 });
    check({
        { identity, "redMultiplier", {}, "1" },
        { identity, "alphaOffset", {}, "0" },
        { ct, "REDMULTIPLIER", {}, "0.5" },
        { ct, "greenMultiplier", {}, "0.25" },
        { ct, "blueMultiplier", {}, "0" },
        { ct, "redOffset", {}, "10" },
        { ct, "greenOffset", {}, "0" },
        { ct, "rgb", {}, "undefined" },
    });
    as_object* object = ct.to_object();
    // Writing rgb replaces the whole transform: multipliers drop to 0 and the bytes FF, 80 and 00
    // become the offsets 255, 128 and 0, with alpha offset 255. A clip drawn through it would show
    // one flat, opaque colour.
    object->set_member("rgb", 0xFF8000);
    EXPECT_EQ("0 0 0 0 255 128 0 255",
              member(object, "redMultiplier") + " " + member(object, "greenMultiplier") + " " +
                  member(object, "blueMultiplier") + " " + member(object, "alphaMultiplier") + " " +
                  member(object, "redOffset") + " " + member(object, "greenOffset") + " " +
                  member(object, "blueOffset") + " " + member(object, "alphaOffset"));
    object->set_member("greenOffset", 7);
    EXPECT_EQ("7", member(object, "greenOffset"));
    object->set_member("blueOffset", INFINITY);
    object->set_member("note", "kept");
    EXPECT_EQ("0", member(object, "blueOffset"));
    EXPECT_EQ("'kept'", member(object, "note"));
}

TEST_F(GeometryColorTest, TransformWritesColorTransformsIntoItsDisplayObject)
{
    // One argument that is not a display object gives null, while a wrong number of arguments
    // gives undefined.
    EXPECT_EQ("null", interp::describe(make("Transform", { "s" })));
    EXPECT_EQ("undefined", interp::describe(make("Transform", {})));
    EXPECT_EQ("undefined", interp::describe(make("Transform", { clip(), clip() })));
    const as_value transform = make("Transform", { clip() });
    as_object* t = transform.to_object();
    ASSERT_TRUE(t && t->is(AS_TRANSFORM));
    EXPECT_EQ("null", member(t, "colorTransform"));
    t->set_member("matrix", make("Matrix", {}));
    EXPECT_EQ("undefined", member(t, "matrix"));
    EXPECT_EQ("undefined", member(t, "pixelBounds"));

    const as_value ct = make("ColorTransform", { 0.5, 1, 1, 1, 10, 0, 0, 0 });
    // The name matches whatever its case, and the clip's colours change at the moment of
    // assignment; no later update step is needed.
    t->set_member("COLORTRANSFORM", ct);
    EXPECT_EQ("0.5 1 1 1 / 10 0 0 0", colours());
    ct.to_object()->set_member("redOffset", 99);
    EXPECT_EQ("0.5 1 1 1 / 10 0 0 0", colours()) << "a later change stays in the ColorTransform";
    // Reading colorTransform returns the very object that was assigned, even though the clip took
    // only its numbers at that time.
    EXPECT_EQ(ct.to_object(), [&] {
        as_value v;
        t->get_member("colorTransform", &v);
        return v.to_object();
    }());
    t->set_member("colorTransform", 5);
    EXPECT_EQ("null", member(t, "colorTransform"));
    EXPECT_EQ("0.5 1 1 1 / 10 0 0 0", colours()) << "no ColorTransform leaves the colours";
}

TEST_F(GeometryColorTest, ColorReadsAndWritesMultipliers)
{
    EXPECT_EQ("undefined", interp::describe(call(as_value(), "Color", { "clip" })));
    EXPECT_EQ("undefined", interp::describe(call(as_value(), "Color", { clip(), clip() })));
    // The clip gets this transform before the Color is made, because setTransform below works from
    // saved values. Alpha multiplier and offsets are unusual on purpose, so a call that disturbs
    // them shows up.
    cxform start;
    start.m_[3][0] = 0.5f;
    start.m_[0][1] = 10;
    start.m_[3][1] = -20;
    m_clip->set_cxform(start);
    const as_value color = color_of_clip();
    as_value ctor;
    ASSERT_TRUE(color.to_object()->get_ctor(&ctor));
    ASSERT_TRUE(ctor.to_function()->is(AS_C_FUNCTION));
    // The constructor recorded on the object is the native Color function itself; the type
    // assertion before it is what makes the cast valid.
    EXPECT_EQ(as_global_color_ctor, static_cast<as_c_function*>(ctor.to_function())->get_native());
    // getRGB looks at the multipliers only: three of 1 give 0xFFFFFF, although the red offset is
    // 10.
    EXPECT_EQ("16777215", interp::describe(call(color, "getRGB", {})));
    // Each byte becomes a multiplier over 255: FF gives 1, 80 gives 128 / 255 = 0.501961, and 00
    // gives 0.
    call(color, "setRGB", { 0xFF8000 });
    EXPECT_EQ("1 0.501961 0 0.5 / 10 0 0 -20", colours()) << "alpha and offsets stay";
    EXPECT_EQ("16744448", interp::describe(call(color, "getRGB", {})));
    call(color, "setRGB", {});
    EXPECT_EQ("16744448", interp::describe(call(color, "getRGB", {})));

    const as_value transform = call(color, "getTransform", {});
    // The b keys hold multipliers on a scale of 255, not the offsets 10 and -20. The a keys are
    // percentages of that rounded byte: alpha 0.5 is 127.5, rounded to 128, and 128 * 100 / 255 is
    // 50.196 instead of 50.
    EXPECT_EQ("100 255 50.1960 128 0 0 50.1960 128",
              member(transform.to_object(), "ra") + " " + member(transform.to_object(), "rb") + " " +
                  member(transform.to_object(), "ga").substr(0, 7) + " " + member(transform.to_object(), "gb") + " " +
                  member(transform.to_object(), "ba") + " " + member(transform.to_object(), "bb") + " " +
                  member(transform.to_object(), "aa").substr(0, 7) + " " + member(transform.to_object(), "ab"));

    // Green and blue were tinted to 0.501961 and 0 and return to their saved 1, since only ra is
    // given.
    call(color, "setTransform", { object_with({ { "ra", 50 } }) });
    EXPECT_EQ("0.5 1 1 0.5 / 10 0 0 -20", colours()) << "from the saved values, not the tinted ones";
    // With no ra, rb sets red to 0. Since ga is present, gb is ignored; had it counted, green
    // would be 0 and not 0.5.
    call(color, "setTransform", { object_with({ { "rb", 0 }, { "ga", 50 }, { "gb", 0 }, { "aa", 200 } }) });
    EXPECT_EQ("0 0.5 1 1 / 10 0 0 -20", colours()) << "the second key only without the first";
    call(color, "setTransform", { 5 });
    call(color, "setTransform", {});
    EXPECT_EQ("0 0.5 1 1 / 10 0 0 -20", colours());

    cxform doubled;
    for (int channel = 0; channel < 4; ++channel)
        doubled.m_[channel][0] = 2;
    m_clip->set_cxform(doubled);
    EXPECT_EQ(std::to_string(0xFEFEFE), interp::describe(call(color, "getRGB", {}))) << "254, the low 8 bits of 510";
    EXPECT_EQ("254", member(call(color, "getTransform", {}).to_object(), "bb"));
    const as_value other = clip();
    EXPECT_EQ("undefined", interp::describe(call(color, "getRGB", {}, &other))) << "this of another class";
}

TEST_F(GeometryColorTest, SetRgbThenGetRgbGivesTheColourBack)
{
    const as_value color = color_of_clip();
    int wrong = 0;
    // The step is odd, so the low byte runs through all 256 values, and a channel that comes back
    // one off from its trip through a multiplier is counted.
    for (int rgb = 0; rgb <= 0xFFFFFF; rgb += 97) {
        call(color, "setRGB", { rgb });
        wrong += call(color, "getRGB", {}).to_int() != rgb;
    }
    // The loop ends at 97 * 172960 = 16777120, so white is tried separately.
    call(color, "setRGB", { 0xFFFFFF });
    wrong += call(color, "getRGB", {}).to_int() != 0xFFFFFF;
    EXPECT_EQ(0, wrong);
}

TEST_F(GeometryColorTest, AColorOfAGoneTargetDoesNothing)
{
    // A clip of its own is needed here, because the fixture keeps hold of m_clip and that one
    // would never die.
    smart_ptr<ascore::TestClip> gone = new ascore::TestClip(player(), nullptr, 16386);
    const as_value color = call(as_value(), "Color", { as_value(gone.get_ptr()) });
    ASSERT_TRUE(color.to_object());
    // The global object keeps the Color alive through the collection below, so only its target
    // goes away.
    global()->set_member("kept", color);
    const weak_ptr<ascore::TestClip> watch = gone.get_ptr();
    // The test's own reference has to go before the garbage pass, or the clip would survive it.
    // The weak pointer does not count as a reference and shows that the Color did not keep its
    // target alive either.
    gone = nullptr;
    player()->set_as_garbage();
    player()->clear_garbage(); // the heap's reference was the last one
    ASSERT_EQ(nullptr, watch.get_ptr());
    EXPECT_EQ("undefined", interp::describe(call(color, "getRGB", {})));
    EXPECT_EQ("undefined", interp::describe(call(color, "getTransform", {})));
    call(color, "setRGB", { 0 });
    call(color, "setTransform", { object_with({ { "ra", 0 } }) });
    EXPECT_EQ("", log_text());
}

} // namespace
