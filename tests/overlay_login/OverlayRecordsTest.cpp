// The overlay's records and text helpers: trophy lists as the service sends
// them, and Base64 both ways.
#include "NEW_STYLE_Game/OrvixBase64.h"
#include "NEW_STYLE_Game/OrvixState/OrvixGameInfo.h"
#include "NEW_STYLE_Game/OrvixState/TrophyInfo.h"
#include "support/StreamCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace orvix;

namespace {

// Turns what the overlay's parsers return into plain strings, so that a whole trophy list or
// decoded text is compared in one expectation. Read calls processTrophyList and puts every record
// through Describe, while Encode and Decode wrap the two Base64 calls and free the arrays they
// hand back. The table-driven tests go through these helpers. The tests of null input, short
// lengths and ownership call the functions directly, because there the raw pointer and count are
// what matters.
std::string Describe(const TrophyInfo& t)
{
    return std::to_string(t.id) + "|" + t.name + "|" + t.description + "|" + std::to_string(t.points) + "|" + t.extra;
}

std::vector<std::string> Read(const std::string& text)
{
    // Starts at a value the parser has to overwrite: a null list with the count still at -1 fails
    // the check below.
    int count = -1;
    std::unique_ptr<TrophyInfo[]> list(processTrophyList(text.c_str(), int(text.size()), count));
    std::vector<std::string> described;
    for (int i = 0; i < count; ++i)
        described.push_back(Describe(list[i]));
    EXPECT_EQ(list == nullptr, count == 0) << text;
    return described;
}

std::string Encode(const std::string& bytes)
{
    char* out = nullptr;
    int length = -2;
    base64_encode(bytes.data(), int(bytes.size()), out, length);
    std::string text(out, size_t(length));
    // The terminator lies just past the counted length, so the array holds at least length + 1
    // characters.
    EXPECT_EQ(out[length], '\0');
    delete[] out;
    return text;
}

std::string Decode(const std::string& text)
{
    char* out = nullptr;
    int length = -2;
    base64_decode(text.data(), int(text.size()), out, length);
    // Built from the length rather than from a terminator, because decoded bytes may include
    // zeros.
    std::string bytes(out, size_t(length));
    delete[] out;
    return bytes;
}

} // namespace

TEST(TrophyList, RecordsAsTheServiceSendsThem)
{
    const std::string big(1000, 'n');
    // A '|' separates records and does not end them, so "||" is three empty records. Fields past
    // the fifth are dropped, and a number that does not parse reads as 0: "x^^^y" has x as id and
    // y as points, giving "0|||0|".
    const struct
    {
        std::string answer;
        std::vector<std::string> records;
    } cases[] = {
        { "5^A^B^10^x|6^C^D^20^y", { "5|A|B|10|x", "6|C|D|20|y" } },
        { "5^A^B^10^x|", { "5|A|B|10|x", "0|||0|" } },
        { "7", { "7|||0|" } },
        { "||", { "0|||0|", "0|||0|", "0|||0|" } },
        { "9^" + big + "^" + big + "^3^" + big, { "9|" + big + "|" + big + "|3|" + big } },
        { "1^a^b^2^c^extra^more|x^^^y", { "1|a|b|2|c", "0|||0|" } },
        { "", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.answer), c.records) << c.answer;
}

TEST(TrophyList, ReadsOnlyTheGivenLengthAndNull)
{
    int count = -1;
    EXPECT_EQ(processTrophyList(nullptr, 10, count), nullptr);
    EXPECT_EQ(count, 0);
    const char text[] = "5^A^B^10^x|6^C^D^20^y";
    // Eleven characters end right after the first '|', so the second record is empty and has id 0.
    // That is why id 0 is found among two records but not when the search is told there is one.
    std::unique_ptr<TrophyInfo[]> list(processTrophyList(text, 11, count));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(Describe(list[1]), "0|||0|");
    EXPECT_TRUE(HasTheTrophy(list.get(), 2, 5));
    EXPECT_TRUE(HasTheTrophy(list.get(), 2, 0));
    EXPECT_FALSE(HasTheTrophy(list.get(), 1, 0));
    EXPECT_FALSE(HasTheTrophy(nullptr, 3, 5));
    EXPECT_EQ(processTrophyList(text, 0, count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST(GameInfo, OwnsItsTrophies)
{
    auto game = std::make_unique<OrvixGameInfo>();
    int count = 0;
    game->trophies = processTrophyList("1^a^b^2^c|2^d^e^3^f", 19, count);
    game->trophyCount = count;
    EXPECT_EQ(game->trophyCount, 2);
    game.reset(); // the sanitizer reports a leak or a double free
}

TEST(Base64, RoundTripsOfZeroToFiveBytes)
{
    // Lengths 0 to 5 meet each remainder by three twice: 1 and 4 bytes end in "==", 2 and 5 in
    // "=", 0 and 3 in no padding.
    const struct
    {
        std::string bytes;
        std::string text;
    } cases[] = {
        { "", "" },        { "f", "Zg==" },        { "fo", "Zm8=" },
        { "foo", "Zm9v" }, { "foob", "Zm9vYg==" }, { std::string("\xff\x00\xfe\x80\x01", 5), "/wD+gAE=" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Encode(c.bytes), c.text);
        EXPECT_EQ(Decode(c.text), c.bytes) << c.text;
    }
}

TEST(Base64, HostileTextsStayInsideTheOutput)
{
    // "Z!9v" traced: the values 25, 0, 61, 47 join to the bytes 100, 15, 111, which are 'd', 0x0f,
    // 'o'.
    const struct
    {
        std::string text;
        std::string bytes;
        int dropped; // characters of a tail under four, named as dropped
    } cases[] = {
        { "Zm9vY", "foo", 1 },
        { "Zm9", "", 3 },
        { "====", std::string(1, '\0'), 0 }, // two '=' at most count as padding
        { "Z!9v", std::string("d\x0fo", 3), 0 }, // "!" counts as 0
        { "Zm9v\n", "foo", 1 },
    };
    for (const auto& c : cases) {
        std::string decoded;
        const std::string logged = testsupport::PrintedBy([&] { decoded = Decode(c.text); }).err;
        EXPECT_EQ(decoded, c.bytes) << c.text;
        const std::string dropped = "ERROR: overlay: a Base64 text of " + std::to_string(c.text.size()) +
            " characters, its last " + std::to_string(c.dropped) + " dropped\n";
        EXPECT_EQ(logged, c.dropped ? dropped : "") << c.text;
    }
}

TEST(Base64, NullInputAndTheCallersOldArray)
{
    // The test does not delete this array itself: the decode call sets out to null, and the delete
    // at the end frees what the encode call allocated.
    char* out = new char[8];
    int length = 5;
    base64_decode(nullptr, 4, out, length);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(length, -1);
    base64_encode("", 0, out, length);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(out[0], '\0');
    delete[] out;
}
