// The resource block: relocation in place and streamed, and the blocks it
// refuses.

#include "res/File.h"
#include "res/FileReader.h"
#include "res/Ptr.h"
#include "packkit/BdaeWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace engine;
using packkit::BdaeWriter;

// The bytes of a block in 4-byte aligned memory, as engine files hold them.
struct AlignedBlock
{
    explicit AlignedBlock(const std::vector<uint8_t>& bytes) : words((bytes.size() + 3) / 4), size(bytes.size())
    {
        if (!bytes.empty())
            std::memcpy(words.data(), bytes.data(), bytes.size());
    }
    uint8_t* data() { return reinterpret_cast<uint8_t*>(words.data()); }
    std::vector<uint8_t> bytes() const
    {
        const uint8_t* first = reinterpret_cast<const uint8_t*>(words.data());
        return std::vector<uint8_t>(first, first + size);
    }
    std::vector<uint32_t> words;
    size_t size;
};

class BytesReader : public res::FileReader
{
public:
    explicit BytesReader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) { }
    s32 read(void* buffer, u32 size) override
    {
        const size_t count = std::min<size_t>(size, m_bytes.size() - m_position);
        std::memcpy(buffer, m_bytes.data() + m_position, count);
        m_position += count;
        return s32(count);
    }
    bool seek(long position, bool relative) override
    {
        m_position = size_t(relative ? long(m_position) + position : position);
        return true;
    }
    s32 getSize() override { return s32(m_bytes.size()); }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_position = 0;
};

// A root record of two pointer fields and a zero field left out of the
// table: {text "hello", pointer to a word 77, 0}.
std::vector<uint8_t> smallFile()
{
    BdaeWriter writer;
    const BdaeWriter::Offset root = writer.reserve(12);
    writer.string(root, "hello");
    const BdaeWriter::Offset word = writer.reserve(4);
    writer.int32(word, 77);
    writer.ptr(root + 4, word);
    return writer.file(root);
}

struct SmallRoot
{
    res::String text;
    res::Ptr<s32> word;
    res::Ptr<s32> unlisted;
};

void expectSmallRoot(const res::File& file)
{
    ASSERT_TRUE(file.isValid());
    const SmallRoot* root = static_cast<const SmallRoot*>(file.getRoot());
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->text.c_str(), "hello");
    ASSERT_TRUE(root->word);
    EXPECT_EQ(*root->word, 77);
    EXPECT_EQ(root->unlisted.get(), nullptr);
}

TEST(Relocation, WriterLaysOutHeaderTableAndRecordsAsPinned)
{
    BdaeWriter writer;
    const BdaeWriter::Offset root = writer.reserve(4);
    writer.string(root, "A");
    const std::vector<uint8_t> expected = {
        'B', 'R', 'E', 'S', 0,   0, 0, 0, 32, 0, 0, 0, 0,  0, 0, 0, // magic, flags, streamed table
        3,   0,   0,   0,   32,  0, 0, 0, 0,  0, 0, 0, 44, 0, 0, 0, // entries, in-place table, root
        0,   0,   0,   0,   28,  0, 0, 0, 44, 0, 0, 0, // dummy, root field, text field
        48,  0,   0,   0,   'A', 0, 0, 0
    }; // root record, its text
    EXPECT_EQ(writer.file(root), expected);
}

TEST(Relocation, InPlaceAndStreamedFormsResolveAlike)
{
    const std::vector<uint8_t> bytes = smallFile();
    AlignedBlock memory(bytes);
    res::File inPlace;
    ASSERT_EQ(inPlace.Init(memory.data(), u32(bytes.size())), 0);
    expectSmallRoot(inPlace);

    res::File streamed;
    BytesReader reader(bytes);
    ASSERT_FALSE(streamed.Init(&reader));
    expectSmallRoot(streamed);

    // Everything after the table is the same self-relative image in both.
    const u32 table = 4 * 4;
    EXPECT_EQ(streamed.getSize() + table, inPlace.getSize());
    EXPECT_EQ(0, std::memcmp(streamed.getBlock() + 32, inPlace.getBlock() + 32 + table, streamed.getSize() - 32));
    EXPECT_TRUE(streamed.getBlock()[7] & 0x80);
}

TEST(Relocation, SecondInitChangesNothingAndEntryZeroIsNeverRewritten)
{
    std::vector<uint8_t> bytes = smallFile();
    // Entry 0 names the root's text field; as the dummy it must be ignored.
    const std::vector<uint8_t> original = bytes;
    std::memcpy(&bytes[32], &bytes[40], 4);
    AlignedBlock memory(bytes);
    res::File file;
    ASSERT_EQ(file.Init(memory.data(), u32(bytes.size())), 0);
    const std::vector<uint8_t> once = memory.bytes();
    ASSERT_EQ(file.Init(memory.data(), u32(bytes.size())), 0);
    EXPECT_EQ(memory.bytes(), once);
    expectSmallRoot(file);
}

TEST(Relocation, NoEntriesRelocatesNothingAndHasNoRoot)
{
    BdaeWriter writer;
    std::vector<uint8_t> bytes = writer.file(writer.reserve(4));
    const int32_t zero = 0;
    std::memcpy(&bytes[16], &zero, 4);
    std::memcpy(&bytes[28], &zero, 4);
    AlignedBlock memory(bytes);
    res::File file;
    EXPECT_EQ(file.Init(memory.data(), u32(bytes.size())), 0);
    EXPECT_EQ(file.getRoot(), nullptr);
}

