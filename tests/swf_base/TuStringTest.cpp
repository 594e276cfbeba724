/*
 * Exercises a string that keeps short text inside the object and long text in a heap block shared
 * between copies until one of them changes. The checks follow three things through each operation:
 * the text, the cached hash and the block with its share count. Allocation counters tell sharing
 * from copying and expose leaks. The later tests cover comparison without case and the UTF-8
 * operations, which count in characters rather than bytes.
 */
#include "base/tu_string.h"
#include "base/tu_stringi.h"
#include "support/SwfAllocCounter.h"

#include <gtest/gtest.h>

#include <string>

using namespace swfplayer;
using testsupport::SwfAllocCounter;

TEST(TuString, MovesBetweenInlineAndHeapAtTheLimits)
{
    const long live = SwfAllocCounter::liveBlocks();
    // Capacity includes the terminator, so 14 bytes of text exactly fill the 15 inline ones.
    tu_string s("abcdefghijklmn"); // 14 bytes
    EXPECT_FALSE(s.is_heap());
    EXPECT_EQ(s.capacity(), 15);
    EXPECT_EQ(SwfAllocCounter::liveBlocks(), live);

    s += "o"; // 15 bytes
    EXPECT_TRUE(s.is_heap());
    // Heap blocks come in multiples of 16, terminator included: 15 + 1 gives 16, 16 + 1 gives 32
    // and 40 + 1 gives 48.
    EXPECT_EQ(s.capacity(), 16);
    EXPECT_STREQ(s.c_str(), "abcdefghijklmno");
    EXPECT_EQ(SwfAllocCounter::liveBlocks(), live + 1);

    s += "p"; // 16 bytes
    EXPECT_EQ(s.capacity(), 32);
    EXPECT_EQ(s.length(), 16);
    EXPECT_STREQ(s.c_str(), "abcdefghijklmnop");

    s.resize(40);
    EXPECT_EQ(s.capacity(), 48);
    // A block keeps its room while the text is at least a quarter of it, so a
    // text that shrinks and grows back in turn allocates nothing more.
    const long allocations = SwfAllocCounter::totalAllocations();
    // Sits right on the limit: a quarter of 48 is 12, so the block is kept.
    s.resize(12);
    EXPECT_TRUE(s.is_heap());
    EXPECT_EQ(s.capacity(), 48);
    EXPECT_STREQ(s.c_str(), "abcdefghijkl");
    s.resize(20);
    // Converting through c_str() stops at the first zero byte, so leftover text after the twelfth
    // letter would show up here.
    EXPECT_EQ(std::string(s.c_str()), "abcdefghijkl") << "bytes grown into are cleared";
    EXPECT_EQ(SwfAllocCounter::totalAllocations(), allocations);

    // Below a quarter the block shrinks, or gives way to the inline text.
    s.resize(200);
    EXPECT_EQ(s.capacity(), 208);
    // 20 is below a quarter of 208, which is 52, so the text moves to a block of 32. Twelve bytes
    // further down fit inline, and no block is left.
    s.resize(20);
    EXPECT_EQ(s.capacity(), 32);
    EXPECT_EQ(s.length(), 20);
    s.resize(200);
    s.resize(12);
    EXPECT_FALSE(s.is_heap());
    EXPECT_STREQ(s.c_str(), "abcdefghijkl");
    EXPECT_EQ(SwfAllocCounter::liveBlocks(), live);

    // Growing from inline clears the new bytes.
    s.resize(20);
    EXPECT_EQ(std::string(s.c_str()), "abcdefghijkl");
}

TEST(TuString, CopiesShareTheHashAndChangesResetIt)
{
    tu_string a("Hello World, long enough");
    tu_string b(a);
    EXPECT_EQ(b, a);
    EXPECT_EQ(b.get_hash(), a.get_hash());

    EXPECT_EQ(tu_string().get_hash(), 5381);
    // The hash ignores case although tu_string's own comparison does not, so equal hashes do not
    // prove equal strings.
    EXPECT_EQ(tu_string("ABC").get_hash(), tu_string("abc").get_hash());
    EXPECT_NE(tu_string("abc").get_hash(), tu_string("abd").get_hash());

    // 'a' then 'b' from the last byte: ((5381 * 33) ^ 'b') * 33 ^ 'a'.
    EXPECT_EQ(tu_string("ab").get_hash(), static_cast<int>((((5381u * 33) ^ 'b') * 33) ^ 'a'));

    // Reading the hash here makes sure a value has been computed before the append, so a stale one
    // would be noticed.
    const int before = b.get_hash();
    b += "!";
    EXPECT_NE(b.get_hash(), before);
    EXPECT_EQ(b.get_hash(), tu_string("Hello World, long enough!").get_hash());

    tu_string c;
    c = b;
    EXPECT_EQ(c, b);
    c = "x";
    EXPECT_EQ(c.get_hash(), tu_string("x").get_hash());
}

