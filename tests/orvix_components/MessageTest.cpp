// The message component: its requests, the counts, the header lists, the
// body, and message times in local time.
#include "ComponentTest.h"

#include "Online/TavrixMessage.h"

#include <cstdlib>
#include <ctime>

namespace orvixtest {
namespace {

using Messages = orvix::TavrixMessage;

// Sets the process's time zone for a test, as a device changes zone while
// running (convertTime follows it by itself), and restores it.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone)
    {
        const char* old = std::getenv("TZ");
        // Tells a zone that was unset from one set to an empty text, which the destructor must
        // restore differently.
        m_hadZone = old != nullptr;
        // Copied before setenv, which may invalidate the pointer that getenv gave.
        m_old = old ? old : "";
        setenv("TZ", zone, 1);
    }
    ~ScopedTimeZone()
    {
        if (m_hadZone)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        // Comes after the variable is restored, since tzset reads TZ; without it the C library
        // could keep the test's zone for later code.
        tzset();
    }

private:
    bool m_hadZone;
    std::string m_old;
};

// Europe/Paris: UTC+1, UTC+2 from the last Sunday of March to the last of
// October (written as rules, so no time-zone database is needed).
constexpr char kParis[] = "CET-1CEST,M3.5.0,M10.5.0/3";

std::string Row(Messages& m, int i)
{
    // Past the list the read state is 0, as for an unread message, so that column cannot tell an
    // empty row; the id of -1 and the null texts do.
    return Joined({ std::to_string(m.getMsgID(i)), std::to_string(m.getMsgType(i)), Shown(m.getMsgTitle(i)),
                    Shown(m.getMsgSender(i)), std::to_string(m.getMsgReadState(i)), Shown(m.getMsgCreatedTime(i)) });
}

Lines Described(Messages& m)
{
    // The title decides whether a row is held, as the count is the service's and may exceed the
    // headers carried.
    return DescribedList(
        m.getMsgListCount(), [&](int i) { return m.getMsgTitle(i) != nullptr; }, [&](int i) { return Row(m, i); },
        "-1|-1|(null)|(null)|0|(null)");
}

// Fixture for the message component. Its constructor names the delete request as the one deliver()
// sends; the component handles an answer by the function number in its text, so counts and header
// lists can be fed in without their own request.
class MessageTest : public ComponentTest<Messages>
{
protected:
    MessageTest()
    {
        deliverAsAnswerTo(TAVRIX_FN_DELETE_MESSAGE, [](Messages& m) { return m.SendDeleteMessage(1); });
    }

