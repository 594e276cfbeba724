/*
 * Checks how request fields become the text sent to the service. TavrixRequestText joins fields
 * with bars and turns invalid when one cannot be carried; SSEncDec then packs bytes into six-bit
 * groups, each written as one character of a 64-character alphabet. The encoder has two forms, one
 * per copy of the client, which differ in a trailing character, and the test service's decoder
 * must read both.
 */
#include "online/PN_API.h"
#include "online/SSEncDec.h"
#include "online/TavrixProtocol.h"
#include "online/TavrixRequestText.h"
#include "support/TavrixRequestDecoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <random>
#include <set>
#include <string>

namespace {

// Passes the size along so zero bytes survive, and frees the encoder's buffer after copying it.
std::string encode(const std::string& bytes, bool trailing)
{
    char* encoded =
        SSEncDec_Encode(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), trailing);
    std::string text = encoded;
    PN_API_FREE(encoded);
    return text;
}

TEST(RequestEncoding, AlphabetHas64DistinctCharactersSafeInAQuery)
{
    std::set<char> seen;
    for (int i = 0; i < 64; ++i) {
        const char c = SSEncDec_GetCharFromKeyByIndex(i);
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == '~') << c;
        seen.insert(c);
    }
    EXPECT_EQ(seen.size(), 64u);
}

// With the trailing form the length is bytes * 8 / 6 rounded down plus 1, without it the division
// is rounded up. They differ only when the bytes fill whole groups: "abc" is 24 bits, giving 5
// against 4. Empty input gives 0 in both.
TEST(RequestEncoding, LengthsOfBothCopies)
{
    struct Case
    {
        std::string bytes;
        size_t game;
        size_t overlay;
    };
    const Case cases[] = {
        { "", 0, 0 }, { "a", 2, 2 }, { "ab", 3, 3 }, { "abc", 5, 4 }, { "abcd", 6, 6 }, { "abcdef", 9, 8 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encode(c.bytes, true).size(), c.game) << c.bytes;
        EXPECT_EQ(encode(c.bytes, false).size(), c.overlay) << c.bytes;
        EXPECT_EQ(SSEncDec_EncodedLength(static_cast<int>(c.bytes.size()), true), static_cast<int>(c.game));
    }
    char* game = SSEncDec_String2Blob("abc");
    EXPECT_STREQ(game, encode("abc", true).c_str());
    // The 24 bits fill characters 0 to 3, so the fifth is the extra one, the alphabet's first
    // character.
    EXPECT_EQ(game[4], SSEncDec_GetCharFromKeyByIndex(0));
    PN_API_FREE(game);
}

TEST(RequestEncoding, BitsRunLowestFirstAcrossBytes)
{
    // 0xFF 0x00: groups 63, 3 (two high bits of byte 0), 0.
    const std::string text = encode(std::string("\xff\x00", 2), true);
    ASSERT_EQ(text.size(), 3u);
    EXPECT_EQ(text[0], SSEncDec_GetCharFromKeyByIndex(63));
    EXPECT_EQ(text[1], SSEncDec_GetCharFromKeyByIndex(3));
    EXPECT_EQ(text[2], SSEncDec_GetCharFromKeyByIndex(0));
}

TEST(RequestEncoding, RandomBytesComeBackThroughTheServiceDecoder)
{
    // The fixed seed repeats the same inputs in each run; lengths range from 0 to 299 and the
    // rounds alternate between the two forms.
    std::mt19937 random(25);
    for (int round = 0; round < 200; ++round) {
        std::string bytes(random() % 300, '\0');
        for (char& b : bytes)
            b = static_cast<char>(random());
        EXPECT_EQ(testsupport::decodeTavrixBlob(encode(bytes, round % 2 == 0)), bytes);
    }
    EXPECT_EQ(SSEncDec_Encode(nullptr, 3, true), nullptr);
    EXPECT_EQ(SSEncDec_String2Blob(nullptr), nullptr);
}

// Each field is followed by a bar, so an empty value stays visible as "||". A null value or one
// containing a bar would shift the fields after it, so either spoils the whole text.
TEST(RequestText, RefusesSeparatorsMissingValuesAndOverflow)
{
    TavrixRequestText good(64);
    good.Field("f").Field(104).Field("u").Field("");
    EXPECT_TRUE(good.IsValid());
    EXPECT_STREQ(good.Text(), "f|104|u||");

    TavrixRequestText bar(64);
    bar.Field("f").Field("a|b");
    EXPECT_FALSE(bar.IsValid());
    TavrixRequestText missing(64);
    missing.Field(static_cast<const char*>(nullptr));
    EXPECT_FALSE(missing.IsValid());
    // Seven characters and a terminator fill 8 bytes; eight do not fit.
    TavrixRequestText fits(8);
    fits.Field("abcdef");
    EXPECT_TRUE(fits.IsValid());
    TavrixRequestText over(8);
    over.Field("abcdefg");
    EXPECT_FALSE(over.IsValid());
}

} // namespace