TEST(TuString, AppendsAndAssignsFromItself)
{
    const long live = SwfAllocCounter::liveBlocks();
    {
        tu_string s("0123456789");
        // Ten bytes become twenty, past the inline limit, so the source bytes must stay readable
        // until they are copied into the new block.
        s += s; // grows onto the heap while reading itself
        EXPECT_STREQ(s.c_str(), "01234567890123456789");
        // Now the source is a heap block that is itself too small: 40 + 1 bytes do not fit in 32.
        s += s;
        EXPECT_EQ(s.length(), 40);
        EXPECT_EQ(std::string(s.c_str()), "0123456789012345678901234567890123456789");
        // The source points into the string's own text, at its last ten bytes. Releasing or
        // overwriting that text before it is copied would lose them.
        s = s.c_str() + 30;
        EXPECT_STREQ(s.c_str(), "0123456789");

        tu_string moved(std::move(s));
        EXPECT_STREQ(moved.c_str(), "0123456789");
        EXPECT_TRUE(s.empty());
        tu_string long_one("a text that lives on the heap");
        moved = std::move(long_one);
        EXPECT_STREQ(moved.c_str(), "a text that lives on the heap");
    }
    EXPECT_EQ(SwfAllocCounter::liveBlocks(), live);
}

// Each change a copy can take, applied to one of two strings sharing a
// block: the other keeps its text and its block.
TEST(TuString, CopiesShareALongTextUntilOneChanges)
{
    const char* const original = "a text long enough for the heap";
    struct change_case
    {
        const char* name;
        void (*change)(tu_string*);
        const char* expected;
    };
    // The original has 31 bytes and with its terminator fills a 32-byte block exactly. The
    // same-length case would therefore fit in place, yet must not write there while others share
    // the block. Resizing to the same length also has to leave the shared block, although the text
    // stays as it was.
    const change_case cases[] = {
        { "append", [](tu_string* s) { *s += "!"; }, "a text long enough for the heap!" },
        { "append itself", [](tu_string* s) { *s += *s; },
          "a text long enough for the heapa text long enough for the heap" },
        { "same length", [](tu_string* s) { *s = "A TEXT LONG ENOUGH FOR THE HEAP"; },
          "A TEXT LONG ENOUGH FOR THE HEAP" },
        { "resize same", [](tu_string* s) { s->resize(s->length()); }, original },
        { "shorter", [](tu_string* s) { s->resize(20); }, "a text long enough f" },
        { "inline", [](tu_string* s) { s->resize(6); }, "a text" },
        { "wide",
          [](tu_string* s) {
              const unsigned short wide[] = { 'w', 0 };
              tu_string::encode_utf8_from_wchar(s, wide);
          },
          "w" },
        { "moved over", [](tu_string* s) { *s = tu_string("another text on the heap too"); },
          "another text on the heap too" },
    };
    const long live = SwfAllocCounter::liveBlocks();
    for (const change_case& c : cases) {
        const long before = SwfAllocCounter::totalAllocations();
        tu_string kept(original);
        tu_string changed(kept);
        tu_string assigned;
        assigned = kept;
        // Three strings cost one allocation: only the first copies the literal, and the others
        // take a share of its block.
        EXPECT_EQ(SwfAllocCounter::totalAllocations(), before + 1) << c.name;
        EXPECT_EQ(kept.share_count(), 3) << c.name;
        EXPECT_EQ(changed.c_str(), kept.c_str()) << c.name;

        c.change(&changed);
        EXPECT_STREQ(changed.c_str(), c.expected) << c.name;
        EXPECT_STREQ(kept.c_str(), original) << c.name;
        EXPECT_STREQ(assigned.c_str(), original) << c.name;
        // The changed string has given up its share, leaving kept and assigned.
        EXPECT_EQ(kept.share_count(), 2) << c.name;
        // The count is 1 for a heap block of its own and 0 when the result is inline.
        EXPECT_LE(changed.share_count(), 1) << c.name;
    }
    EXPECT_EQ(SwfAllocCounter::liveBlocks(), live);
}

// Assignment between every pair of layouts: the target lets go of its old
// block (and only that) and takes the source's text with its hash, not the
// one it had cached for its old text.
TEST(TuString, AssignmentBetweenLayoutsKeepsTextHashAndBlocks)
{
    const char* const short_text = "Short";
    const char* const long_text = "a text long enough for the heap";
    struct layout_case
    {
        const char* target;
        const char* source;
    };
    // In the last pair the texts are equal but each string is built from the literal separately,
    // so the assignment must still drop one block and share the other.
    const layout_case cases[] = {
        { "", short_text },
        { "tiny", short_text },
        { "tiny", long_text },
        { "another text that lives on the heap", short_text },
        { "another text that lives on the heap", long_text },
        { long_text, long_text },
    };
    const long live = SwfAllocCounter::liveBlocks();
    for (const layout_case& c : cases) {
        const std::string name = std::string(c.target) + " = " + c.source;
        {
            const tu_string source(c.source);
            const int hash = source.get_hash();
            tu_string target(c.target);
            // Called only to fill the target's cache, so that keeping the old hash after the
            // assignment would fail below.
            target.get_hash();
            target = source;
            EXPECT_STREQ(target.c_str(), c.source) << name;
            EXPECT_EQ(target.get_hash(), hash) << name;
            // A heap text is now shared by source and target, while an inline one is copied and
            // counts no shares.
            EXPECT_EQ(source.share_count(), source.is_heap() ? 2 : 0) << name;
            const tu_string& same = target;
            // Assigning a string to itself must not release the block it is about to take, nor
            // count an extra share.
            target = same;
            EXPECT_STREQ(target.c_str(), c.source) << name;
            EXPECT_EQ(target.share_count(), source.share_count()) << name;
        }
        EXPECT_EQ(SwfAllocCounter::liveBlocks(), live) << name;
    }
}

