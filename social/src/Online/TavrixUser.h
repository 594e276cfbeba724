#pragma once
// The overlay's user component: accounts (register, rename, passwords),
// user information, photos and avatars, reputation, a user's games,
// trophies, the advertising feed, the general conditions and the
// "attention" news (functions 11 to 103). Each send formats one request
// (71 and 88 go by form POST, the rest by GET); a refused call reports
// (function, -100) at once and sends nothing. Success answers are read into
// the component before the observer hears of them.
//
// Answers about another user may begin with the prefix "n", name: the name
// is kept (getOtherUserName) and the data start after it. Texts are cut at
// the width the service gives their field; getters answer null (texts) or
// -1 (numbers) for an index outside a list.
//
// TavrixUser.cpp holds the requests; TavrixUser_Answers.cpp the answers,
// one parser per function id in one table.

#include "Online/TavrixText.h"
#include "Online/TavrixWebComponent.h"

#include <string_view>
#include <vector>

namespace orvix {

class TavrixUser : public TavrixWebComponent
{
public:
    // The user state of answer 64: the flag, and with it two texts and a value.
    struct UserState
    {
        TavrixText first;
        TavrixText second;
        int value = -1;
        bool flag = false;
    };
    // The game icon of answer 90.
    struct GameIcon
    {
        TavrixText data;
        TavrixText value;
        int number = 0;
    };
    // The five values of the user information kept as received.
    struct InfoExtra
    {
        TavrixText first;
        TavrixText second;
        bool flag = false;
        TavrixText third;
        int number = 0;
    };

    // Account requests name the user in place of the user id.
    int sendRegister(const char* user, const char* password, const char* email, const char* country, bool emailFlag,
                     const char* d, const char* language);
    int sendChangeUserName(const char* user, const char* password, const char* newName);
    // Refused when the new password and its verification differ.
    int sendChangePassword(const char* user, const char* oldPassword, const char* newPassword, const char* verify);
    int sendRetrievalPassword(const char* user);
    // Refused when d or l is negative.
    int sendGetUserGameList(const char* n, int d, int l);
    int sendGetReputation(const char* n);
    // Refused without a name, or for points other than 1 and 5.
    int sendPointUserReputation(const char* n, int r);
    int sendGetUserPhoto(const char* n);
    // An avatar id, or '"' and the Base64 text of a PNG picture; by form POST.
    int sendUploadUserPhoto(const char* d);
    int sendGetUserInfo(const char* n);
    // Sends the fields given (texts not null, numbers not -1); refused when
    // none is.
    int sendUpdateUserInfo(const char* email, int emailFlag, const char* country, const char* firstName,
                           const char* lastName, int sex, const char* birthday);
    int sendGetTrophyIcon(int t);
    // The ids joined by ','; refused for no ids.
    int sendAwardTrophy(const int* ids, int count);
    // p -1 sends no p (the current game).
    int sendGetGameTrophyList(int p);
    int sendGetUserGameTrophyList(int p, const char* n);
    int sendGetAdvRSS(int p);
    int sendGetGameIcon(int p);
    int sendGetGeneralCondition(const char* language);
    int sendGetAttention();
    int sendDownloadAvatar(const char* d);
    int sendDelCustomAvatar(const char* d);
    int sendGetAvatarList();

    int OnUpdateSuccess(int functionId) override;
    // A registration refused with 48 may carry "u" and a proposed name.
    int OnUpdateFailure(int functionId) override;

    // Null clears the user number.
    void setUserNumber(const char* number);
    void setPassword(const char* password);
    // The own avatar id, cut to the width of a list id; null clears it.
    void setAvatarId(const char* id);

