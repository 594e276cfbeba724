/*
 * Fixes the storage rules of the engine string along with its text operations. Short text lives
 * inside the object and longer text in a heap block, and capacity counts the terminator. The tests
 * watch capacity, isInline and the character pointer to see when storage is kept, replaced or
 * handed over, and they feed strings their own characters to check that the source is read before
 * its block is freed.
 */
#include "core/string.h"

#include <gtest/gtest.h>

#include <string>

using engine::u32;
using engine::core::stringc;
using engine::core::stringw;

namespace {

// True while the characters live in the string object's own inline buffer.
template <class S>
bool isInline(const S& s)
{
    // Both addresses are compared as bytes, so the test also holds for wide strings, whose
    // characters are larger than one byte.
    const char* chars = reinterpret_cast<const char*>(s.c_str());
    const char* object = reinterpret_cast<const char*>(&s);
    return chars >= object && chars < object + sizeof(S);
}

const char* const kTwenty = "0123456789abcdefghij";

} // namespace

TEST(EngineString, EmptyStringIsInlineWithCapacityOne)
{
    stringc s;
    EXPECT_TRUE(isInline(s));
    EXPECT_EQ(s.capacity(), 1u);
    EXPECT_EQ(s.size(), 0u);
    EXPECT_STREQ(s.c_str(), "");
}

TEST(EngineString, AssignmentTakesExactCapacityInlineUpToFifteen)
{
    struct Case
    {
        u32 length;
        bool inlineStorage;
    };
    // The boundary is a capacity of 15: 14 characters and the terminator still fit inline, while
    // 15 characters need 16 and go to the heap.
    for (const Case& c : { Case{ 0, true }, Case{ 1, true }, Case{ 14, true }, Case{ 15, false }, Case{ 40, false } }) {
        const std::string text(c.length, 'x');
        stringc s;
        s = text.c_str();
        EXPECT_EQ(s.size(), c.length);
        EXPECT_EQ(s.capacity(), c.length + 1);
        EXPECT_EQ(isInline(s), c.inlineStorage) << c.length;
        EXPECT_EQ(text, s.c_str());
        stringc copy(s);
        EXPECT_EQ(copy.capacity(), c.length + 1);
        EXPECT_EQ(isInline(copy), c.inlineStorage) << c.length;
    }
}

TEST(EngineString, MovesBetweenInlineAndHeapBothWays)
{
    stringc s("short");
    s = kTwenty;
    EXPECT_FALSE(isInline(s));
    // Assigning short text gives up the heap block instead of reusing it, and capacity drops to 4
    // + 1.
    s = "tiny";
    EXPECT_TRUE(isInline(s));
    EXPECT_EQ(s.capacity(), 5u);
    EXPECT_TRUE(s == "tiny");
}

TEST(EngineString, AssignmentFromItsOwnStorageReadsNoFreedMemory)
{
    stringc heap(kTwenty);
    // The source points into the block being replaced, so it must be copied before that block is
    // released. The 16 characters left need 17 places, too many for the inline buffer.
    heap = heap.c_str() + 4; // stays on the heap, new block
    EXPECT_STREQ(heap.c_str(), "456789abcdefghij");
    heap = heap.c_str() + 10; // heap to inline
    EXPECT_STREQ(heap.c_str(), "efghij");
    heap = heap.c_str() + 1; // inline onto itself
    EXPECT_STREQ(heap.c_str(), "fghij");
    heap = heap.c_str(); // its own array: nothing changes
    EXPECT_STREQ(heap.c_str(), "fghij");

    stringc self(kTwenty);
    const stringc& alias = self;
    self = alias;
    EXPECT_STREQ(self.c_str(), kTwenty);
}

TEST(EngineString, AppendingToItselfReadsNoFreedMemory)
{
    stringc s("abcdefgh");
    s += s; // inline to heap
    EXPECT_STREQ(s.c_str(), "abcdefghabcdefgh");
    s += s; // heap to a larger heap block
    EXPECT_STREQ(s.c_str(), "abcdefghabcdefghabcdefghabcdefgh");
    // Offset 28 of the 32 characters leaves the last four, "efgh".
    s += s.c_str() + 28;
    EXPECT_STREQ(s.c_str(), "abcdefghabcdefghabcdefghabcdefghefgh");
    stringc small("ab");
    // The first appended character lands on the terminator of the source, so its length must be
    // known before copying starts.
    small += small.c_str();
    EXPECT_STREQ(small.c_str(), "abab");
}

TEST(EngineString, AppendReallocatesOnlyWhenFullAndThenExactly)
{
    stringc s;
    // The 20 characters and the terminator need 21 of the 30 places, so the pointer must not move.
    s.reserve(30);
    const char* before = s.c_str();
    s += kTwenty;
    EXPECT_EQ(s.c_str(), before);
    EXPECT_EQ(s.capacity(), 30u);

    stringc full(std::string(15, 'y').c_str());
    ASSERT_EQ(full.capacity(), 16u);
    // Growth adds no spare room: 16 characters take exactly 17 places. A long run of single
    // appends therefore needs a reserve first.
    full += 'z';
    EXPECT_EQ(full.capacity(), 17u);
    ASSERT_EQ(full.size(), 16u);
    EXPECT_EQ(full[15], 'z');

    stringc grows("abc");
    // Integers are appended as decimal digits, unlike the char above: 3 + 5 + 1 characters and the
    // terminator make 10.
    grows += 12345;
    grows += 7u;
    EXPECT_STREQ(grows.c_str(), "abc123457");
    EXPECT_EQ(grows.capacity(), 10u);
}

