/*
 * Invites one entry of the shared friend list to a chat. The entry's name decides whether anything
 * is sent and its language picks the texts; its state then selects the route, either the room's
 * own invitation or a Base64 text message through the shared message component.
 */
#include "NEW_STYLE_Game/OrvixState/FriendChatInvitation.h"

#include "NEW_STYLE_Game/OrvixBase64.h"
#include "NEW_STYLE_Game/OrvixState.h"
#include "NEW_STYLE_Game/OrvixState/LoginServiceText.h"
#include "Online/PN_API.h"
#include "Online/TavrixChatRoom.h"
#include "Online/TavrixMessage.h"
#include "Online/TavrixUserFriend.h"
#include "System/StringManager.h"

#include <cstring>
#include <memory>
#include <string>

namespace orvix {

namespace {

constexpr int kOnline = 2;
constexpr int kInviteReason = 159;
constexpr int kInviteTitle = 166;
constexpr int kTextMessage = 2;

// The text in Base64 (a new array) and its length.
std::unique_ptr<char[]> Base64(const char* text, int& length)
{
    // The encoder hands back a new array through this pointer; the unique_ptr takes it over, so
    // both encoded texts last until the message call has returned.
    char* encoded = nullptr;
    base64_encode(text, int(std::strlen(text)), encoded, length);
    return std::unique_ptr<char[]>(encoded);
}

std::string Lowered(const char* text)
{
    // Works on a copy and changes just A to Z, so other bytes of the name stay as they are.
    std::string lowered(text);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lowered;
}

} // namespace

bool IsFriendOnline(int index)
{
    return OrvixState::m_gl_userFriend && OrvixState::m_gl_userFriend->GetState(index) == kOnline;
}

void InviteFriendToChat(TavrixChatRoom* room, int index)
{
    const TavrixUserFriend* friends = OrvixState::m_gl_userFriend;
    const char* name = friends ? friends->GetName(index) : nullptr;
    if (!name) {
        PN_DEBUG_OUT("[FriendChatInvitation] No friend %d to invite\n", index);
        return;
    }
    const int language = getLangIndexFromServer(friends->GetCurrentLanguage(index));
    const char* reason = GetString(kInviteReason, language);
    if (IsFriendOnline(index)) {
        if (room)
            room->Invite(Lowered(name).c_str(), reason);
        // Being online settles the route: without a room nothing is sent, not even the text
        // message.
        return;
    }
    int titleLength = 0;
    int bodyLength = 0;
    const std::unique_ptr<char[]> title = Base64(GetString(kInviteTitle, language), titleLength);
    const std::unique_ptr<char[]> body = Base64(reason, bodyLength);
    OrvixState::m_gl_message->SendOnlineMessage(name, kTextMessage, title.get(), body.get(), bodyLength);
}

} // namespace orvix
