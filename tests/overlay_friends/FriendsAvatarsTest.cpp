// The friends' avatars: the picture cache first, then downloads one at a
// time in list order; a time-out asks again, another failure gives the
// default picture, an answer for a list that changed writes nothing.
#include "support/FriendsFixture.h"

#include "System/CGLImage.h"

#include <cstdio>

namespace friendstest {
namespace {

// Follows the avatars from the cache or the service into the screen's array, which runs parallel
// to the friend list. GetAvatar tells three cases apart: nullptr while nothing has arrived, an
// image whose IsNull is true for the default picture, and any other image for a real one. Request
// 101 fetches one picture at a time, so the order of those requests shows which friend is being
// served.
class FriendsAvatarTest : public FriendsTest
{
protected:
    // A request that names neither bob nor carol is returned as its whole text, so a failed
    // comparison shows what was asked.
    std::vector<std::string> AskedAvatars() const
    {
        std::vector<std::string> asked;
        for (const std::string& text : Texts(101))
            asked.push_back(text.find("bob") != std::string::npos         ? "bob"
                                : text.find("carol") != std::string::npos ? "carol"
                                                                          : text);
        return asked;
    }
    void CacheBobsAvatar()
    {
        // Two by two pixels of four bytes each make the 16 bytes.
        WriteDocument("av-bob.png", packkit::PngImageFile::encode(2, 2, std::vector<uint8_t>(16, 0x80)));
    }
};

TEST_F(FriendsAvatarTest, CachedPicturesAreUsedAndTheOthersAskedInListOrder)
{
    ASSERT_NO_FATAL_FAILURE(OpenFriends());
    // Carol's is the last download, so once her entry is filled bob's has been settled too.
    ASSERT_TRUE(Until([&] { return friends->GetAvatar(1) != nullptr; }));
    EXPECT_EQ(AskedAvatars(), (std::vector<std::string>{ "bob", "carol" }));
    EXPECT_TRUE(friends->GetAvatar(2)->IsNull()) << "no avatar id: the default picture";

    Restart();
    // Without the file carol's picture has to be downloaded again, while bob's now comes from the
    // cache.
    std::remove(overlay.documents.file("av-carol.png").c_str());
    CacheBobsAvatar();
    ASSERT_NO_FATAL_FAILURE(OpenFriends());
    ASSERT_TRUE(Until([&] { return friends->GetAvatar(1) != nullptr; }));
    EXPECT_EQ(AskedAvatars(), std::vector<std::string>{ "carol" });
    EXPECT_FALSE(friends->GetAvatar(0)->IsNull());
}

TEST_F(FriendsAvatarTest, ATimeOutAsksAgainAnotherFailureGivesTheDefault)
{
    ASSERT_NO_FATAL_FAILURE(OpenFriends(nullptr, [&] { overlay.service.answer(101, "f|101|r|e|41"); }));
    ASSERT_TRUE(Until([&] { return AskedAvatars().size() >= 2; }));
    // Error 41 counts as the time-out: bob is asked for again before carol gets her turn, and his
    // entry stays empty meanwhile.
    EXPECT_EQ(AskedAvatars()[1], "bob");
    EXPECT_EQ(friends->GetAvatar(0), nullptr);

    Restart();
    ASSERT_NO_FATAL_FAILURE(OpenFriends(nullptr, [&] { overlay.service.answer(101, "f|101|r|e|3"); }));
    ASSERT_TRUE(Until([&] { return friends->GetAvatar(1) != nullptr; }));
    // Error 3 is final for bob, and the queue moves on to carol.
    EXPECT_TRUE(friends->GetAvatar(0)->IsNull());
    EXPECT_EQ(AskedAvatars(), (std::vector<std::string>{ "bob", "carol" }));
}

// carol's download is under way when a shorter list arrives: its answer
// would land past the new array.
TEST_F(FriendsAvatarTest, AnAnswerAfterAShorterListWritesNothing)
{
    // With bob's picture cached, carol's is the one download that can be under way.
    CacheBobsAvatar();
    ASSERT_NO_FATAL_FAILURE(OpenFriends(nullptr, [&] { overlay.service.stall(101, AvatarAnswer()); }));
    ASSERT_TRUE(Until([&] { return AskedAvatars() == std::vector<std::string>{ "carol" }; }));
    overlay.service.answer(61, FriendList({ { "bob", 2, "FR", "3", "av-bob" } }));
    OrvixState::m_gl_userFriend->sendGetUserFriends(0, 0);
    ASSERT_TRUE(Until([&] { return OrvixState::m_gl_userFriend->GetFriendsCount() == 1; }));
    // This frame lets the screen take over the list of one friend, so that index 1 no longer
    // exists when the answer comes.
    overlay.Frame();
    const orvix::CGLImage* bobs = friends->GetAvatar(0);
    // Ten characters are the length of the head "f|101|r|s|"; the handler is given only what
    // follows it.
    const std::string answer = AvatarAnswer().substr(10);
    friends->OnRequestSuccess(101, answer.c_str(), int(answer.size()));
    EXPECT_EQ(trace.count("[OrvixStateFriends] An avatar answer for a friend list that changed: dropped\n"), 1u);
    EXPECT_EQ(friends->GetAvatar(0), bobs);
    EXPECT_EQ(friends->GetAvatar(1), nullptr);
}

} // namespace
} // namespace friendstest