TEST(EngineString, ReallocateTruncatesAndTerminates)
{
    stringc s(kTwenty);
    // The argument includes the terminator, so 6 keeps five characters; 0 must still leave a
    // readable empty string.
    s.reallocate(6);
    EXPECT_TRUE(isInline(s));
    EXPECT_EQ(s.capacity(), 6u);
    EXPECT_STREQ(s.c_str(), "01234");
    s.reallocate(0);
    EXPECT_STREQ(s.c_str(), "");
}

TEST(EngineString, NullAssignmentEmptiesAndKeepsStorage)
{
    stringc s(kTwenty);
    // Unlike assigning "", which goes back to inline storage with capacity 1, a null pointer
    // clears the text and keeps the block of 21.
    s = static_cast<const char*>(nullptr);
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.capacity(), 21u);
    EXPECT_FALSE(isInline(s));
}

TEST(EngineString, NumbersAndCharacterWidths)
{
    EXPECT_STREQ(stringc(0u).c_str(), "0");
    EXPECT_STREQ(stringc(4294967295u).c_str(), "4294967295");
    // The lowest s32 has no positive counterpart in 32 bits, so simply negating it before writing
    // the digits would overflow.
    EXPECT_STREQ(stringc(engine::s32(-2147483647 - 1)).c_str(), "-2147483648");
    const stringw wide("Wide text");
    EXPECT_TRUE(wide == L"Wide text");
    EXPECT_STREQ(stringc(wide).c_str(), "Wide text");
    EXPECT_STREQ(stringc(L"narrow").c_str(), "narrow");
}

TEST(EngineString, MoveStealsAHeapBlockAndCopiesInlineText)
{
    stringc heap(kTwenty);
    const char* block = heap.c_str();
    stringc moved(std::move(heap));
    // The same address proves the block changed hands without a copy; the source falls back to its
    // empty inline buffer.
    EXPECT_EQ(moved.c_str(), block);
    EXPECT_TRUE(heap.empty());
    EXPECT_TRUE(isInline(heap));

    stringc target("old");
    target = std::move(moved);
    EXPECT_STREQ(target.c_str(), kTwenty);
}

TEST(EngineString, SubStringCases)
{
    const stringc s("texture.tga");
    struct Case
    {
        engine::s32 start, length;
        const char* expected;
    };
    // A length past the end is cut, so 10 from index 8 gives the three characters left. A start of
    // -1 or at the size, or a length of 0 or less, gives an empty string.
    for (const Case& c : { Case{ 0, 7, "texture" }, Case{ 8, 10, "tga" }, Case{ 8, 0, "" }, Case{ 3, -1, "" },
                           Case{ 11, 1, "" }, Case{ -1, 3, "" }, Case{ 10, 1, "a" } })
        EXPECT_STREQ(s.subString(c.start, c.length).c_str(), c.expected) << c.start << "," << c.length;
}

TEST(EngineString, ComparisonAndSearch)
{
    EXPECT_TRUE(stringc("abc") < stringc("abd"));
    EXPECT_TRUE(stringc("ab") < stringc("abc"));
    // As a signed char 0xE9 is -23 and would sort before 'z', so the comparison must treat
    // characters as unsigned.
    EXPECT_TRUE(stringc("z") < stringc("\xe9")); // byte-wise: 0xE9 sorts after ASCII
    EXPECT_FALSE(stringc("abc") < stringc("abc"));
    EXPECT_TRUE(stringc("Scene.BDAE").equals_ignore_case(stringc("scene.bdae")));
    EXPECT_TRUE(stringc("abcdef").equalsn(stringc("abcxyz"), 3));
    // All three characters must exist in both strings; "ab" ends too early.
    EXPECT_FALSE(stringc("ab").equalsn(stringc("abc"), 3));
    EXPECT_FALSE(stringc("abc") == static_cast<const char*>(nullptr));

    stringc path("dir/sub/name.ext");
    EXPECT_EQ(path.findFirst('/'), 3);
    EXPECT_EQ(path.findLast('/'), 7);
    EXPECT_EQ(path.findNext('/', 4), 7);
    EXPECT_EQ(path.findLast('#'), -1);
    EXPECT_EQ(path.find("name"), 8);
    EXPECT_EQ(path.find("names.exts"), -1);
    // The first argument is a set of characters and the second its size; the dot at 12 lies after
    // the last slash at 7.
    EXPECT_EQ(path.findLastChar("/.", 2), 12);

    stringc mixed("  MiXeD\t\n");
    mixed.trim().make_lower();
    EXPECT_STREQ(mixed.c_str(), "mixed");
    mixed.make_upper();
    // erase takes an index and removes that one character, here the M.
    mixed.erase(0);
    EXPECT_STREQ(mixed.c_str(), "IXED");
}
