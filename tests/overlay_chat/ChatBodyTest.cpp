// The colour prefix of room messages, read and written.
#include "NEW_STYLE_Game/OrvixState/ChatBody.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ChatBodyTest, TheColourPrefixIsReadOrTheWholeBodyIsText)
{
    // Colours run from 0 to 7. A prefix with another number, or with none, is still removed and
    // gives colour 0, whereas one that is too long or unclosed stays in the text.
    const struct
    {
        const char* body;
        const char* text;
        int color;
    } cases[] = {
        { "\\5\\hi", "hi", 5 },
        { "hi", "hi", 0 },
        { "\\8\\hi", "hi", 0 },
        { "\\9\\hi", "hi", 0 },
        { "\\-1\\hi", "hi", 0 },
        { "\\7\\", "", 7 },
        { "\\\\hi", "hi", 0 },
        { "\\0000003\\hi", "hi", 3 }, // seven characters
        { "\\00000003\\hi", "\\00000003\\hi", 0 }, // eight: not a colour
        { "\\5hi", "\\5hi", 0 }, // no closing backslash
        { "", "", 0 },
    };
    for (const auto& c : cases) {
        const orvix::ChatBody read = orvix::ReadChatBody(c.body);
        EXPECT_STREQ(read.text, c.text) << c.body;
        EXPECT_EQ(read.color, c.color) << c.body;
    }
    // A null body reads as an empty text, so the result can be used as a string without a check.
    EXPECT_STREQ(orvix::ReadChatBody(nullptr).text, "");
}

TEST(ChatBodyTest, AWrittenBodyIsCutToItsBufferAndReadsBack)
{
    char out[8];
    EXPECT_EQ(orvix::WriteChatBody(out, sizeof out, 3, "abc"), 6);
    EXPECT_STREQ(out, "\\3\\abc");
    // The prefix takes three of the eight bytes and the terminator one, leaving four for the text:
    // abcd. The return value is the length written, 7, not the length wanted, 11.
    EXPECT_EQ(orvix::WriteChatBody(out, sizeof out, 3, "abcdefgh"), 7);
    EXPECT_STREQ(out, "\\3\\abcd");
    const orvix::ChatBody read = orvix::ReadChatBody(out);
    EXPECT_EQ(read.color, 3);
    EXPECT_STREQ(read.text, "abcd");
}

} // namespace
