/*
 * Formats the user requests and keeps the user's own identity texts. A send that checks its
 * arguments does so first and ends in Refuse; otherwise it starts a request with NewRequest,
 * appends key and value pairs with Field and returns what SendRequest gives, passing both calls
 * the same function id. Requests about a user, a game or an avatar share the helpers
 * SendAboutUser, SendAboutGame and SendAvatar, which decide what is left out and how the request
 * travels.
 */
#include "Online/TavrixUser.h"

#include "Online/TavrixAvatarId.h"

#include <cstring>
#include <string>

namespace orvix {

int TavrixUser::sendRegister(const char* user, const char* password, const char* email, const char* country,
                             bool emailFlag, const char* d, const char* language)
{
    TavrixRequestText request = NewRequest(TAVRIX_FN_REGISTER, user);
    request.Field("p").Field(password).Field("e").Field(email).Field("c").Field(country);
    request.Field("ef").Field(emailFlag ? 1 : 0).Field("o").Field(1).Field("l").Field(language);
    // Null leaves the key out of the request; an empty text still sends it.
    if (d)
        request.Field("d").Field(d);
    return SendRequest(request, TAVRIX_FN_REGISTER);
}

int TavrixUser::sendChangeUserName(const char* user, const char* password, const char* newName)
{
    TavrixRequestText request = NewRequest(TAVRIX_FN_CHANGE_NAME, user);
    request.Field("p").Field(password).Field("nu").Field(newName).Field("o").Field(1);
    return SendRequest(request, TAVRIX_FN_CHANGE_NAME);
}

int TavrixUser::sendChangePassword(const char* user, const char* oldPassword, const char* newPassword,
                                   const char* verify)
{
    // The null tests must come before strcmp, which needs two real strings. The comparison is
    // exact, so "Abc" and "abc" are refused, while two empty texts match and go out.
    if (!newPassword || !verify || std::strcmp(newPassword, verify) != 0)
        return Refuse(TAVRIX_FN_CHANGE_PASSWORD);
    TavrixRequestText request = NewRequest(TAVRIX_FN_CHANGE_PASSWORD, user);
    request.Field("p").Field(oldPassword).Field("np").Field(newPassword).Field("vp").Field(verify);
    return SendRequest(request, TAVRIX_FN_CHANGE_PASSWORD);
}

int TavrixUser::sendRetrievalPassword(const char* user)
{
    return SendRequest(NewRequest(TAVRIX_FN_RETRIEVE_PASSWORD, user), TAVRIX_FN_RETRIEVE_PASSWORD);
}

int TavrixUser::sendGetUserGameList(const char* n, int d, int l)
{
    // Zero passes for either number; only negatives are refused.
    if (d < 0 || l < 0)
        return Refuse(TAVRIX_FN_LIST_USER_GAMES);
    TavrixRequestText request = NewRequest(TAVRIX_FN_LIST_USER_GAMES);
    request.Field("d").Field(d).Field("l").Field(l);
    if (n)
        request.Field("n").Field(n);
    return SendRequest(request, TAVRIX_FN_LIST_USER_GAMES);
}

int TavrixUser::sendGetReputation(const char* n)
{
    return SendAboutUser(TAVRIX_FN_GET_REPUTATION, n);
}

int TavrixUser::sendPointUserReputation(const char* n, int r)
{
    // The name is required here, whereas SendAboutUser merely leaves a null one out.
    if (!n || (r != 1 && r != 5))
        return Refuse(TAVRIX_FN_RATE_USER);
    TavrixRequestText request = NewRequest(TAVRIX_FN_RATE_USER);
    request.Field("n").Field(n).Field("r").Field(r);
    return SendRequest(request, TAVRIX_FN_RATE_USER);
}

int TavrixUser::sendGetUserPhoto(const char* n)
{
    return SendAboutUser(TAVRIX_FN_GET_PHOTO, n);
}

int TavrixUser::sendUploadUserPhoto(const char* d)
{
    // The test on d has to choose the branch first, so that SentAvatarId is reached only with a
    // real text.
    return d ? SendAvatar(TAVRIX_FN_UPLOAD_PHOTO, SentAvatarId(d), true) : Refuse(TAVRIX_FN_UPLOAD_PHOTO);
}

int TavrixUser::sendGetUserInfo(const char* n)
{
    return SendAboutUser(TAVRIX_FN_GET_USER_INFO, n);
}

int TavrixUser::sendUpdateUserInfo(const char* email, int emailFlag, const char* country, const char* firstName,
                                   const char* lastName, int sex, const char* birthday)
{
    TavrixRequestText request = NewRequest(TAVRIX_FN_UPDATE_USER_INFO);
    // Set by either lambda below. Both capture by reference, so they append to this one request in
    // call order. An empty text counts as given, and so does the number 0: a call with only sex 0
    // sends that single field, while all nulls and -1 end in Refuse.
    bool given = false;
    const auto text = [&](const char* key, const char* value) {
        if (value) {
            request.Field(key).Field(value);
            given = true;
        }
    };
    const auto number = [&](const char* key, int value) {
        if (value != -1) {
            request.Field(key).Field(value);
            given = true;
        }
    };
    text("email", email);
    number("email_flag", emailFlag);
    text("country", country);
    text("firstname", firstName);
    text("lastname", lastName);
    number("sex", sex);
    text("birthday", birthday);
    return given ? SendRequest(request, TAVRIX_FN_UPDATE_USER_INFO) : Refuse(TAVRIX_FN_UPDATE_USER_INFO);
}

int TavrixUser::sendGetTrophyIcon(int t)
{
    TavrixRequestText request = NewRequest(TAVRIX_FN_GET_TROPHY_ICON);
    request.Field("t").Field(t);
    return SendRequest(request, TAVRIX_FN_GET_TROPHY_ICON);
}

int TavrixUser::sendAwardTrophy(const int* ids, int count)
{
    if (!ids || count <= 0)
        return Refuse(TAVRIX_FN_AWARD_TROPHIES);
    // The ids 3, 7 and 12 become "3,7,12"; the comma goes before each id but the first, so none
    // trails.
    std::string list;
    // A list past the request buffer is refused whole below; stop joining there.
    for (int i = 0; i < count && list.size() < static_cast<size_t>(m_flavour.requestBufferSize); ++i)
        list.append(i > 0 ? "," : "").append(std::to_string(ids[i]));
    TavrixRequestText request = NewRequest(TAVRIX_FN_AWARD_TROPHIES);
    request.Field("t").Field(list.c_str());
    return SendRequest(request, TAVRIX_FN_AWARD_TROPHIES);
}

int TavrixUser::sendGetGameTrophyList(int p)
{
    return SendAboutGame(TAVRIX_FN_LIST_GAME_TROPHIES, p, false);
}

int TavrixUser::sendGetUserGameTrophyList(int p, const char* n)
{
    // The game and the name are left out independently, so any of the four combinations can be
    // sent.
    TavrixRequestText request = NewRequest(TAVRIX_FN_LIST_USER_TROPHIES);
    if (p != -1)
        request.Field("p").Field(p);
    if (n)
        request.Field("n").Field(n);
    return SendRequest(request, TAVRIX_FN_LIST_USER_TROPHIES);
}

int TavrixUser::sendGetAdvRSS(int p)
{
    // The true asks for a form POST, unlike the other requests made through SendAboutGame.
    return SendAboutGame(TAVRIX_FN_GET_ADVERTISING, p, true);
}

int TavrixUser::sendGetGameIcon(int p)
{
    return SendAboutGame(TAVRIX_FN_GET_GAME_ICON, p, false);
}

int TavrixUser::sendGetGeneralCondition(const char* language)
{
    // The conditions are the same for every user: a fixed user text.
    TavrixRequestText request = NewRequest(TAVRIX_FN_GET_CONDITIONS, "12345");
    request.Field("l").Field(language);
    return SendRequest(request, TAVRIX_FN_GET_CONDITIONS);
}

int TavrixUser::sendGetAttention()
{
    return SendRequest(NewRequest(TAVRIX_FN_GET_ATTENTION), TAVRIX_FN_GET_ATTENTION);
}

int TavrixUser::sendDownloadAvatar(const char* d)
{
    return d ? SendAvatar(TAVRIX_FN_DOWNLOAD_AVATAR, SentAvatarId(d), false) : Refuse(TAVRIX_FN_DOWNLOAD_AVATAR);
}

int TavrixUser::sendDelCustomAvatar(const char* d)
{
    // The id goes out exactly as given, without the SentAvatarId step that upload and download
    // apply.
    return d ? SendAvatar(TAVRIX_FN_DELETE_AVATAR, d, false) : Refuse(TAVRIX_FN_DELETE_AVATAR);
}

int TavrixUser::sendGetAvatarList()
{
    return SendRequest(NewRequest(TAVRIX_FN_LIST_AVATARS), TAVRIX_FN_LIST_AVATARS);
}

int TavrixUser::SendAboutUser(int functionId, const char* n)
{
    TavrixRequestText request = NewRequest(functionId);
    if (n)
        request.Field("n").Field(n);
    return SendRequest(request, functionId);
}

int TavrixUser::SendAboutGame(int functionId, int p, bool byPost)
{
    TavrixRequestText request = NewRequest(functionId);
    if (p != -1)
        request.Field("p").Field(p);
    return SendRequest(request, functionId, byPost);
}

// An uploaded picture is far longer than any other request: a form POST is
// sized to its data.
int TavrixUser::SendAvatar(int functionId, std::string_view d, bool byPost)
{
    // A string_view need not end in a terminator, and Field is given a C string, so the text is
    // copied first.
    const std::string avatar(d);
    // Room for everything in the request besides the avatar text. A POST of 2000 avatar characters
    // asks for 2128 bytes, while a GET passes 0 as its size. GetUID() is spelled out below only
    // because the size is the argument after it.
    constexpr int kHeadRoom = 128;
    TavrixRequestText request =
        NewRequest(functionId, GetUID(), byPost ? static_cast<int>(avatar.size()) + kHeadRoom : 0);
    request.Field("d").Field(avatar.c_str());
    return SendRequest(request, functionId, byPost);
}

void TavrixUser::setUserNumber(const char* number)
{
    // A number longer than 15 characters loses its tail.
    if (number)
        m_userNumber.Assign(number, kNameWidth);
    else
        m_userNumber.Clear();
}

void TavrixUser::setPassword(const char* password)
{
    // No width is passed, so the password is kept whole, unlike the number and the avatar id.
    if (password)
        m_password.Assign(password);
    else
        m_password.Clear();
}

void TavrixUser::setAvatarId(const char* id)
{
    // The capacity matters for short ids: one of 5 characters still gets 128 bytes, which leaves
    // room for a longer id written in place. Assigning may move the buffer and clearing empties
    // it, so a pointer taken earlier from getAvatarId must be fetched again.
    if (id)
        m_avatarId.Assign(id, kTextWidth, kAvatarIdCapacity);
    else
        m_avatarId.Clear();
}

} // namespace orvix
