/*
 * Checks that 64 flags are written as 8 bytes and read back the same, and that entries out of
 * range leave no trace.
 */
#include "Game/World/CollectableMask.h"
#include "IO/DataStream/BufferStream.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CollectableMaskTest, EntryIIsBitIModEightOfByteIDivEightLeastSignificantFirst)
{
    CollectableMask mask;
    // Entry 9 is bit 1 (9 % 8) of byte 1 (9 / 8), so 0x02; entry 63 is bit 7 of byte 7, so 0x80.
    // Entries 64 and -1 must change nothing.
    for (int entry : { 0, 9, 63, 64, -1 })
        mask.Set(entry, true);
    BufferStream out;
    out.Open(Stream::MODE_WRITE, 0, nullptr);
    mask.Write(out);
    ASSERT_EQ(out.Length(), 8);
    out.Seek(0, Stream::SEEK_FROM_START);
    const uint8_t* bytes = out.GetBytes(8);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8), (std::vector<uint8_t>{ 0x01, 0x02, 0, 0, 0, 0, 0, 0x80 }));

    out.Seek(0, Stream::SEEK_FROM_START);
    CollectableMask read;
    ASSERT_TRUE(read.Read(out));
    for (int entry = -1; entry <= 64; ++entry)
        EXPECT_EQ(read.IsSet(entry), entry == 0 || entry == 9 || entry == 63) << entry;
    read.Set(9, false);
    EXPECT_FALSE(read.IsSet(9));
    EXPECT_TRUE(read.IsSet(63));

    // Fewer than 8 bytes left: nothing read, the mask cleared.
    EXPECT_FALSE(read.Read(out));
    EXPECT_FALSE(read.IsSet(63));
}

} // namespace
