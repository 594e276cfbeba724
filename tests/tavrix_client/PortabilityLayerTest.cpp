/*
 * Pins down the small C-style helpers under the client: field parsing, number and text conversion,
 * the file handle table, the millisecond clock and the trace output. Most tests are plain calls
 * compared with exact results. The trace tests share state, since the sink is global to a copy of
 * the client, so whoever sets one must put it back. The last suite runs for both copies and uses a
 * sink that traces again while it is being called.
 */
#include "online/PN_API.h"
#include "support/ClientCopies.h"
#include "support/ScratchFolder.h"
#include "support/StreamCapture.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

namespace {

// Fields count from 0 and the result is the offset where the field starts: in "a||c" field 2 is
// "c" at offset 3. An empty field gives -1, just like one that does not exist.
TEST(PortabilityLayer, ParseDataFindsFieldsAndCutsLongOnes)
{
    struct Case
    {
        const char* text;
        int n;
        const char* field;
        int index;
    };
    const Case cases[] = {
        { "a|b|c", 1, "b", 2 }, { "a|b|c", 3, "", -1 }, { "a||c", 1, "", -1 }, { "a||c", 2, "c", 3 },
        { "a|b|c", 0, "a", 0 }, { "", 0, "", -1 },      { "a|b|", 2, "", -1 }, { "a|b", -1, "", -1 },
    };
    for (const Case& c : cases) {
        // Starts with other text to prove that a failed search empties the output too.
        char out[16] = "junk";
        EXPECT_EQ(PN_API_PARSE_DATA(c.text, out, sizeof out, c.n, '|'), c.index) << c.text << " " << c.n;
        EXPECT_STREQ(out, c.field) << c.text << " " << c.n;
    }
    // Room for three characters and the terminator, so the field is cut to "abc" while the offset
    // is still that of its start.
    char small[4];
    EXPECT_EQ(PN_API_PARSE_DATA("x|abcdefgh|y", small, sizeof small, 1, '|'), 2);
    EXPECT_STREQ(small, "abc");
    // Cuts the field the same way but reports success as 0 instead of an offset.
    EXPECT_EQ(getValue("x|abcdefgh|y", small, sizeof small, 1, '|'), 0);
    EXPECT_STREQ(small, "abc");
}

TEST(PortabilityLayer, ItoaWritesEveryRadix)
{
    // The longest result needs 34 bytes: a sign, 32 binary digits and the terminator.
    char buffer[40];
    EXPECT_STREQ(PN_API_ITOA(-255, buffer, 16), "-FF");
    EXPECT_STREQ(PN_API_ITOA(0, buffer, 10), "0");
    EXPECT_STREQ(PN_API_ITOA(35, buffer, 36), "Z");
    EXPECT_STREQ(PN_API_ITOA(5, buffer, 2), "101");
    // The smallest int has no positive counterpart in an int, so its digits cannot be had by
    // simply negating it. It is written as a subtraction because 2147483648 is no int literal.
    EXPECT_STREQ(PN_API_ITOA(-2147483647 - 1, buffer, 10), "-2147483648");
    EXPECT_STREQ(PN_API_ITOA(-2147483647 - 1, buffer, 2), "-10000000000000000000000000000000");
}

TEST(PortabilityLayer, TextHelpers)
{
    char text[] = "  a ";
    // Only leading blanks go; the trailing one stays.
    EXPECT_STREQ(PN_API_STRTRIM(text), "a ");
    char lowered[8];
    PN_API_TOLOWER("AbZ-9", lowered);
    EXPECT_STREQ(lowered, "abz-9");
    // The last argument picks the occurrence: 1 finds the first slash, 0 the last.
    EXPECT_STREQ(PN_API_STRCHR("a/b/c", '/', 1), "/b/c");
    EXPECT_STREQ(PN_API_STRCHR("a/b/c", '/', 0), "/c");
    char* copy = PN_API_STRNEW("copy");
    EXPECT_STREQ(copy, "copy");
    PN_API_FREE(copy);
}

// Handles run from 1 to 8, which leaves 0 free to mean that opening failed, whether for a full
// table or a missing file.
TEST(PortabilityLayer, FileTableHasEightSlotsAndReusesTheFirstFree)
{
    testsupport::ScratchFolder folder;
    folder.write("f", "hello");
    const std::string path = folder.file("f");
    int handles[8];
    for (int i = 0; i < 8; ++i) {
        handles[i] = PN_API_FILE_OPEN(path.c_str(), "rb");
        EXPECT_EQ(handles[i], i + 1);
    }
    EXPECT_EQ(PN_API_FILE_OPEN(path.c_str(), "rb"), 0);
    PN_API_FILE_CLOSE(3);
    EXPECT_EQ(PN_API_FILE_OPEN(path.c_str(), "rb"), 3);
    EXPECT_EQ(PN_API_FILE_GET_LENGTH(3), 5);
    char read[6] = {};
    EXPECT_EQ(PN_API_FILE_READ(read, 1, 5, 3), 5);
    EXPECT_STREQ(read, "hello");
    for (int handle : handles)
        PN_API_FILE_CLOSE(handle);
    // Closed and foreign handles are ignored.
    EXPECT_EQ(PN_API_FILE_READ(read, 1, 5, 3), 0);
    EXPECT_EQ(PN_API_FILE_GET_LENGTH(9), -1);
    PN_API_FILE_CLOSE(0);
    // Every slot is free again here, so the 0 can only come from the missing file.
    EXPECT_EQ(PN_API_FILE_OPEN(folder.file("missing").c_str(), "rb"), 0);
}

// Seconds are taken modulo 65536 before scaling, which keeps the result within an int. For the
// last case 3 * 65536 + 2 leaves 2 seconds, and 5000 microseconds add 5, giving 2005.
TEST(PortabilityLayer, MillisecondClockWrapsEvery65536Seconds)
{
    EXPECT_EQ(GetMSTimeAt(65535, 999999), 65535 * 1000 + 999);
    EXPECT_EQ(GetMSTimeAt(65536, 0), 0);
    EXPECT_EQ(GetMSTimeAt(3 * 65536 + 2, 5000), 2005);
}

std::string format(int size, const char* pattern, ...)
{
    // The filler shows up in the result if the formatter fails to end its text where it should.
    std::string out(static_cast<size_t>(size), '#');
    va_list args;
    va_start(args, pattern);
    PN_DEBUG_FORMAT(&out[0], size, pattern, args);
    va_end(args);
    return out.c_str();
}

// An unsupported "%x" loses only its percent sign and takes no argument, a null text prints as
// nothing and a lone percent at the end is dropped. With size 8, seven characters and the
// terminator remain.
TEST(PortabilityLayer, DebugFormatterExpandsOnlyNumbersAndTextsWithinItsBuffer)
{
    EXPECT_EQ(format(64, "[A] %d %s %x %%!", -12, "text"), "[A] -12 text x %!");
    EXPECT_EQ(format(64, "%s|", static_cast<const char*>(nullptr)), "|");
    EXPECT_EQ(format(64, "ends %"), "ends ");
    EXPECT_EQ(format(8, "%s", "a long text"), "a long ");
    EXPECT_EQ(format(1, "abc"), "");
}

// The client's traces print on standard output as they are formatted,
// without a line end of their own; a sink takes them instead while set.
TEST(PortabilityLayer, DebugOutputGoesToStandardOutputWithoutALineEnd)
{
    PN_DEBUG_RESTORE_SINK();
    const testsupport::Printed printed = testsupport::PrintedBy([] {
        PN_DEBUG_OUT("[TavrixSereverConfig] port %d", 80);
        PN_DEBUG_OUT(" at %s\n", "localhost");
    });
    EXPECT_EQ(printed.out, "[TavrixSereverConfig] port 80 at localhost\n");
    EXPECT_EQ(printed.err, "");
    const testsupport::Printed silent = testsupport::PrintedBy([] {
        // A null sink silences the traces; without the restore below, later tests would stay
        // silent too.
        PN_DEBUG_SET_SINK(nullptr);
        PN_DEBUG_OUT("silent");
        PN_DEBUG_RESTORE_SINK();
    });
    EXPECT_EQ(silent.out, "");
}

// The lines the sink below took.
std::vector<std::string>& SinkLines()
{
    // The sink is a plain function that receives only the line, so its record has to be static,
    // and SetUp must clear it between the typed tests.
    static std::vector<std::string> lines;
    return lines;
}

// A sink that traces again, through both copies, at each line it takes.
void TracingSink(const char* line)
{
    // Recorded before tracing again. If the inner traces were delivered they would re-enter this
    // function, and their texts would appear among the lines the test compares.
    SinkLines().push_back(line);
    orvixtest::GameCopy::Trace("inner game");
    orvixtest::OverlayCopy::Trace("inner overlay");
}

// Both copies trace to the tracing sink.
template <class Copy>
class TracingSinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SinkLines().clear();
        orvixtest::GameCopy::TraceTo(TracingSink);
        orvixtest::OverlayCopy::TraceTo(TracingSink);
    }
    void TearDown() override
    {
        orvixtest::GameCopy::TraceTo(nullptr);
        orvixtest::OverlayCopy::TraceTo(nullptr);
    }
};
TYPED_TEST_SUITE(TracingSinkTest, orvixtest::BothCopies, orvixtest::CopyNames);

// A trace made inside the sink, on its thread, is dropped instead of waiting
// for the line the sink is taking; the next line reaches the sink again.
TYPED_TEST(TracingSinkTest, ATraceFromInsideTheSinkIsDropped)
{
    TypeParam::Trace("first");
    TypeParam::Trace("second");
    EXPECT_EQ(SinkLines(), (std::vector<std::string>{ "first", "second" }));
}

} // namespace
