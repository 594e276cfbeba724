// The friends component: its requests and the friend list it reads.
#include "ComponentTest.h"

#include "Online/TavrixUserFriend.h"

namespace orvixtest {
namespace {

using Friends = orvix::TavrixUserFriend;
// Drives the friends component in both directions: operations are called and their request text is
// compared, then answers are fed in and the list is read back through the getters. The constructor
// names the count request as the one that deliver() sends for any answer. The component goes by
// the function number in the answer, so a list answer (61) may reply to a count request (73).
// Row() and Described() turn the getters into text, so a whole list is compared at once.
class FriendTest : public ComponentTest<Friends>
{
protected:
    FriendTest()
    {
        deliverAsAnswerTo(TAVRIX_FN_COUNT_FRIENDS, [](Friends& f) { return f.sendGetUserFriendsCount(); });
    }
};

std::string Row(const Friends& f, int i)
{
    // PrintToString shows the reputation in its short form, "4.5" or "0", where std::to_string
    // would add zeros to a floating-point value.
    return Joined({ Shown(f.GetName(i)), Shown(f.GetCountry(i)), testing::PrintToString(f.GetReputation(i)),
                    std::to_string(f.GetState(i)), Shown(f.GetCurrentGame(i)), Shown(f.GetCurrentLanguage(i)),
                    Shown(f.GetAvatarId(i)), std::to_string(f.GetTotalTrophyScore(i)) });
}

Lines Described(const Friends& f)
{
    // Rows are taken while a name exists, not up to the count, because the count is the service's
    // and may exceed the friends carried.
    return DescribedList(
        f.GetFriendsCount(), [&](int i) { return f.GetName(i) != nullptr; }, [&](int i) { return Row(f, i); },
        "(null)|(null)|-1|-1|(null)|(null)|(null)|-1");
}

TEST_F(FriendTest, EveryOperationSendsItsFieldsOrIsRefused)
{
    const std::string longMessage(300, 'm');
    // A null message leaves out the m field, while a null name refuses the call, as does a '|' in
    // it, which would split the field. The flag 7 goes out as 1, and a message of 300 characters
    // is cut to 252.
    expectRequests({
        { 73, [](Friends& f) { return f.sendGetUserFriendsCount(); }, "GET f|73|i|7|u|42|" },
        { 61, [](Friends& f) { return f.sendGetUserFriends(0, 20); }, "GET f|61|i|7|u|42|a|0|c|20|" },
        { 60, [](Friends& f) { return f.sendDelUserFriend("ann"); }, "GET f|60|i|7|u|42|n|ann|" },
        { 60, [](Friends& f) { return f.sendDelUserFriend(nullptr); }, "refused" },
        { 62, [](Friends& f) { return f.sendConfirmUserFriend("ann", 7); }, "GET f|62|i|7|u|42|n|ann|c|1|" },
        { 62, [](Friends& f) { return f.sendConfirmUserFriend("ann", 0); }, "GET f|62|i|7|u|42|n|ann|c|0|" },
        { 62, [](Friends& f) { return f.sendConfirmUserFriend(nullptr, 1); }, "refused" },
        { 59, [](Friends& f) { return f.sendAddUserFriend("ann", "hi"); }, "GET f|59|i|7|u|42|n|ann|m|hi|" },
        { 59, [](Friends& f) { return f.sendAddUserFriend("ann", nullptr); }, "GET f|59|i|7|u|42|n|ann|" },
        { 59, [&](Friends& f) { return f.sendAddUserFriend("ann", longMessage.c_str()); },
          "GET f|59|i|7|u|42|n|ann|m|" + std::string(252, 'm') + "|" },
        { 59, [](Friends& f) { return f.sendAddUserFriend(nullptr, "hi"); }, "refused" },
        { 59, [](Friends& f) { return f.sendAddUserFriend("a|nn", "hi"); }, "refused" },
    });
}

TEST_F(FriendTest, TheListHoldsTheFriendsTheAnswerCarriesAndKeepsTheServiceCount)
{
    // Read as name, country, reputation (the first of "4.5,2,9"), trophy score 300, state 2, game,
    // a field not shown here, language and avatar. The avatar joins the last two fields, "s7" and
    // "12:3", into "s7-12@3"; Bob's "z" is no such pair and is left off.
    const std::string ann = "1^Ann^FR^4.5,2,9^300^2^Skate^7^EN^s7^12:3";
    struct Case
    {
        std::string answer;
        Lines described;
    };
    // Negative counts become 0 and hold no rows. Overlong fields are cut: the name from 130 to 127
    // characters, the language from 10 to 9, the avatar from 71 to 63.
    const Case cases[] = {
        { "f|73|r|s|12", { "count 12" } },
        { "f|73|r|s|-4", { "count 0" } },
        { "f|61|r|s|x|0|y", { "count 0" } },
        { "f|61|r|s|", { "count 0" } },
        { "f|61|r|s|x|2|y|" + ann + "|2^Bob^DE^3^10^1^^0^DE^c4^z",
          { "count 2", "Ann|FR|4.5|2|Skate|EN|s7-12@3|300", "Bob|DE|3|1||DE|c4|10" } },
        // Five said, two carried; the second has fewer fields.
        { "f|61|r|s|x|5|y|" + ann + "|2^Bob", { "count 5", "Ann|FR|4.5|2|Skate|EN|s7-12@3|300", "Bob||0|0||||0" } },
        { "f|61|r|s|x|-1|y|" + ann, { "count 0" } },
        { "f|61|r|s|x|1|y|1^" + std::string(130, 'n') + "^^^^^^^ENGLISHISH^s" + std::string(70, 'a'),
          { "count 1",
            Joined({ std::string(127, 'n'), "", "0", "0", "", "ENGLISHIS", "s" + std::string(62, 'a'), "0" }) } },
    };
    for (const Case& c : cases) {
        renew();
        deliver(c.answer);
        EXPECT_EQ(Described(*component), c.described) << c.answer;
    }
}

TEST_F(FriendTest, ACountAnswerAnEmptyListAndAClearForgetTheList)
{
    const auto list = [](Friends& f) { return f.sendGetUserFriends(0, 0); };
    answered(TAVRIX_FN_LIST_FRIENDS, "f|61|r|s|x|1|y|1^Ann", list);
    ASSERT_EQ(Described(*component), (Lines{ "count 1", "Ann||0|0||||0" }));
    answered(TAVRIX_FN_COUNT_FRIENDS, "f|73|r|s|3", [](Friends& f) { return f.sendGetUserFriendsCount(); });
    // The count is 3 but no row follows: a count answer drops the friends held before.
    EXPECT_EQ(Described(*component), Lines{ "count 3" });

    answered(TAVRIX_FN_LIST_FRIENDS, "f|61|r|s|x|1|y|1^Ann", list);
    answered(TAVRIX_FN_LIST_FRIENDS, "f|61|r|s|", list);
    EXPECT_EQ(Described(*component), Lines{ "count 0" });

    answered(TAVRIX_FN_LIST_FRIENDS, "f|61|r|s|x|1|y|1^Ann", list);
    component->clearFriendsList();
    EXPECT_EQ(Described(*component), Lines{ "count 0" });
}

} // namespace
} // namespace orvixtest
