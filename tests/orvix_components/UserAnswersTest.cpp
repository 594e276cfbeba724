// The user component's answers: what each one leaves in the component, and
// what it leaves alone.
#include "ComponentTest.h"

#include "Online/TavrixUser.h"

#include <map>

namespace orvixtest {
namespace {

using User = orvix::TavrixUser;
using State = std::map<std::string, std::string>;

// Every value the component keeps outside its two lists.
State Values(User& u)
{
    // The whole state is flattened into named strings, so one map comparison covers it and a
    // failure names the key that differs. The two list counts are in the map as well, so an answer
    // that adds entries where it should not shows up here too.
    const User::InfoExtra& extra = u.getUserInfoExtra();
    const User::UserState& state = u.getUserState();
    const User::GameIcon& icon = u.getGameIcon();
    return {
        { "number", std::to_string(u.getUserNumber()) },
        { "name", Shown(u.getUserName()) },
        { "email", Shown(u.getEmail()) },
        { "emailFlag", std::to_string(u.getEmailFlag()) },
        { "country", Shown(u.getCountry()) },
        { "avatar", Shown(u.getAvatarId()) },
        { "otherAvatar", Shown(u.getOtherUserAvatar()) },
        { "otherName", Shown(u.getOtherUserName()) },
        { "totalTrophy", std::to_string(u.getTotalTrophy()) },
        { "extra",
          Joined({ Shown(extra.first.Get()), Shown(extra.second.Get()), std::to_string(extra.flag),
                   Shown(extra.third.Get()), std::to_string(extra.number) }) },
        { "proposed", Shown(u.getProposedName()) },
        { "attention", Shown(u.getAttention()) },
        { "reputation",
          Joined({ testing::PrintToString(u.getUserReputation()), std::to_string(u.getUserBadReputationCount()),
                   std::to_string(u.getUserGoodReputationCount()) }) },
        { "state",
          Joined({ std::to_string(state.flag), Shown(state.first.Get()), Shown(state.second.Get()),
                   std::to_string(state.value) }) },
        { "data", Shown(u.getUserData()) },
        { "bestScore", std::to_string(u.getBestScore()) },
        { "trophyValue", std::to_string(u.getTrophyValue()) },
        { "icon", Joined({ Shown(icon.data.Get()), Shown(icon.value.Get()), std::to_string(icon.number) }) },
        { "games", std::to_string(u.getNumberUserGameList()) },
        { "avatars", std::to_string(u.getNumberAvatarList()) },
    };
}

// The game list, one line per entry, after checking that every getter
// answers its empty value before and past it.
Lines Games(const User& u)
{
    const int count = u.getNumberUserGameList();
    // With an empty list these are -1, 0 and 1, so the probes stay outside the list whatever its
    // size.
    for (int i : { -1, count, count + 1 }) {
        EXPECT_EQ(u.getUserGamePID(i), nullptr) << i;
        EXPECT_EQ(u.getUserGameName(i), nullptr) << i;
        // An index outside the list gives -1, while an entry that lacks a trophy number reads 0,
        // so the two can be told apart.
        EXPECT_EQ(u.getUserGameTrophy(i), -1) << i;
    }
    Lines lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(Joined(
            { Shown(u.getUserGamePID(i)), Shown(u.getUserGameName(i)), std::to_string(u.getUserGameTrophy(i)) }));
    return lines;
}

// Works as Games does: it probes the indexes around the list first, then gives one line per avatar
// with its id and state.
Lines Avatars(const User& u)
{
    const int count = u.getNumberAvatarList();
    for (int i : { -1, count, count + 1 }) {
        EXPECT_EQ(u.getUserAvatarId(i), nullptr) << i;
        EXPECT_EQ(u.getUserAvatarState(i), -1) << i;
    }
    Lines lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(Joined({ Shown(u.getUserAvatarId(i)), std::to_string(u.getUserAvatarState(i)) }));
    return lines;
}

class UserAnswersTest : public ComponentTest<User>
{
protected:
    UserAnswersTest()
    {
        // The attention answer is paired with the call that asks for it; the answers to the other
        // functions get no such pairing here.
        deliverAsAnswerTo(TAVRIX_FN_GET_ATTENTION, [](User& u) { return u.sendGetAttention(); });
    }
};

// Each case starts from a renewed component and compares the complete state, so a value that moves
// without being named in the case fails just as a wrong value does.
TEST_F(UserAnswersTest, EachAnswerSetsItsValuesAndNothingElse)
{
    const std::string longText(140, 'x');
    struct Case
    {
        std::string answer;
        // Just the keys that should differ from a fresh component; an empty map says the answer
        // must leave no trace.
        State changed;
    };
    // An avatar id starting with s takes the extra text after a dash, its colon turned into @: s7
    // and 12:3 give s7-12@3, while c9 stays c9. Names keep 15 characters, the proposed name 16 and
    // the icon's value 7. The 81 answer is read by position, since its keys are all k; an email
    // flag of 3 becomes 1, and missing trailing values become 0 or an empty text. The 99 answer is
    // kept whole, separators included. A proposed name needs function 11, error 48 and the key u
    // together.
    const Case cases[] = {
        { "f|53|r|s|c|FR", { { "country", "FR" } } },
        // Only the answers about a user take the prefix.
        { "f|53|r|s|n|FR", { { "country", "FR" } } },
        // The state's texts come only when the value is not 1.
        { "f|64|r|s|t|1|a|x^y^3", {} },
        { "f|64|r|s|t|2|a|x^y^3", { { "state", "1|x|y|3" } } },
        { "f|64|r|s|t|2", { { "state", "1|(null)|(null)|-1" } } },
        { "f|64|r|s|n|ann|t|2|a|x^y^3", { { "state", "1|x|y|3" }, { "otherName", "ann" } } },
        { "f|65|r|s|n|ann|data", { { "data", "data" }, { "otherName", "ann" } } },
        { "f|67|r|s|4.5,2,9", { { "reputation", "4.5|2|9" } } },
        { "f|67|r|s|n|ann|3.5", { { "reputation", "3.5|0|0" }, { "otherName", "ann" } } },
        { "f|69|r|s|n|ann|120", { { "bestScore", "120" }, { "otherName", "ann" } } },
        { "f|70|r|s|a|s7|e|12:3", { { "avatar", "s7-12@3" } } },
        { "f|70|r|s|a|c9|e|12:3", { { "avatar", "c9" } } },
        { "f|70|r|s|n|ann|a|s1|e|2", { { "otherAvatar", "s1-2" }, { "otherName", "ann" } } },
        { "f|70|r|s|a|" + longText, { { "avatar", std::string(63, 'x') } } },
        { "f|70|r|s|n|annannannannannann|a|c1", { { "otherAvatar", "c1" }, { "otherName", "annannannannann" } } },
        { "f|79|r|s|n|ann|5", { { "trophyValue", "5" }, { "otherName", "ann" } } },
        { "f|81|r|s|k|12|k|bobbybobbybobbyX|k|b@x|k|3|k|FR|k|s3|k|1:2|k|4|k|Bo|k|Bee|k|1|k|2000|k|6|k|25",
          { { "number", "12" },
            { "name", "bobbybobbybobby" },
            { "email", "b@x" },
            { "emailFlag", "1" },
            { "country", "FR" },
            { "avatar", "s3-1@2" },
            { "reputation", "4|0|0" },
            { "extra", "Bo|Bee|1|2000|6" },
            { "totalTrophy", "25" } } },
        { "f|81|r|s|n|bob|k|12|k|bob|k|b@x|k|0|k|FR|k|c3|k|x|k|4|k|Bo|k|Bee",
          { { "otherName", "bob" },
            { "number", "12" },
            { "name", "bob" },
            { "email", "b@x" },
            { "country", "FR" },
            { "avatar", "c3" },
            { "reputation", "4|0|0" },
            { "extra", "Bo|Bee|0||0" } } },
        { "f|90|r|s|d|QUJD|v|123456789|n|4", { { "icon", "QUJD|1234567|4" } } },
        { "f|90|r|s|n|QUJD|v|1|n|4", { { "icon", "QUJD|1|4" } } },
        { "f|99|r|s|news|more", { { "attention", "news|more" } } },
        { "f|99|r|s|n|ann", { { "attention", "n|ann" } } },
        { "f|11|r|e|48|u|bob2", { { "proposed", "bob2" } } },
        { "f|11|r|e|48|u|bobbybobbybobbybob", { { "proposed", "bobbybobbybobbyb" } } },
        { "f|11|r|e|47|u|bob2", {} },
        { "f|14|r|e|48|u|bob2", {} },
        { "f|11|r|e|48|x|bob2", {} },
    };
    // Taken before an answer arrives, so the defaults need not be written out in the cases.
    const State fresh = Values(*component);
    for (const Case& c : cases) {
        // Without this, values left by the previous case would count as unexpected changes.
        renew();
        deliver(c.answer);
        State expected = fresh;
        for (const auto& [key, value] : c.changed)
            expected[key] = value;
        EXPECT_EQ(Values(*component), expected) << c.answer;
    }
}

TEST_F(UserAnswersTest, ListAnswersCountTheirEntriesByTheirSeparators)
{
    const std::string longName(140, 'x');
    struct Case
    {
        std::string answer;
        Lines games;
        Lines avatars;
        const char* otherName;
    };
    // Two games with a closing separator make three entries, the last with empty texts and 0. A
    // name prefix adds one more blank entry, so the same two games then give four. Nothing after
    // the s field gives an empty list. Function 103 takes no name prefix: n|x is read as two
    // avatars, n and x.
    const Case cases[] = {
        { "f|63|r|s|1^Alpha^2|2^Beta^3|", { "1|Alpha|2", "2|Beta|3", "||0" }, {}, "(null)" },
        { "f|63|r|s|n|bob|1^Alpha^2|2^Beta^3|", { "1|Alpha|2", "2|Beta|3", "||0", "||0" }, {}, "bob" },
        { "f|63|r|s|7^" + longName, { "7|" + std::string(127, 'x') + "|0" }, {}, "(null)" },
        { "f|63|r|s|", {}, {}, "(null)" },
        { "f|103|r|s|s7^12:3^1|c9^x^2|", {}, { "s7-12@3|1", "c9|2", "|0" }, "(null)" },
        { "f|103|r|s|", {}, {}, "(null)" },
        { "f|103|r|s|n|x", {}, { "n|0", "x|0" }, "(null)" },
    };
    for (const Case& c : cases) {
        renew();
        deliver(c.answer);
        EXPECT_EQ(Games(*component), c.games) << c.answer;
        // Both lists are read in every case, so a games answer that touched the avatars, or the
        // reverse, would show.
        EXPECT_EQ(Avatars(*component), c.avatars) << c.answer;
        EXPECT_EQ(Shown(component->getOtherUserName()), c.otherName) << c.answer;
    }
}

TEST_F(UserAnswersTest, AnEmptyAnswerEmptiesTheGroupItReplaces)
{
    const State fresh = Values(*component);
    for (const char* answer : { "f|63|r|s|1^A^2", "f|64|r|s|t|2|a|x^y^3", "f|65|r|s|n|ann|data",
                                "f|81|r|s|k|12|k|bob|k|b@x|k|1|k|FR", "f|99|r|s|news", "f|103|r|s|s1^2^3" })
        deliver(answer);
    // Guards the last check: had the answers above set nothing, the final comparison would pass
    // without proving anything.
    ASSERT_NE(Values(*component), fresh);
    for (const char* answer : { "f|63|r|s|", "f|64|r|s|", "f|65|r|s|", "f|81|r|s|", "f|99|r|s|", "f|103|r|s|" })
        deliver(answer);
    EXPECT_EQ(Values(*component), fresh);
}

TEST_F(UserAnswersTest, SettersKeepCopiesAndTheProfileMayRewriteTheAvatarIdInPlace)
{
    std::string number = "1234";
    component->setUserNumber(number.c_str());
    component->setPassword("secret");
    // The caller's text changes after the call; the 1234 below shows that the number was taken
    // when it was set.
    number = "9";
    EXPECT_EQ(component->getUserNumber(), 1234);
    EXPECT_STREQ(component->getPassword(), "secret");
    // Null resets both: the number goes to 0 and the password to null, not to an empty text.
    component->setUserNumber(nullptr);
    component->setPassword(nullptr);
    EXPECT_EQ(component->getUserNumber(), 0);
    EXPECT_EQ(component->getPassword(), nullptr);

    deliver("f|70|r|s|a|c1");
    // 127 characters and the terminator fill the 128 bytes given to snprintf. The id's storage
    // must therefore hold more than the 63 characters a photo answer leaves in it, or the write
    // would run past its end.
    const std::string listId(127, 'y');
    std::snprintf(component->getAvatarId(), 128, "%s", listId.c_str());
    EXPECT_EQ(component->getAvatarId(), listId);
}

} // namespace
} // namespace orvixtest
