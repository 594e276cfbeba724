#pragma once
// The overlay's friends component: counts the user's friends (73), lists a
// page of them (61), asks a user to be a friend (59), removes one (60) and
// answers a friend request (62). The count is the service's number; the
// list holds the friends the answer carries, and every getter answers its
// empty value (null, -1.0 or -1) for an index outside them.

#include "Online/TavrixText.h"
#include "Online/TavrixWebComponent.h"
#include "online/TavrixFields.h"

#include <string_view>
#include <vector>

namespace orvix {

class TavrixUserFriend : public TavrixWebComponent
{
public:
    // A message longer than this is cut.
    static constexpr size_t kMessageWidth = 252;

    int sendGetUserFriendsCount();
    int sendGetUserFriends(int first, int count);
    // The name is required by every operation below: null is refused.
    int sendDelUserFriend(const char* name);
    // c 1 when accept is non-zero, else 0.
    int sendConfirmUserFriend(const char* name, int accept);
    // "m" and the message only when one is given.
    int sendAddUserFriend(const char* name, const char* message);

    int OnUpdateSuccess(int functionId) override;

    // The count of the last 61 or 73 answer (never negative).
    int GetFriendsCount() const { return m_count; }
    const char* GetName(int i) const;
    const char* GetCountry(int i) const;
    double GetReputation(int i) const;
    // 2 is online.
    int GetState(int i) const;
    const char* GetCurrentGame(int i) const;
    // A service language code such as "EN".
    const char* GetCurrentLanguage(int i) const;
    const char* GetAvatarId(int i) const;
    int GetTotalTrophyScore(int i) const;

    void clearFriendsList();

private:
    struct Friend
    {
        TavrixText name;
        TavrixText country;
        double reputation = 0.0;
        int trophyScore = 0;
        int state = 0;
        TavrixText currentGame;
        TavrixText language;
        TavrixText avatarId;
    };

    void ParseFriendList(std::string_view payload);
    static void ParseFriend(const TavrixFields& fields, Friend& out);

    int m_count = 0;
    std::vector<Friend> m_friends;
};

} // namespace orvix