// A stored offset below the end of the table stays where it is in the
// streamed block; from the end of the table on it moves down by the table.
TEST(Relocation, StreamedOffsetsAroundTheEndOfTheTable)
{
    struct Case
    {
        int32_t bodyTarget; // relative to the first body byte
        int32_t inPlace; // block offset of the target in place
        int32_t streamed; // and streamed
    };
    for (const Case& c : { Case{ -1, 43, 43 }, Case{ 0, 44, 32 }, Case{ 4, 48, 36 }, Case{ -16, 28, 28 } }) {
        BdaeWriter writer;
        const BdaeWriter::Offset root = writer.reserve(32);
        writer.ptr(root + 8, BdaeWriter::Offset(c.bodyTarget));
        const std::vector<uint8_t> bytes = writer.file(root);
        ASSERT_EQ(writer.fixupCount(), 3u);
        AlignedBlock memory(bytes);
        res::File inPlace;
        ASSERT_EQ(inPlace.Init(memory.data(), u32(bytes.size())), 0) << c.bodyTarget;
        const auto* field = static_cast<const res::Ptr<u8>*>(inPlace.getRoot()) + 2;
        EXPECT_EQ(field->get() - inPlace.getBlock(), c.inPlace);
        res::File streamed;
        BytesReader reader(bytes);
        ASSERT_FALSE(streamed.Init(&reader));
        field = static_cast<const res::Ptr<u8>*>(streamed.getRoot()) + 2;
        EXPECT_EQ(field->get() - streamed.getBlock(), c.streamed);
    }
}

// Each case breaks one rule; in place the refused memory stays unchanged.
TEST(Relocation, HostileBlocksAreRefusedInBothForms)
{
    struct Case
    {
        const char* what;
        size_t at;
        int32_t value;
        bool streamedToo = true;
    };
    const std::vector<uint8_t> good = smallFile();
    const int32_t size = int32_t(good.size());
    const Case cases[] = {
        { "wrong magic", 0, 0x53455243 },
        { "negative entry count", 16, -1 },
        { "table past the end", 16, size },
        { "in-place table outside", 20, size, false },
        { "fix-up entry outside", 40, size },
        { "fix-up entry unaligned", 40, 30 },
        // Streamed, the table is not in the block: that offset is a body field.
        { "fix-up entry inside the table", 40, 36, false },
        { "root target outside", 28, size + 4 },
        { "negative root target", 28, -8 },
        { "field target outside", 48, 0x7ffffff0 },
        { "field target at the end", 48, size },
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(&bytes[c.at], &c.value, 4);
        AlignedBlock memory(bytes);
        res::File inPlace;
        EXPECT_EQ(inPlace.Init(memory.data(), u32(bytes.size())), -1) << c.what;
        EXPECT_EQ(memory.bytes(), bytes) << c.what;
        EXPECT_FALSE(inPlace.isValid());
        res::File streamed;
        BytesReader reader(bytes);
        if (c.streamedToo) {
            EXPECT_TRUE(streamed.Init(&reader)) << c.what;
        }
    }
    for (size_t cut : { size_t(0), size_t(31), size_t(40) }) {
        const std::vector<uint8_t> truncated(good.begin(), good.begin() + long(cut));
        BytesReader reader(truncated);
        res::File streamed;
        EXPECT_TRUE(streamed.Init(&reader)) << cut;
        AlignedBlock memory(truncated);
        res::File inPlace;
        if (cut < 32) {
            EXPECT_EQ(inPlace.Init(memory.data(), u32(cut)), -1) << cut;
        }
    }
}

TEST(Relocation, InPlaceBlocksMustBeWordAligned)
{
    const std::vector<uint8_t> bytes = smallFile();
    std::vector<uint32_t> words(bytes.size() / 4 + 2);
    uint8_t* shifted = reinterpret_cast<uint8_t*>(words.data()) + 2;
    std::memcpy(shifted, bytes.data(), bytes.size());
    res::File file;
    EXPECT_EQ(file.Init(shifted, u32(bytes.size())), -1);
    EXPECT_EQ(file.Init(nullptr, 64), -1);
}

// A block marked relocated is taken as it is, in either form.
TEST(Relocation, BlockMarkedRelocatedIsNotRelocatedAgain)
{
    std::vector<uint8_t> bytes = smallFile();
    bytes[7] |= 0x80;
    AlignedBlock memory(bytes);
    res::File inPlace;
    ASSERT_EQ(inPlace.Init(memory.data(), u32(bytes.size())), 0);
    EXPECT_EQ(memory.bytes(), bytes);
    res::File streamed;
    BytesReader reader(bytes);
    ASSERT_FALSE(streamed.Init(&reader));
    EXPECT_EQ(0, std::memcmp(streamed.getBlock() + 32, bytes.data() + 48, streamed.getSize() - 32));
}

TEST(Relocation, RootLeadingToTheEndOfTheBlockIsNone)
{
    BdaeWriter writer;
    std::vector<uint8_t> bytes = writer.file(writer.reserve(8));
    const int32_t unlisted = 1, end = int32_t(bytes.size()) - 28;
    std::memcpy(&bytes[16], &unlisted, 4);
    std::memcpy(&bytes[28], &end, 4);
    AlignedBlock memory(bytes);
    res::File file;
    ASSERT_EQ(file.Init(memory.data(), u32(bytes.size())), 0);
    EXPECT_EQ(file.getRoot(), nullptr);
}

TEST(Relocation, StreamedTableMustFollowTheHeader)
{
    std::vector<uint8_t> bytes = smallFile();
    const int32_t elsewhere = 40;
    std::memcpy(&bytes[8], &elsewhere, 4);
    BytesReader reader(bytes);
    res::File streamed;
    EXPECT_TRUE(streamed.Init(&reader));
}

} // namespace
