/*
 * Appends single filters straight to the given writer, each as an id byte followed by its body. No
 * count is written here, so the bytes suit a list whose count byte is written separately, such as
 * a button record's filterBytes.
 */
#include "packkit/SwfFilters.h"

namespace packkit {
namespace swftags {

namespace {

void fixed(SwfWriter& w, double value)
{
    // 16.16 fixed point, cut toward zero: 4.0 becomes 262144. The signed step in between lets
    // negative angles and distances through.
    w.u32(uint32_t(int32_t(value * 65536.0)));
}

void writeFilterColor(SwfWriter& w, FilterColor c)
{
    w.rgba(c.r, c.g, c.b, c.a);
}

void strengthBytes(SwfWriter& w, FilterStrength s)
{
    w.u8(uint8_t(s.fraction)).u8(s.whole).u8(s.flags);
}

} // namespace

void dropShadowFilter(SwfWriter& w, FilterColor c, double blurX, double blurY, double angle, double distance,
                      FilterStrength strength)
{
    w.u8(0);
    writeFilterColor(w, c);
    fixed(w, blurX);
    fixed(w, blurY);
    fixed(w, angle);
    fixed(w, distance);
    strengthBytes(w, strength);
}

void blurFilter(SwfWriter& w, double blurX, double blurY, int passes)
{
    w.u8(1);
    fixed(w, blurX);
    fixed(w, blurY);
    // The pass count sits in the upper five bits, so 3 passes give 24.
    w.u8(uint8_t(passes << 3));
}

void glowFilter(SwfWriter& w, FilterColor c, double blurX, double blurY, FilterStrength strength)
{
    w.u8(2);
    writeFilterColor(w, c);
    fixed(w, blurX);
    fixed(w, blurY);
    strengthBytes(w, strength);
}

void bevelFilter(SwfWriter& w)
{
    w.u8(3);
    writeFilterColor(w, { 0, 0, 0, 255 });
    writeFilterColor(w, { 255, 255, 255, 255 });
    // One value of 4.0 each for blur X, blur Y, angle and distance.
    for (int i = 0; i < 4; ++i)
        fixed(w, 4.0);
    strengthBytes(w, {});
}

void unknownFilter(SwfWriter& w, uint8_t id)
{
    w.u8(id);
}

} // namespace swftags
} // namespace packkit