TEST(TuString, AStringOfItsOwnChangesInPlace)
{
    tu_string s("twenty bytes of text");
    const char* block = s.c_str();
    {
        // Raises the share count to 2 until the scope closes. Once it is back at 1 the string may
        // write in place again.
        tu_string copy(s);
    }
    EXPECT_EQ(s.share_count(), 1);
    // Twenty-one bytes and the terminator need 22 of the 32 in the block.
    s += "!"; // room left in the block: no move
    EXPECT_EQ(s.c_str(), block);
    EXPECT_EQ(s.share_count(), 1);
    EXPECT_EQ(tu_string("short").share_count(), 0);
}

TEST(TuString, CaseInsensitiveVariantComparesWithoutCase)
{
    EXPECT_EQ(tu_stringi("Play_Btn"), tu_stringi("play_btn"));
    EXPECT_NE(tu_string("Play_Btn"), tu_string("play_btn"));
    EXPECT_EQ(tu_stringi("Play_Btn"), "PLAY_BTN");
    // Case has to be folded before ordering: as raw bytes 'a' sorts after 'A', which would make
    // the result positive.
    EXPECT_EQ(tu_string::stricmp("abc", "ABD") < 0, true);
}

TEST(TuString, Utf8Operations)
{
    const tu_string hello("h\xC3\xA9llo"); // h, U+00E9, l, l, o
    EXPECT_EQ(hello.utf8_length(), 5);
    // The limit is in bytes: 2 covers 'h' and only the first byte of the accented letter, which
    // still counts.
    EXPECT_EQ(tu_string::utf8_char_count(hello.c_str(), 2), 2); // straddling character counts
    EXPECT_EQ(tu_string::utf8_char_count(hello.c_str(), 0), 0);
    EXPECT_EQ(hello.utf8_char_at(1), 0xE9u);
    EXPECT_EQ(hello.utf8_char_at(4), static_cast<unsigned>('o'));
    // Index 5 is one past the last character and reads as 0.
    EXPECT_EQ(hello.utf8_char_at(5), 0u);

    struct substring_case
    {
        int first, limit;
        const char* expected;
    };
    // The range takes first and leaves out limit, both counted in characters. A limit past the end
    // is cut back, so 4..9 gives "o", and a start past the end or a reversed range gives an empty
    // string.
    const substring_case cases[] = {
        { 1, 3, "\xC3\xA9l" }, { 0, 5, "h\xC3\xA9llo" }, { 2, 2, "" }, { 4, 9, "o" }, { 6, 8, "" }, { 3, 1, "" },
    };
    for (const substring_case& c : cases)
        EXPECT_STREQ(hello.utf8_substring(c.first, c.limit).c_str(), c.expected) << c.first << ".." << c.limit;

    // Only ASCII letters change case; the accented ones pass through in both directions.
    EXPECT_STREQ(tu_string("MiXeD \xC3\x89t\xC3\xA9").utf8_to_lower().c_str(), "mixed \xC3\x89t\xC3\xA9");
    EXPECT_STREQ(tu_string("MiXeD \xC3\xA9").utf8_to_upper().c_str(), "MIXED \xC3\xA9");
    // Malformed bytes come back as U+FFFD.
    EXPECT_STREQ(tu_string("a\xFF").utf8_to_upper().c_str(), "A\xEF\xBF\xBD");

    tu_string built;
    built.append_wide_char('A');
    built.append_wide_char(0x20AC);
    built.append_wide_char(0x80000000u); // no encoding: nothing appended
    EXPECT_STREQ(built.c_str(), "A\xE2\x82\xAC");

    // The zero ends the input. 0xD83D is half of a surrogate pair without its partner and is
    // encoded by itself as three bytes.
    const unsigned short wide[] = { 0x0041, 0x00E9, 0x20AC, 0xD83D, 0 };
    tu_string out("stale text that was cached");
    // Caches the hash of the old text, which the encoder must discard when it replaces the
    // string's contents.
    const int stale_hash = out.get_hash();
    tu_string::encode_utf8_from_wchar(&out, wide);
    EXPECT_STREQ(out.c_str(), "A\xC3\xA9\xE2\x82\xAC\xED\xA0\xBD"); // the lone surrogate half stays a unit
    EXPECT_NE(out.get_hash(), stale_hash);
    EXPECT_EQ(out.get_hash(), tu_string(out.c_str()).get_hash());
}
