/*
 * Checks how the basic SWF value types decode from bit-packed records and how their arithmetic
 * behaves at the edges. The decoding tests build a record with BitWriter, wrap its bytes in a
 * MemoryFile, and let matrix, cxform, rect or rgba read itself from a stream; reading on
 * afterwards shows how many bits a record consumed. The arithmetic tests need no stream: most run
 * tables of cases through small builder functions and compare with values that can be worked out
 * by hand. Lengths are in twips, 20 to a pixel.
 */
#include "support/MemoryFile.h"

#include "swfplayer/swfplayer_stream.h"
#include "swfplayer/swfplayer_types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace swfplayer;
using testsupport::MemoryFile;

namespace {

// Packs bit fields, most significant bit first, into bytes.
class BitWriter
{
public:
    // Takes the low bits of value, so a negative number goes out in two's complement: put(-10, 10)
    // writes 1111110110. The width must not exceed 32, and a value too large for its width loses
    // its high bits silently.
    BitWriter& put(int value, int bits)
    {
        for (int i = bits - 1; i >= 0; i--) {
            // Fields are not aligned to bytes. A byte is added only when its first bit is due, so
            // back() is the byte being filled, and unused low bits of the last byte stay zero.
            if (m_used % 8 == 0)
                m_bytes.push_back(0);
            if ((uint32_t(value) >> i) & 1)
                m_bytes.back() |= uint8_t(0x80 >> (m_used % 8));
            m_used++;
        }
        return *this;
    }
    // The reference lives as long as the writer. For a temporary writer that is the end of the
    // full expression, so it must not be kept beyond that.
    const std::vector<uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    int m_used = 0;
};

// The arguments run column by column: (a, b) is where the x axis goes and (c, d) where the y axis
// goes, so x' = a*x + c*y + tx and y' = b*x + d*y + ty.
matrix make_matrix(float a, float b, float c, float d, float tx, float ty)
{
    matrix m;
    m.m_[0][0] = a;
    m.m_[1][0] = b;
    m.m_[0][1] = c;
    m.m_[1][1] = d;
    m.m_[0][2] = tx;
    m.m_[1][2] = ty;
    return m;
}

::testing::AssertionResult matrix_is(const matrix& m, float a, float b, float c, float d, float tx, float ty)
{
    const float want[6] = { a, b, c, d, tx, ty };
    const float got[6] = { m.m_[0][0], m.m_[1][0], m.m_[0][1], m.m_[1][1], m.m_[0][2], m.m_[1][2] };
    // The tolerance is 1e-5 up to magnitude 1 and relative above it, so 2000 may be off by 0.02.
    // The test is written as a negated <= because comparisons with NaN are false, which makes a
    // NaN element fail.
    for (int i = 0; i < 6; i++)
        if (!(std::fabs(want[i] - got[i]) <= 1e-5f * std::max(1.0f, std::fabs(want[i]))))
            return ::testing::AssertionFailure() << "element " << i << " is " << got[i] << ", expected " << want[i];
    return ::testing::AssertionSuccess();
}

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

TEST(SwfTypes, ReadsMatrixRecords)
{
    {
        // No scale, no rotation, zero translate bits: the identity in 7 bits.
        MemoryFile file(BitWriter().put(0, 1).put(0, 1).put(0, 5).put(1, 1).bytes());
        stream in(file.file());
        // Every element starts at 5, so one that read() left untouched would show up.
        matrix m = make_matrix(5, 5, 5, 5, 5, 5);
        m.read(&in);
        EXPECT_TRUE(matrix_is(m, 1, 0, 0, 1, 0, 0));
        // The record takes 1 + 1 + 5 = 7 bits. The eighth was written as 1, and getting it here
        // proves that read() stopped exactly there.
        EXPECT_EQ(1, in.read_uint(1));
    }
    {
        // Scale 65536 (1.0) and -32768 (-0.5) in 18-bit fields, rotation, translation.
        MemoryFile file(BitWriter()
                            .put(1, 1)
                            .put(18, 5)
                            .put(65536, 18)
                            .put(-32768, 18)
                            .put(1, 1)
                            .put(17, 5)
                            .put(32768, 17)
                            .put(-65536, 17)
                            .put(12, 5)
                            .put(-100, 12)
                            .put(2000, 12)
                            .bytes());
        stream in(file.file());
        matrix m;
        m.read(&in);
        // Scale and rotation are divided by 65536, so 32768 becomes 0.5; translation stays a plain
        // integer. The first rotation term lands in b and the second in c. 65536 needs 18 signed
        // bits, while -65536 just fits in 17.
        EXPECT_TRUE(matrix_is(m, 1.0f, 0.5f, -1.0f, -0.5f, -100, 2000));
    }
}

TEST(SwfTypes, ReadsColourTransformsRectanglesAndColours)
{
    {
        // The add flag comes before the multiply flag, but the four multipliers precede the four
        // offsets. Multipliers are divided by 256, so 256 reads as 1.0, while offsets are taken as
        // they are.
        MemoryFile file(BitWriter()
                            .put(1, 1)
                            .put(1, 1)
                            .put(10, 4)
                            .put(256, 10)
                            .put(256, 10)
                            .put(256, 10)
                            .put(256, 10)
                            .put(-10, 10)
                            .put(20, 10)
                            .put(30, 10)
                            .put(-255, 10)
                            .bytes());
        stream in(file.file());
        cxform cx;
        cx.read_rgba(&in);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(1.0f, cx.m_[i][0]);
        EXPECT_EQ(-10, cx.m_[0][1]);
        EXPECT_EQ(30, cx.m_[2][1]);
        EXPECT_EQ(-255, cx.m_[3][1]);
    }
    {
        // Add terms only, without alpha: alpha keeps multiplier 1 and offset 0.
        MemoryFile file(BitWriter().put(1, 1).put(0, 1).put(6, 4).put(5, 6).put(-6, 6).put(7, 6).put(31, 6).bytes());
        stream in(file.file());
        cxform cx;
        // A stale offset, which would survive if read_rgb() skipped the alpha row instead of
        // resetting it.
        cx.m_[3][1] = 99;
        cx.read_rgb(&in);
        EXPECT_EQ(5, cx.m_[0][1]);
        EXPECT_EQ(-6, cx.m_[1][1]);
        EXPECT_EQ(7, cx.m_[2][1]);
        EXPECT_EQ(0, cx.m_[3][1]);
        EXPECT_EQ(1, cx.m_[3][0]);
        EXPECT_EQ(1, cx.m_[0][0]);
        EXPECT_EQ(31, in.read_uint(6)); // the fourth term was not consumed
    }
    {
        MemoryFile file(BitWriter().put(11, 5).put(-20, 11).put(1000, 11).put(0, 11).put(-1024, 11).bytes());
        stream in(file.file());
        rect r;
        r.read(&in);
        EXPECT_EQ(-20, r.m_x_min);
        EXPECT_EQ(1000, r.m_x_max);
        EXPECT_EQ(0, r.m_y_min);
        // The maximum is below the minimum and is kept that way: read() neither sorts nor rejects
        // the edges. -1024 is also the lowest value that 11 signed bits can hold.
        EXPECT_EQ(-1024, r.m_y_max);
    }
    {
        MemoryFile file({ 1, 2, 3, 4, 5, 6, 7 });
        stream in(file.file());
        rgba shape1, shape3;
        // With 22 the colour takes three bytes and alpha is set to 255; with 32 a fourth byte is
        // read as alpha. The second colour therefore starts at byte 4.
        shape1.read(&in, 22);
        shape3.read(&in, 32);
        EXPECT_EQ(3, shape1.m_b);
        EXPECT_EQ(255, shape1.m_a);
        EXPECT_EQ(4, shape3.m_r);
        EXPECT_EQ(7, shape3.m_a);
    }
}

TEST(SwfTypes, MatrixOperations)
{
    struct MatrixCase
    {
        const char* name;
        std::function<matrix()> make;
        float a, b, c, d, tx, ty;
    };
    const MatrixCase cases[] = {
        { "inverse of a singular matrix is a translation",
          [] {
              matrix m;
              // The determinant is 0, so there is nothing to divide by. The result falls back to
              // unit scale with the translation negated.
              m.set_inverse(make_matrix(0, 0, 0, 0, 100, 200));
              return m;
          },
          1, 0, 0, 1, -100, -200 },
        { "inverse of scale and translation",
          [] {
              matrix m;
              // The scales become 1/2 and 1/4, and the translation is negated and scaled by them:
              // -10/2 = -5 and -20/4 = -5.
              m.set_inverse(make_matrix(2, 0, 0, 4, 10, 20));
              return m;
          },
          0.5f, 0, 0, 0.25f, -5, -5 },
        { "inverse of a rotation with translation undoes it",
          [] {
              const matrix r = make_matrix(0, 1, -1, 0, 30, 40);
              matrix inv;
              inv.set_inverse(r);
              matrix m = r;
              m.concatenate(inv);
              return m;
          },
          1, 0, 0, 1, 0, 0 },
        { "concatenate applies the argument first",
          [] {
              matrix m = make_matrix(2, 0, 0, 2, 0, 0);
              // A point is first moved by (10, 5) and then doubled, so the translation becomes
              // (20, 10). The other order would leave it at (10, 5).
              m.concatenate(make_matrix(1, 0, 0, 1, 10, 5));
              return m;
          },
          2, 0, 0, 2, 20, 10 },
        { "concatenate_translation goes through the scale",
          [] {
              matrix m = make_matrix(2, 0, 0, 2, 1, 1);
              // 2 * 10 + 1 = 21 for x, and 2 * 0 + 1 = 1 for y.
              m.concatenate_translation(10, 0);
              return m;
          },
          2, 0, 0, 2, 21, 1 },
        { "concatenate_scale keeps the translation",
          [] {
              matrix m = make_matrix(1, 2, 3, 4, 5, 6);
              m.concatenate_scale(2);
              return m;
          },
          2, 4, 6, 8, 5, 6 },
        { "set_lerp halfway",
          [] {
              matrix m;
              m.set_lerp(make_matrix(0, 0, 0, 0, 0, 0), make_matrix(2, 4, 6, 8, 10, 12), 0.5f);
              return m;
          },
          1, 2, 3, 4, 5, 6 },
        { "set_scale_rotation a quarter turn keeps the translation",
          [] {
              matrix m = make_matrix(1, 0, 0, 1, 7, 8);
              // The x axis becomes 2 * (cos, sin) = (0, 2) and the y axis 3 * (-sin, cos) = (-3,
              // 0).
              m.set_scale_rotation(2, 3, float(M_PI / 2));
              return m;
          },
          0, 2, -3, 0, 7, 8 },
        { "infinite products are stored as zero",
          [] {
              matrix m = make_matrix(3e38f, 0, 0, 1, 0, 0);
              // 3e38 * 10 is beyond the float range. Only the overflowing element is zeroed; d
              // still becomes 10.
              m.concatenate_scale(10);
              return m;
          },
          0, 0, 0, 10, 0, 0 },
        { "NaN in a lerp is stored as zero",
          [] {
              matrix m;
              // Both kinds of non-finite result are covered: a turns into NaN and d into infinity.
              m.set_lerp(matrix(), make_matrix(kNaN, 0, 0, kInf, 0, 0), 0.5f);
              return m;
          },
          0, 0, 0, 0, 0, 0 },
    };
    for (const MatrixCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(matrix_is(c.make(), c.a, c.b, c.c, c.d, c.tx, c.ty));
    }
}

TEST(SwfTypes, MatrixScaleRotationAndTransforms)
{
    struct ScaleCase
    {
        const char* name;
        matrix m;
        float x_scale, y_scale, rotation;
    };
    // A negative determinant is reported as a negative x scale, so the mirrored case has rotation
    // 0. A half turn has a positive determinant, so it keeps both scales at 1 and shows up as an
    // angle of pi.
    const ScaleCase cases[] = {
        { "identity", make_matrix(1, 0, 0, 1, 0, 0), 1, 1, 0 },
        { "mirrored", make_matrix(-1, 0, 0, 1, 0, 0), -1, 1, 0 },
        { "half turn", make_matrix(-1, 0, 0, -1, 0, 0), 1, 1, float(M_PI) },
        { "quarter turn scaled", make_matrix(0, 2, -2, 0, 0, 0), 2, 2, float(M_PI / 2) },
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.x_scale, c.m.get_x_scale());
        EXPECT_FLOAT_EQ(c.y_scale, c.m.get_y_scale());
        EXPECT_NEAR(c.rotation, c.m.get_rotation(), 1e-6);
    }
    // The expected 3 is not the length of the first column, which would be sqrt(1 + 9) = 3.16.
    EXPECT_FLOAT_EQ(3, make_matrix(1, 3, 0, 0, 0, 0).get_max_scale());

