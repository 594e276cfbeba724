// The user component's requests: each operation's fields, transport and
// refusals, as the service decodes them.
#include "ComponentTest.h"

#include "Online/TavrixUser.h"

namespace orvixtest {
namespace {

using User = orvix::TavrixUser;
using UserRequestsTest = ComponentTest<User>;

// A row passes when the call yields exactly the decoded text beside it, transport first, or is
// refused. The picture upload and function 88 go by POST, the rest by GET. Functions 11, 14, 50
// and 52 put the given name in u, function 98 puts 12345 there and the others 42.
TEST_F(UserRequestsTest, EveryOperationSendsItsFieldsOrIsRefused)
{
    // Some calls below take this array by reference; it outlives expectRequests, so they may run
    // at any point inside it.
    const int trophies[] = { 3, 17, 25 };
    // Null texts and -1 numbers mean not given: an optional one drops its field, as d in the
    // registration or p in the trophy lists, while a required one refuses the call. Zero counts as
    // given, so sex 0 is sent. An update with nothing given is refused. An avatar id starting with
    // s loses its part from the dash on upload and download, s7-12@3 becoming s7, but deletion
    // sends s7-1 whole, and c7-1 is uploaded whole. The two new passwords must match, and a
    // reputation of 2 is refused where 5 is sent.
    expectRequests({
        { 11, [](User& u) { return u.sendRegister("bob", "pw", "b@x", "FR", true, nullptr, "EN"); },
          "GET f|11|i|7|u|bob|p|pw|e|b@x|c|FR|ef|1|o|1|l|EN|" },
        { 11, [](User& u) { return u.sendRegister("bob", "pw", "b@x", "FR", false, "dev", "EN"); },
          "GET f|11|i|7|u|bob|p|pw|e|b@x|c|FR|ef|0|o|1|l|EN|d|dev|" },
        { 11, [](User& u) { return u.sendRegister("bob", "pw", "b@x", nullptr, false, nullptr, "EN"); }, "refused" },
        { 14, [](User& u) { return u.sendChangeUserName("bob", "pw", "rob"); }, "GET f|14|i|7|u|bob|p|pw|nu|rob|o|1|" },
        { 14, [](User& u) { return u.sendChangeUserName("bob", "pw", nullptr); }, "refused" },
        { 50, [](User& u) { return u.sendChangePassword("bob", "old", "new", "new"); },
          "GET f|50|i|7|u|bob|p|old|np|new|vp|new|" },
        { 50, [](User& u) { return u.sendChangePassword("bob", "old", "new", "neu"); }, "refused" },
        { 50, [](User& u) { return u.sendChangePassword("bob", "old", nullptr, nullptr); }, "refused" },
        { 52, [](User& u) { return u.sendRetrievalPassword("bob"); }, "GET f|52|i|7|u|bob|" },
        { 52, [](User& u) { return u.sendRetrievalPassword(nullptr); }, "refused" },
        { 63, [](User& u) { return u.sendGetUserGameList(nullptr, 0, 0); }, "GET f|63|i|7|u|42|d|0|l|0|" },
        { 63, [](User& u) { return u.sendGetUserGameList("ann", 1, 2); }, "GET f|63|i|7|u|42|d|1|l|2|n|ann|" },
        { 63, [](User& u) { return u.sendGetUserGameList(nullptr, 0, -1); }, "refused" },
        { 67, [](User& u) { return u.sendGetReputation(nullptr); }, "GET f|67|i|7|u|42|" },
        { 67, [](User& u) { return u.sendGetReputation("ann"); }, "GET f|67|i|7|u|42|n|ann|" },
        { 68, [](User& u) { return u.sendPointUserReputation("ann", 5); }, "GET f|68|i|7|u|42|n|ann|r|5|" },
        { 68, [](User& u) { return u.sendPointUserReputation("ann", 2); }, "refused" },
        { 68, [](User& u) { return u.sendPointUserReputation(nullptr, 1); }, "refused" },
        { 70, [](User& u) { return u.sendGetUserPhoto("ann"); }, "GET f|70|i|7|u|42|n|ann|" },
        { 71, [](User& u) { return u.sendUploadUserPhoto("s12-3"); }, "POST f|71|i|7|u|42|d|s12|" },
        { 71, [](User& u) { return u.sendUploadUserPhoto("c7-1"); }, "POST f|71|i|7|u|42|d|c7-1|" },
        { 71, [](User& u) { return u.sendUploadUserPhoto(nullptr); }, "refused" },
        { 81, [](User& u) { return u.sendGetUserInfo(nullptr); }, "GET f|81|i|7|u|42|" },
        { 82, [](User& u) { return u.sendUpdateUserInfo(nullptr, -1, nullptr, nullptr, nullptr, -1, nullptr); },
          "refused" },
        { 82, [](User& u) { return u.sendUpdateUserInfo(nullptr, -1, "FR", nullptr, nullptr, -1, nullptr); },
          "GET f|82|i|7|u|42|country|FR|" },
        { 82, [](User& u) { return u.sendUpdateUserInfo(nullptr, -1, nullptr, nullptr, nullptr, 0, nullptr); },
          "GET f|82|i|7|u|42|sex|0|" },
        { 82, [](User& u) { return u.sendUpdateUserInfo("b@x", 0, "FR", "Bo", "Bee", 1, "2000-01-02"); },
          "GET f|82|i|7|u|42|email|b@x|email_flag|0|country|FR|firstname|Bo|lastname|Bee|sex|1|"
          "birthday|2000-01-02|" },
        { 84, [](User& u) { return u.sendGetTrophyIcon(4); }, "GET f|84|i|7|u|42|t|4|" },
        { 85, [&](User& u) { return u.sendAwardTrophy(trophies, 3); }, "GET f|85|i|7|u|42|t|3,17,25|" },
        { 85, [&](User& u) { return u.sendAwardTrophy(trophies + 1, 1); }, "GET f|85|i|7|u|42|t|17|" },
        { 85, [&](User& u) { return u.sendAwardTrophy(trophies, 0); }, "refused" },
        { 85, [](User& u) { return u.sendAwardTrophy(nullptr, 3); }, "refused" },
        { 86, [](User& u) { return u.sendGetGameTrophyList(-1); }, "GET f|86|i|7|u|42|" },
        { 86, [](User& u) { return u.sendGetGameTrophyList(5); }, "GET f|86|i|7|u|42|p|5|" },
        { 87, [](User& u) { return u.sendGetUserGameTrophyList(-1, nullptr); }, "GET f|87|i|7|u|42|" },
        { 87, [](User& u) { return u.sendGetUserGameTrophyList(5, "ann"); }, "GET f|87|i|7|u|42|p|5|n|ann|" },
        { 88, [](User& u) { return u.sendGetAdvRSS(-1); }, "POST f|88|i|7|u|42|" },
        { 90, [](User& u) { return u.sendGetGameIcon(6); }, "GET f|90|i|7|u|42|p|6|" },
        { 98, [](User& u) { return u.sendGetGeneralCondition("EN"); }, "GET f|98|i|7|u|12345|l|EN|" },
        { 99, [](User& u) { return u.sendGetAttention(); }, "GET f|99|i|7|u|42|" },
        { 101, [](User& u) { return u.sendDownloadAvatar("s7-12@3"); }, "GET f|101|i|7|u|42|d|s7|" },
        { 102, [](User& u) { return u.sendDelCustomAvatar("s7-1"); }, "GET f|102|i|7|u|42|d|s7-1|" },
        { 102, [](User& u) { return u.sendDelCustomAvatar(nullptr); }, "refused" },
        { 103, [](User& u) { return u.sendGetAvatarList(); }, "GET f|103|i|7|u|42|" },
    });
}

// Requests are fields separated by |, so a | inside a text would make the service read what
// follows under the wrong keys. The component refuses such a text; it does not escape it.
TEST_F(UserRequestsTest, TextsThatWouldShiftTheFieldsAndRequestsPastTheBufferAreRefused)
{
    // 400 numbers of five digits and 399 commas make 2399 characters, too long for the request's
    // buffer.
    std::vector<int> trophies(400, 12345);
    struct Case
    {
        int functionId;
        std::function<int(User&)> call;
    };
    const Case cases[] = {
        { 11, [](User& u) { return u.sendRegister("bob", "p|w", "b@x", "FR", true, nullptr, "EN"); } },
        { 81, [](User& u) { return u.sendGetUserInfo("a|b"); } },
        { 82, [](User& u) { return u.sendUpdateUserInfo(nullptr, -1, nullptr, "B|o", nullptr, -1, nullptr); } },
        { 85, [&](User& u) { return u.sendAwardTrophy(trophies.data(), static_cast<int>(trophies.size())); } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(sent(c.functionId, c.call), "refused");
    // The refusal has to come before the transport: not one of these requests may have reached the
    // service.
    EXPECT_EQ(service.requestCount(), 0u);
}

TEST_F(UserRequestsTest, APictureUploadIsSizedToItsData)
{
    // 5001 characters, more than twice the trophy list that is refused above for its length, so
    // this request cannot share that limit.
    const std::string picture = "\"" + std::string(5000, 'Q');
    // The whole picture is compared, closing separator included, so a cut at some fixed size would
    // fail as surely as a refusal.
    EXPECT_EQ(sent(71, [&](User& u) { return u.sendUploadUserPhoto(picture.c_str()); }),
              "POST f|71|i|7|u|42|d|" + picture + "|");
}

} // namespace
} // namespace orvixtest
