// Feeds answers of any shape to the overlay's request components, then asks
// every getter over its range. The first byte picks the component (its low
// two bits: login, user, friends, messages) and the function id among those
// the component reads (the rest of the byte); the second byte's low bit
// makes the answer a success or a failure; the rest is the payload.
#include "NEW_STYLE_Game/OVQPlatform.h"
#include "Online/TavrixLogin.h"
#include "Online/TavrixMessage.h"
#include "Online/TavrixUser.h"
#include "Online/TavrixUserFriend.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

template <class Component>
class Fed : public Component
{
public:
    void Answer(const std::string& text)
    {
        this->m_http->SetResponseData(text.data(), static_cast<int>(text.size()));
        this->OnUpdateParse();
    }
};

// The index after n, which the service's count may leave no room for.
int After(int n)
{
    return n == INT_MAX ? n : n + 1;
}

// Reads a text the way a screen would, so a bad pointer or a missing
// terminator shows.
size_t Touch(const char* text)
{
    return text ? std::strlen(text) : 0;
}

void ReadLogin(Fed<orvix::TavrixLogin>& login)
{
    Touch(login.GetUID());
    login.GetTimeStamp();
    login.ShouldSendKeepAlive();
}

void ReadUser(Fed<orvix::TavrixUser>& user)
{
    for (const char* text : { user.getUserName(), user.getPassword(), user.getEmail(), user.getCountry(),
                              static_cast<const char*>(user.getAvatarId()), user.getOtherUserAvatar(),
                              user.getOtherUserName(), user.getProposedName(), user.getAttention(), user.getUserData(),
                              user.getUserState().first.Get(), user.getGameIcon().value.Get() })
        Touch(text);
    user.getUserNumber();
    for (int i = -1; i <= user.getNumberUserGameList() + 1; ++i) {
        Touch(user.getUserGamePID(i));
        Touch(user.getUserGameName(i));
        user.getUserGameTrophy(i);
    }
    for (int i = -1; i <= user.getNumberAvatarList() + 1; ++i) {
        Touch(user.getUserAvatarId(i));
        user.getUserAvatarState(i);
    }
}

// Past the entries held the getters answer empty values up to any count,
// so the walk stops two past them and also reads the count and past it.
void ReadFriends(Fed<orvix::TavrixUserFriend>& friends)
{
    int held = 0;
    while (friends.GetName(held))
        ++held;
    for (int i : { -1, held, held + 1, friends.GetFriendsCount(), After(friends.GetFriendsCount()) })
        Touch(friends.GetName(i));
    for (int i = 0; i < held; ++i) {
        Touch(friends.GetCountry(i));
        Touch(friends.GetCurrentGame(i));
        Touch(friends.GetCurrentLanguage(i));
        Touch(friends.GetAvatarId(i));
        friends.GetReputation(i);
        friends.GetState(i);
        friends.GetTotalTrophyScore(i);
    }
}

void ReadMessages(Fed<orvix::TavrixMessage>& messages)
{
    int held = 0;
    while (messages.getMsgTitle(held))
        ++held;
    for (int i : { -1, held, messages.getMsgListCount(), After(messages.getMsgListCount()) })
        Touch(messages.getMsgCreatedTime(i));
    for (int i = 0; i < held; ++i) {
        Touch(messages.getMsgSender(i));
        Touch(messages.getMsgCreatedTime(i));
        messages.getMsgID(i);
        messages.getMsgType(i);
        messages.getMsgReadState(i);
    }
    Touch(messages.getMsgBody());
    messages.getCurrentMsgPosition();
    for (int type = 0; type <= 64; ++type)
        messages.getMsgCount(type, type % 4);
}

template <class Component, class Reader>
void Feed(Component& component, const std::vector<int>& ids, uint8_t pick, bool success, const char* payload,
          size_t size, Reader read)
{
    const int id = ids[(pick >> 2) % ids.size()];
    std::string answer = "f|" + std::to_string(id) + (success ? "|r|s|" : "|r|e|");
    answer.append(payload, size);
    component.Answer(answer);
    read(component);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // No "oconf.bar" here: the components have no service to reach.
    orvix::OVQSetResourcePath("/proc/orvix-fuzz/");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static bool initialised = (LLVMFuzzerInitialize(nullptr, nullptr), true);
    (void)initialised;
    if (size < 2 || size > 1 << 20)
        return 0;
    static auto* login = new Fed<orvix::TavrixLogin>;
    static auto* user = new Fed<orvix::TavrixUser>;
    static auto* friends = new Fed<orvix::TavrixUserFriend>;
    static auto* messages = new Fed<orvix::TavrixMessage>;
    const uint8_t pick = bytes[0];
    const bool success = (bytes[1] & 1) == 0;
    const char* payload = reinterpret_cast<const char*>(bytes) + 2;
    const size_t length = size - 2;
    switch (pick & 3) {
    case 0:
        Feed(*login, { 15, 16, 17 }, pick, success, payload, length, ReadLogin);
        break;
    case 1:
        Feed(*user, { 11, 53, 63, 64, 65, 67, 69, 70, 79, 81, 90, 99, 103 }, pick, success, payload, length, ReadUser);
        break;
    case 2:
        Feed(*friends, { 61, 73 }, pick, success, payload, length, ReadFriends);
        break;
    default:
        Feed(*messages, { 74, 75, 76, 91, 92, 93 }, pick, success, payload, length, ReadMessages);
        break;
    }
    return 0;
}