    const matrix m = make_matrix(0, 1, -1, 0, 100, 0); // quarter turn, then right by 100
    point p;
    m.transform(&p, point(10, 0));
    EXPECT_FLOAT_EQ(100, p.m_x);
    EXPECT_FLOAT_EQ(10, p.m_y);
    point back;
    m.transform_by_inverse(&back, p);
    EXPECT_NEAR(10, back.m_x, 1e-5);
    EXPECT_NEAR(0, back.m_y, 1e-5);

    rect r;
    r.m_x_min = 0;
    r.m_x_max = 10;
    r.m_y_min = 0;
    r.m_y_max = 20;
    // Here x' = 100 - y and y' = x, so y from 0 to 20 gives x' from 80 to 100. The turn swaps
    // which corner is smallest, and the result must still have its minimum below its maximum.
    m.transform(&r);
    EXPECT_FLOAT_EQ(80, r.m_x_min);
    EXPECT_FLOAT_EQ(100, r.m_x_max);
    EXPECT_FLOAT_EQ(0, r.m_y_min);
    EXPECT_FLOAT_EQ(10, r.m_y_max);
}

TEST(SwfTypes, ColourTransformOperations)
{
    auto make = [](float mult, float add) {
        cxform cx;
        for (int i = 0; i < 4; i++) {
            cx.m_[i][0] = mult;
            cx.m_[i][1] = add;
        }
        return cx;
    };
    struct ChannelCase
    {
        const char* name;
        cxform cx;
        int in;
        int out;
    };
    // Each channel is in * mult + add, limited to 0..255 and cut to an integer: 2 * 200 + 100 =
    // 500 gives 255, and 0.5 * 201 = 100.5 gives 100. The 3e38 case exceeds the float range and
    // must still saturate high.
    const ChannelCase cases[] = {
        { "identity", cxform::identity, 77, 77 },
        { "saturates high", make(2, 100), 200, 255 },
        { "saturates low", make(1, -300), 200, 0 },
        { "truncates", make(0.5f, 0), 201, 100 },
        { "large non-finite-free products", make(3e38f, 3e38f), 255, 255 },
        { "negative multiplier", make(-1, 0), 100, 0 },
    };
    for (const ChannelCase& c : cases) {
        SCOPED_TRACE(c.name);
        const rgba out = c.cx.transform(rgba(uint8_t(c.in), uint8_t(c.in), uint8_t(c.in), uint8_t(c.in)));
        EXPECT_EQ(c.out, out.m_r);
        EXPECT_EQ(c.out, out.m_a);
    }

    // this after c: offsets go through this multiplier.
    cxform outer = make(0.5f, 10);
    // Multiplier 0.5 * 2 = 1, offset 0.5 * 20 + 10 = 20.
    outer.concatenate(make(2, 20));
    EXPECT_FLOAT_EQ(1.0f, outer.m_[0][0]);
    EXPECT_FLOAT_EQ(20.0f, outer.m_[0][1]);

    cxform huge = make(3e38f, 3e38f);
    // Both results overflow and are stored as 0, unlike transform(), which saturates.
    huge.concatenate(make(10, 3e38f));
    EXPECT_EQ(0, huge.m_[1][0]);
    EXPECT_EQ(0, huge.m_[1][1]);

    cxform wild = make(5, -1000);
    wild.m_[2][0] = -3;
    wild.m_[2][1] = 400;
    // Multipliers are limited to 0..1 and offsets to -255..255, each on its own.
    wild.clamp();
    EXPECT_EQ(1, wild.m_[0][0]);
    EXPECT_EQ(-255, wild.m_[0][1]);
    EXPECT_EQ(0, wild.m_[2][0]);
    EXPECT_EQ(255, wild.m_[2][1]);
}