    // Message times are given in local time. With UTC as the local zone they equal the text in the
    // answer, whatever zone the machine is set to.
    ScopedTimeZone utc{ "UTC0" };
};

TEST_F(MessageTest, EveryOperationSendsItsFieldsOrIsRefused)
{
    // The type mask is written as a list of its bits: 0x22 is 2 and 32, giving "2,32" for headers,
    // but "2" for counts and sent headers, which leave out 32. A mask of -1 drops the t field, and
    // for counts the r field as well, while a mask with no known bit sends t empty. An online
    // message is refused for type 1, a null name, title or body, a length of 0, or a '|' in the
    // body.
    expectRequests({
        { 74, [](Messages& m) { return m.SendGetMessageCount(-1, 1); }, "GET f|74|i|7|u|42|" },
        // Counts know the types 1 to 16 only.
        { 74, [](Messages& m) { return m.SendGetMessageCount(0x22, 1); }, "GET f|74|i|7|u|42|t|2|r|1|" },
        { 74, [](Messages& m) { return m.SendGetMessageCount(63, 0); }, "GET f|74|i|7|u|42|t|1,2,4,8,16|r|0|" },
        { 74, [](Messages& m) { return m.SendGetMessageCount(0x40, 0); }, "GET f|74|i|7|u|42|t||r|0|" },
        { 75, [](Messages& m) { return m.SendGetMessageHeader(0x22, 0, 0, 10); },
          "GET f|75|i|7|u|42|t|2,32|r|0|a|0|c|10|" },
        { 75, [](Messages& m) { return m.SendGetMessageHeader(63, 1, 2, 3); },
          "GET f|75|i|7|u|42|t|1,2,4,8,16,32|r|1|a|2|c|3|" },
        { 75, [](Messages& m) { return m.SendGetMessageHeader(-1, 1, 2, 3); }, "GET f|75|i|7|u|42|r|1|a|2|c|3|" },
        { 92, [](Messages& m) { return m.SendGetMySentMessageHeader(0x22, 0, 5); }, "GET f|92|i|7|u|42|t|2|a|0|c|5|" },
        { 92, [](Messages& m) { return m.SendGetMySentMessageHeader(-1, 0, 5); }, "GET f|92|i|7|u|42|a|0|c|5|" },
        { 76, [](Messages& m) { return m.SendReadMessage(9); }, "GET f|76|i|7|u|42|m|9|" },
        { 78, [](Messages& m) { return m.SendDeleteMessage(9); }, "GET f|78|i|7|u|42|m|9|" },
        { 93, [](Messages& m) { return m.SendReadMySentMessage(8); }, "GET f|93|i|7|u|42|m|8|" },
        { 94, [](Messages& m) { return m.SendDeleteMySentMessage(8); }, "GET f|94|i|7|u|42|m|8|" },
        { 77, [](Messages& m) { return m.SendOnlineMessage("ann", 2, "VGl0bGU=", "Qm9keQ==", 8); },
          "GET f|77|i|7|u|42|t|2|l|VGl0bGU=|o|Qm9keQ==|n|ann|" },
        { 77, [](Messages& m) { return m.SendOnlineMessage("ann", 1, "t", "b", 1); }, "refused" },
        { 77, [](Messages& m) { return m.SendOnlineMessage("ann", 2, "t", nullptr, 1); }, "refused" },
        { 77, [](Messages& m) { return m.SendOnlineMessage("ann", 2, "t", "b", 0); }, "refused" },
        { 77, [](Messages& m) { return m.SendOnlineMessage(nullptr, 2, "t", "b", 1); }, "refused" },
        { 77, [](Messages& m) { return m.SendOnlineMessage("ann", 2, nullptr, "b", 1); }, "refused" },
        { 77, [](Messages& m) { return m.SendOnlineMessage("ann", 2, "t", "b|c", 3); }, "refused" },
    });
}

TEST_F(MessageTest, CountsFillOneRowPerTypeBit)
{
    struct Case
    {
        const char* answer;
        std::vector<int> counts; // rows 1 to 32, three boxes each
    };
    // A row is placed by its position, not by its first number, which is skipped: six rows that
    // all begin with 1 still fill all six types. In "0^1^2^3|0^4|x" the first row gives 1, 2, 3,
    // the second 4, 0, 0, and the rest are 0.
    const Case cases[] = {
        { "f|74|r|s|1^3^2^0|1^3^2^0|1^3^2^0|1^3^2^0|1^3^2^0|1^3^2^0",
          { 3, 2, 0, 3, 2, 0, 3, 2, 0, 3, 2, 0, 3, 2, 0, 3, 2, 0 } },
        { "f|91|r|s|0^1^2^3|0^4|x", { 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "f|74|r|s|", std::vector<int>(18, 0) },
    };
    for (const Case& c : cases) {
        renew();
        // Fills every box with 9 first, so a box that the next answer does not mention must have
        // been reset to 0.
        deliver("f|74|r|s|9^9^9^9|9^9^9^9|9^9^9^9|9^9^9^9|9^9^9^9|9^9^9^9");
        deliver(c.answer);
        std::vector<int> counts;
        // Types are single bits, 1, 2, 4, 8, 16 and 32; with three boxes each they give the 18
        // numbers of a case.
        for (int type = 1; type <= 32; type <<= 1) {
            for (int box = 0; box < 3; ++box)
                counts.push_back(component->getMsgCount(type, box));
        }
        EXPECT_EQ(counts, c.counts) << c.answer;
        // Neither two bits at once (3), nor a bit past the last (64), nor none (0) is a type, and
        // boxes run from 0 to 2. All of these give -1, which no empty box does.
        for (const auto& [type, box] : { std::pair{ 3, 0 }, { 64, 0 }, { 0, 0 }, { 1, 3 }, { 1, -1 } })
            EXPECT_EQ(component->getMsgCount(type, box), -1) << type << " " << box;
    }
    component->clearMsgCount();
    EXPECT_EQ(component->getMsgCount(32, 2), 0);
}

TEST_F(MessageTest, HeaderListsHoldTheHeadersTheAnswerCarriesInTheirOrder)
{
    const std::string longTitle(300, 't');
    struct Case
    {
        std::string answer;
        Lines described;
    };
    // Answer 75 carries id, type, title, sender, a text not shown here, time and read state.
    // Answer 92 has no type, hence the -1, and the name shown as sender is its fourth field. A
    // read state of 5 becomes 1. The title is cut to 255 characters in the first kind and 127 in
    // the second, and a negative count becomes 0.
    const Case cases[] = {
        { "f|75|r|s|x|2|y|5^2^Hi^ann^second^2010-01-31 23:30:00^5|6^1^Yo^bob^s^2010-07-01 10:00:00^0",
          { "count 2", "5|2|Hi|ann|1|2010-01-31 23:30:00", "6|1|Yo|bob|0|2010-07-01 10:00:00" } },
        { "f|92|r|s|x|1|y|7^Title^second^ann^2010-01-31 23:30:00^1",
          { "count 1", "7|-1|Title|ann|1|2010-01-31 23:30:00" } },
        // Three said, one carried, with fewer fields.
        { "f|75|r|s|x|3|y|5^2^Hi", { "count 3", "5|2|Hi||0|" } },
        { "f|75|r|s|x|-2|y|5^2^Hi", { "count 0" } },
        { "f|75|r|s|x|0|y", { "count 0" } },
        { "f|75|r|s|", { "count 0" } },
        { "f|75|r|s|x|1|y|5^2^" + longTitle + "^ann^^2010-xx^0",
          { "count 1", Joined({ "5", "2", std::string(255, 't'), "ann", "0", "2010-xx" }) } },
        { "f|92|r|s|x|1|y|5^" + longTitle + "^^ann",
          { "count 1", Joined({ "5", "-1", std::string(127, 't'), "ann", "0", "" }) } },
    };
    for (const Case& c : cases) {
        renew();
        deliver(c.answer);
        EXPECT_EQ(Described(*component), c.described) << c.answer;
    }
}

TEST_F(MessageTest, ATitleMayBeRewrittenInPlaceWithin256Bytes)
{
    // A sent header's title is cut to 127 characters when read, but its buffer has the full
    // kTitleCapacity, so 255 characters and the terminator fit here too.
    deliver("f|92|r|s|x|1|y|5^Hi");
    char* title = component->getMsgTitle(0);
    ASSERT_NE(title, nullptr);
    std::snprintf(title, Messages::kTitleCapacity, "%s", std::string(300, 'd').c_str());
    EXPECT_EQ(std::string(component->getMsgTitle(0)), std::string(255, 'd'));
}

TEST_F(MessageTest, AReadKeepsTheBodyAndFindsTheMessageInTheListUntilTheListGoes)
{
    // Two rows share the id 6, to show that the search stops at the first of them: position 1, not
    // 2.
    deliver("f|75|r|s|x|3|y|5^2^A|6^2^B|6^2^C");
    EXPECT_EQ(component->getCurrentMsgPosition(), -1);
    EXPECT_EQ(component->getMsgBody(), nullptr);
    // The answer holds nothing but the body, so the position must come from the id that was asked
    // for. The body is taken whole, with its '|'.
    answered(TAVRIX_FN_READ_MESSAGE, "f|76|r|s|the|body", [](Messages& m) { return m.SendReadMessage(6); });
    EXPECT_EQ(observer.events, Events{ "success 76 the|body" });
    EXPECT_STREQ(component->getMsgBody(), "the|body");
    EXPECT_EQ(component->getCurrentMsgPosition(), 1);
    answered(TAVRIX_FN_READ_SENT_MESSAGE, "f|93|r|s|sent", [](Messages& m) { return m.SendReadMySentMessage(4); });
    EXPECT_STREQ(component->getMsgBody(), "sent");
    // No row held has the id 4, and the position goes back to -1 instead of staying at the 1 of
    // the read before.
    EXPECT_EQ(component->getCurrentMsgPosition(), -1);

    component->clearMessageList();
    EXPECT_EQ(Described(*component), Lines{ "count 0" });
    deliver("f|75|r|s|x|1|y|5^2^A");
    // An answer without a list empties the one held, as clearMessageList() does.
    deliver("f|75|r|s|");
    EXPECT_EQ(Described(*component), Lines{ "count 0" });
}

TEST(ConvertTime, ReadsUtcAndWritesLocalTime)
{
    {
        const ScopedTimeZone utc("UTC0");
        EXPECT_STREQ(orvix::convertTime("2010-01-31 23:30:00"), "2010-01-31 23:30:00");
    }
    // The zone changes while the process runs.
    const ScopedTimeZone paris(kParis);
    struct Case
    {
        const char* text;
        const char* local;
    };
    // Winter adds one hour, which may carry into the next month, and summer two. Single digits are
    // accepted and written with two; text of another form comes back unchanged. The second before
    // 1970 has the time value -1, which must not be taken for mktime's error result. A year or
    // month of -2147483648 fits an int, but not once 1900 or 1 is subtracted for struct tm, so
    // such text stays as it is.
    const Case cases[] = {
        { "2010-01-31 23:30:00", "2010-02-01 00:30:00" },
        { "2010-07-14 12:05:09", "2010-07-14 14:05:09" },
        { "2010-1-2 3:4:5", "2010-01-02 04:04:05" },
        { "2010-xx", "2010-xx" },
        { "2010-01-31", "2010-01-31" },
        { "", "" },
        { "2010 01 31 23 30 00", "2010 01 31 23 30 00" },
        { "--::", "--::" },
        { "1969-12-31 23:59:59", "1970-01-01 00:59:59" },
        // Any int is read and normalised; past an int the text is not a time.
        { "2010-01-01 00:00:2147483647", "2078-01-19 04:14:07" },
        { "2010-01-01 00:00:-2147483648", "1941-12-13 21:45:52" },
        { "99999999999-01-01 00:00:00", "99999999999-01-01 00:00:00" },
        { "-2147483648-01-01 00:00:00", "-2147483648-01-01 00:00:00" },
        { "2010--2147483648-01 00:00:00", "2010--2147483648-01 00:00:00" },
    };
    for (const Case& c : cases)
        EXPECT_STREQ(orvix::convertTime(c.text), c.local) << c.text;
    // Null comes back as null, whereas an empty text comes back as an empty text.
    EXPECT_EQ(orvix::convertTime(nullptr), nullptr);
}

} // namespace
} // namespace orvixtest
