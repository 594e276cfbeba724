/*
 * Checks the byte order reversal for each scalar type and the random generator against its
 * formula. The generator's state is one static seed that each call moves on, so its test must run
 * before anything else in the process draws a number.
 */
#include "os/Byteswap.h"
#include "os/Randomizer.h"

#include <gtest/gtest.h>

#include <cstring>

using engine::f32;
using engine::s16;
using engine::s32;
using engine::u16;
using engine::u32;
using engine::os::Byteswap;
using engine::os::Randomizer;

TEST(EngineByteswap, ReversesEveryScalar)
{
    EXPECT_EQ(Byteswap::byteswap(u16(0x1234)), 0x3412);
    // The bytes turn into 0xFF00, which is -256 as a signed 16-bit number.
    EXPECT_EQ(Byteswap::byteswap(s16(0x00FF)), s16(-256));
    EXPECT_EQ(Byteswap::byteswap(u32(0x12345678)), 0x78563412u);
    EXPECT_EQ(Byteswap::byteswap(s32(1)), s32(0x01000000));

    const f32 value = 1.0f; // 0x3F800000
    const f32 swapped = Byteswap::byteswap(value);
    u32 bits;
    // The swapped float is compared by its bits, as its value as a number means nothing.
    std::memcpy(&bits, &swapped, sizeof(bits));
    EXPECT_EQ(bits, 0x0000803Fu);
    const f32 back = Byteswap::byteswap(swapped);
    EXPECT_EQ(std::memcmp(&back, &value, sizeof(value)), 0);
}

TEST(EngineRandomizer, FollowsTheGeneratorFromTheInitialSeed)
{
    ASSERT_EQ(Randomizer::seed, 252645135);
    // Works out seed * 40692 mod 2147483399 without leaving 32 bits, since 2147483399 = 40692 *
    // 52774 + 3791. A negative result is brought into range by adding the modulus once.
    const s32 first = 40692 * (252645135 % 52774) - 3791 * (252645135 / 52774);
    const s32 expected = first < 0 ? first + 2147483399 : first;
    EXPECT_EQ(Randomizer::rand(), expected);

    // Every value is seed * 40692 mod 2147483399, checked in 64 bits.
    for (int i = 0; i < 1000; ++i) {
        // Must be read before the call, which overwrites the seed.
        const long long previous = Randomizer::seed;
        EXPECT_EQ(Randomizer::rand(), s32(previous * 40692 % 2147483399));
    }
}