    const char* getUserName() const { return m_userName.Get(); }
    const char* getPassword() const { return m_password.Get(); }
    const char* getEmail() const { return m_email.Get(); }
    bool getEmailFlag() const { return m_emailFlag; }
    const char* getCountry() const { return m_country.Get(); }
    // The own avatar id, in a buffer of at least 128 bytes that the profile
    // screen overwrites with a newly applied id.
    char* getAvatarId() { return m_avatarId.Get(); }
    const char* getOtherUserAvatar() const { return m_otherAvatarId.Get(); }
    const char* getOtherUserName() const { return m_otherUserName.Get(); }
    int getUserNumber() const;
    int getTotalTrophy() const { return m_totalTrophy; }
    const InfoExtra& getUserInfoExtra() const { return m_infoExtra; }
    const char* getProposedName() const { return m_proposedName.Get(); }
    // The last news text, null when the answer was empty.
    const char* getAttention() const { return m_attention.Get(); }

    int getNumberUserGameList() const { return static_cast<int>(m_games.size()); }
    const char* getUserGamePID(int i) const;
    const char* getUserGameName(int i) const;
    int getUserGameTrophy(int i) const;
    int getNumberAvatarList() const { return static_cast<int>(m_avatars.size()); }
    const char* getUserAvatarId(int i) const;
    int getUserAvatarState(int i) const;

    double getUserReputation() const { return m_reputation; }
    int getUserBadReputationCount() const { return m_badReputation; }
    int getUserGoodReputationCount() const { return m_goodReputation; }

    const UserState& getUserState() const { return m_state; }
    const char* getUserData() const { return m_userData.Get(); }
    int getBestScore() const { return m_bestScore; }
    int getTrophyValue() const { return m_trophyValue; }
    const GameIcon& getGameIcon() const { return m_gameIcon; }

    void clearUserInformation();
    void clearUserState();
    void clearUserAvatarList();
    void clearUserGameList();

private:
    // The widths the service gives its fields: user numbers and names, most
    // texts, the avatar ids of answer 70, the proposed name, the game icon
    // value. The own avatar id's buffer holds any list id.
    static constexpr size_t kNameWidth = 15;
    static constexpr size_t kTextWidth = 127;
    static constexpr size_t kPhotoAvatarWidth = 63;
    static constexpr size_t kProposedNameWidth = 16;
    static constexpr size_t kIconValueWidth = 7;
    static constexpr size_t kAvatarIdCapacity = kTextWidth + 1;

    struct GameEntry
    {
        TavrixText pid;
        TavrixText name;
        int trophies = 0;
    };
    struct AvatarEntry
    {
        TavrixText id;
        int state = 0;
    };
    class Answer;
    struct AnswerParser;
    static const AnswerParser kAnswerParsers[];

    // The request with "n" and the name when one is given.
    int SendAboutUser(int functionId, const char* n);
    // The request with "p" and the game unless it is -1.
    int SendAboutGame(int functionId, int p, bool byPost);
    int SendAvatar(int functionId, std::string_view d, bool byPost);

    void ClearUserData() { m_userData.Clear(); }
    void ClearAttention() { m_attention.Clear(); }
    void ParseCountry(const Answer& answer);
    void ParseGameList(const Answer& answer);
    void ParseUserState(const Answer& answer);
    void ParseUserData(const Answer& answer);
    void ParseReputation(const Answer& answer);
    void ParseBestScore(const Answer& answer);
    void ParseAvatar(const Answer& answer);
    void ParseTrophyValue(const Answer& answer);
    void ParseUserInfo(const Answer& answer);
    void ParseGameIcon(const Answer& answer);
    void ParseAttention(const Answer& answer);
    void ParseAvatarList(const Answer& answer);

    TavrixText m_userNumber;
    TavrixText m_userName;
    TavrixText m_password;
    TavrixText m_proposedName;
    TavrixText m_email;
    bool m_emailFlag = false;
    TavrixText m_country;
    InfoExtra m_infoExtra;
    int m_totalTrophy = 0;
    std::vector<GameEntry> m_games;
    std::vector<AvatarEntry> m_avatars;
    UserState m_state;
    double m_reputation = 0.0;
    int m_badReputation = 0;
    int m_goodReputation = 0;
    TavrixText m_avatarId;
    int m_trophyValue = 0;
    int m_bestScore = -1;
    TavrixText m_otherAvatarId;
    TavrixText m_userData;
    TavrixText m_otherUserName;
    GameIcon m_gameIcon;
    TavrixText m_attention;
};

} // namespace orvix