TEST(SwfTypes, RectanglesColoursAndPoints)
{
    rect a;
    a.m_x_min = 0;
    a.m_x_max = 10;
    a.m_y_min = 0;
    a.m_y_max = 10;
    rect b = a;
    b.m_x_min = 10;
    b.m_x_max = 20;
    EXPECT_TRUE(a.bound_test(b)); // a shared edge overlaps
    b.m_x_min = 10.5f;
    EXPECT_FALSE(a.bound_test(b));
    EXPECT_TRUE(a.point_test(10, 0));
    EXPECT_FALSE(a.point_test(10.01f, 0));
    a.twips_to_pixels();
    EXPECT_FLOAT_EQ(0.5f, a.m_x_max);

    rgba c;
    // The midpoint 127.5 rounds up to 128, where cxform::transform() would truncate. A factor
    // beyond 1 extrapolates to 510 and is held at 255.
    c.set_lerp(rgba(0, 0, 0, 0), rgba(255, 255, 255, 255), 0.5f);
    EXPECT_EQ(128, c.m_r);
    c.set_lerp(rgba(0, 0, 0, 0), rgba(255, 255, 255, 255), 2.0f);
    EXPECT_EQ(255, c.m_g);

    EXPECT_FLOAT_EQ(5, point(3, 4).get_length());
    // Bits are compared, not values: 0.0 and -0.0 are equal as numbers but differ in the sign bit,
    // while a NaN, unequal to itself as a number, matches its own bit pattern.
    EXPECT_FALSE(point(0.0f, 1).bitwise_equal(point(-0.0f, 1)));
    EXPECT_TRUE(point(kNaN, 1).bitwise_equal(point(kNaN, 1)));
}
