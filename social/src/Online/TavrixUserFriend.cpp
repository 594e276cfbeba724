/*
 * Sends the friend requests and keeps the answers to two of them, the friend count and the friend
 * list. Both answers write m_count, and both first drop the entries held, so a count answer leaves
 * a number without a list behind it. ParseFriend turns one entry into a Friend by field position,
 * and the getters read those entries by index.
 */
#include "Online/TavrixUserFriend.h"

#include "Online/TavrixAvatarId.h"
#include "Online/TavrixCountedList.h"
#include "Online/TavrixEntryAt.h"
#include "online/TavrixFields.h"

#include <algorithm>
#include <string>

namespace orvix {

namespace {

// The widths the service gives a friend's fields.
constexpr size_t kFriendTextWidth = 127;
constexpr size_t kLanguageWidth = 9;
constexpr size_t kAvatarIdWidth = 63;

// A friend entry's '^'-separated fields.
enum FriendField
{
    // The values are positions within an entry; 0 and 7 are not read.
    kName = 1,
    kCountry = 2,
    kReputation = 3, // reputation, then two counters, separated by ','
    kTrophyScore = 4,
    kState = 5,
    kCurrentGame = 6,
    kLanguage = 8,
    kAvatarId = 9,
    kAvatarExtra = 10,
};

} // namespace

int TavrixUserFriend::sendGetUserFriendsCount()
{
    return SendRequest(NewRequest(TAVRIX_FN_COUNT_FRIENDS), TAVRIX_FN_COUNT_FRIENDS);
}

int TavrixUserFriend::sendGetUserFriends(int first, int count)
{
    TavrixRequestText request = NewRequest(TAVRIX_FN_LIST_FRIENDS);
    request.Field("a").Field(first).Field("c").Field(count);
    return SendRequest(request, TAVRIX_FN_LIST_FRIENDS);
}

int TavrixUserFriend::sendDelUserFriend(const char* name)
{
    TavrixRequestText request = NewRequest(TAVRIX_FN_REMOVE_FRIEND);
    request.Field("n").Field(name);
    return SendRequest(request, TAVRIX_FN_REMOVE_FRIEND);
}

int TavrixUserFriend::sendConfirmUserFriend(const char* name, int accept)
{
    TavrixRequestText request = NewRequest(TAVRIX_FN_ANSWER_FRIEND);
    // Any nonzero accept is sent as 1, so 5 and -1 both mean yes.
    request.Field("n").Field(name).Field("c").Field(accept != 0 ? 1 : 0);
    return SendRequest(request, TAVRIX_FN_ANSWER_FRIEND);
}

int TavrixUserFriend::sendAddUserFriend(const char* name, const char* message)
{
    TavrixRequestText request = NewRequest(TAVRIX_FN_ASK_FRIEND);
    request.Field("n").Field(name);
    // The message is optional, and one longer than kMessageWidth is cut rather than refused.
    if (message)
        request.Field("m").Field(std::string(message).substr(0, kMessageWidth).c_str());
    return SendRequest(request, TAVRIX_FN_ASK_FRIEND);
}

int TavrixUserFriend::OnUpdateSuccess(int functionId)
{
    // A view into the received answer, not a copy; what must outlast it has to be stored by the
    // parsers.
    const std::string_view payload(m_cursor, static_cast<size_t>(RemainingAnswerLength()));
    if (functionId == TAVRIX_FN_LIST_FRIENDS) {
        ParseFriendList(payload);
    } else if (functionId == TAVRIX_FN_COUNT_FRIENDS) {
        // Clearing also zeroes m_count, so it has to come before the new count is stored. A
        // negative count, such as -3, is kept as 0.
        clearFriendsList();
        m_count = std::max(TavrixFields(payload, tavrix::kFieldSeparator).Int(0), 0);
    }
    // Runs last, so the base class handles the success with the new data already in place.
    return TavrixWebComponent::OnUpdateSuccess(functionId);
}

void TavrixUserFriend::ParseFriendList(std::string_view payload)
{
    // Done before the emptiness test, so an empty payload leaves an empty list and a count of 0.
    clearFriendsList();
    if (!payload.empty())
        m_count = TavrixReadCountedList(payload, &m_friends, ParseFriend);
}

void TavrixUserFriend::ParseFriend(const TavrixFields& fields, Friend& out)
{
    out.name.Assign(fields[kName], kFriendTextWidth);
    out.country.Assign(fields[kCountry], kFriendTextWidth);
    // Only the first of the ',' parts is kept: "4.5,10,2" gives 4.5.
    out.reputation = TavrixFields(fields[kReputation], ',').Number(0);
    out.trophyScore = fields.Int(kTrophyScore);
    out.state = fields.Int(kState);
    out.currentGame.Assign(fields[kCurrentGame], kFriendTextWidth);
    out.language.Assign(fields[kLanguage], kLanguageWidth);
    // The id arrives in two fields. They are joined before the cut, so the 63 characters limit the
    // whole id.
    out.avatarId.Assign(JoinAvatarId(fields[kAvatarId], fields[kAvatarExtra]), kAvatarIdWidth);
}

const char* TavrixUserFriend::GetName(int i) const
{
    return TavrixTextAt(m_friends, i, &Friend::name);
}

const char* TavrixUserFriend::GetCountry(int i) const
{
    return TavrixTextAt(m_friends, i, &Friend::country);
}

double TavrixUserFriend::GetReputation(int i) const
{
    return TavrixValueAt(m_friends, i, &Friend::reputation, -1.0);
}

int TavrixUserFriend::GetState(int i) const
{
    return TavrixValueAt(m_friends, i, &Friend::state, -1);
}

const char* TavrixUserFriend::GetCurrentGame(int i) const
{
    return TavrixTextAt(m_friends, i, &Friend::currentGame);
}

const char* TavrixUserFriend::GetCurrentLanguage(int i) const
{
    return TavrixTextAt(m_friends, i, &Friend::language);
}

const char* TavrixUserFriend::GetAvatarId(int i) const
{
    return TavrixTextAt(m_friends, i, &Friend::avatarId);
}

int TavrixUserFriend::GetTotalTrophyScore(int i) const
{
    return TavrixValueAt(m_friends, i, &Friend::trophyScore, -1);
}

void TavrixUserFriend::clearFriendsList()
{
    // Destroys the entries with their texts, so a pointer into one of them must not be used
    // afterwards.
    m_friends.clear();
    m_count = 0;
}

} // namespace orvix
