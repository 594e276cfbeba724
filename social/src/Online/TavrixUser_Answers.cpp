// The user component's answers: one parser per function id, found in one
// table, which also says whether the answer may be about another user (the
// prefix "n", name) and which group it replaces even when it is empty.
#include "Online/TavrixAvatarId.h"
#include "Online/TavrixEntryAt.h"
#include "online/TavrixFields.h"
#include "Online/TavrixUser.h"

namespace orvix {

// A success payload split at '|', read from its data: after the prefix
// "n", name when the answer is about another user.
class TavrixUser::Answer
{
public:
    Answer(std::string_view payload, bool aboutUser)
        : m_payload(payload), m_tokens(payload, tavrix::kFieldSeparator), m_prefixed(aboutUser && m_tokens[0] == "n")
    {
    }

    std::string_view Payload() const { return m_payload; }
    const TavrixFields& Tokens() const { return m_tokens; }
    bool IsPrefixed() const { return m_prefixed; }
    std::string_view OtherUserName() const { return m_prefixed ? m_tokens[1] : std::string_view(); }
    // Token i of the data.
    std::string_view operator[](int i) const { return m_tokens[First() + i]; }
    int Int(int i) const { return m_tokens.Int(First() + i); }
    int First() const { return m_prefixed ? 2 : 0; }

private:
    std::string_view m_payload;
    TavrixFields m_tokens;
    bool m_prefixed;
};

struct TavrixUser::AnswerParser
{
    int functionId;
    bool aboutUser;
    // The group the answer replaces, emptied before an empty payload ends it.
    void (TavrixUser::*clear)();
    void (TavrixUser::*parse)(const Answer&);
};

const TavrixUser::AnswerParser TavrixUser::kAnswerParsers[] = {
    { 53, false, nullptr, &TavrixUser::ParseCountry },
    { 63, true, &TavrixUser::clearUserGameList, &TavrixUser::ParseGameList },
    { 64, true, &TavrixUser::clearUserState, &TavrixUser::ParseUserState },
    { 65, true, &TavrixUser::ClearUserData, &TavrixUser::ParseUserData },
    { 67, true, nullptr, &TavrixUser::ParseReputation },
    { 69, true, nullptr, &TavrixUser::ParseBestScore },
    { 70, true, nullptr, &TavrixUser::ParseAvatar },
    { 79, true, nullptr, &TavrixUser::ParseTrophyValue },
    { 81, true, &TavrixUser::clearUserInformation, &TavrixUser::ParseUserInfo },
    { 90, false, nullptr, &TavrixUser::ParseGameIcon },
    { 99, false, &TavrixUser::ClearAttention, &TavrixUser::ParseAttention },
    { 103, false, &TavrixUser::clearUserAvatarList, &TavrixUser::ParseAvatarList },
};

int TavrixUser::OnUpdateSuccess(int functionId)
{
    const std::string_view payload(m_cursor, static_cast<size_t>(RemainingAnswerLength()));
    for (const AnswerParser& parser : kAnswerParsers) {
        if (parser.functionId != functionId)
            continue;
        if (parser.aboutUser)
            m_otherUserName.Clear();
        if (parser.clear)
            (this->*parser.clear)();
        if (payload.empty())
            break;
        const Answer answer(payload, parser.aboutUser);
        if (answer.IsPrefixed())
            m_otherUserName.Assign(answer.OtherUserName(), kNameWidth);
        (this->*parser.parse)(answer);
        break;
    }
    return TavrixWebComponent::OnUpdateSuccess(functionId);
}

int TavrixUser::OnUpdateFailure(int functionId)
{
    const int code = GetNextResponseIntToken();
    constexpr int kNameTaken = 48;
    if (functionId == TAVRIX_FN_REGISTER && code == kNameTaken && IsNextResponseStringToken("u")) {
        char name[kShortTokenSize];
        GetNextResponseToken(name, sizeof name);
        m_proposedName.Assign(name, kProposedNameWidth);
    }
    ReportFailure(functionId, code);
    return 1;
}

// 53: a key, the country.
void TavrixUser::ParseCountry(const Answer& answer)
{
    m_country.Assign(answer[1], kTextWidth);
}

// 63: entries pid^name^trophies. The count is the payload's separators,
// plus one without the prefix, so a payload ending in '|' has a last,
// empty entry (and two behind the prefix).
void TavrixUser::ParseGameList(const Answer& answer)
{
    const int count = answer.Tokens().Count() - (answer.IsPrefixed() ? 1 : 0);
    m_games.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const TavrixFields fields(answer[i], '^');
        GameEntry& game = m_games[static_cast<size_t>(i)];
        game.pid.Assign(fields[0], kTextWidth);
        game.name.Assign(fields[1], kTextWidth);
        game.trophies = fields.Int(2);
    }
}

// 64: "t", v, then, when v is not 1, "a" and x^y^z.
void TavrixUser::ParseUserState(const Answer& answer)
{
    m_state.flag = answer.Int(1) != 1;
    if (!m_state.flag || answer[2] != "a")
        return;
    const TavrixFields fields(answer[3], '^');
    m_state.first.Assign(fields[0], kTextWidth);
    m_state.second.Assign(fields[1], kTextWidth);
    m_state.value = fields.Int(2);
}

void TavrixUser::ParseUserData(const Answer& answer)
{
    m_userData.Assign(answer[0]);
}

// 67: reputation,bad,good.
void TavrixUser::ParseReputation(const Answer& answer)
{
    const TavrixFields fields(answer[0], ',');
    m_reputation = fields.Number(0);
    m_badReputation = fields.Int(1);
    m_goodReputation = fields.Int(2);
}

void TavrixUser::ParseBestScore(const Answer& answer)
{
    m_bestScore = answer.Int(0);
}

// 70: a key, the avatar id, a key, the extra: the player's own avatar, or
// the other user's behind the prefix.
void TavrixUser::ParseAvatar(const Answer& answer)
{
    const std::string id = JoinAvatarId(answer[1], answer[3]);
    if (answer.IsPrefixed())
        m_otherAvatarId.Assign(id, kPhotoAvatarWidth);
    else
        m_avatarId.Assign(id, kPhotoAvatarWidth, kAvatarIdCapacity);
}

void TavrixUser::ParseTrophyValue(const Answer& answer)
{
    m_trophyValue = answer.Int(0);
}

// 81: 14 key and value pairs; the keys are not read.
void TavrixUser::ParseUserInfo(const Answer& answer)
{
    const auto value = [&](int k) { return answer[2 * k + 1]; };
    const auto number = [&](int k) { return answer.Int(2 * k + 1); };
    m_userNumber.Assign(value(0), kNameWidth);
    m_userName.Assign(value(1), kNameWidth);
    m_email.Assign(value(2), kTextWidth);
    m_emailFlag = number(3) != 0;
    m_country.Assign(value(4), kTextWidth);
    m_avatarId.Assign(JoinAvatarId(value(5), value(6)), kTextWidth, kAvatarIdCapacity);
    m_reputation = number(7);
    m_infoExtra.first.Assign(value(8));
    m_infoExtra.second.Assign(value(9));
    m_infoExtra.flag = number(10) != 0;
    m_infoExtra.third.Assign(value(11));
    m_infoExtra.number = number(12);
    m_totalTrophy = number(13);
}

// 90: a key, the icon data, a key, a short value, a key, a number.
void TavrixUser::ParseGameIcon(const Answer& answer)
{
    m_gameIcon.data.Assign(answer[1]);
    m_gameIcon.value.Assign(answer[3], kIconValueWidth);
    m_gameIcon.number = answer.Int(5);
}

void TavrixUser::ParseAttention(const Answer& answer)
{
    m_attention.Assign(answer.Payload());
}

// 103: entries id^extra^state, one more than the payload's separators.
void TavrixUser::ParseAvatarList(const Answer& answer)
{
    const int count = answer.Tokens().Count();
    m_avatars.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const TavrixFields fields(answer[i], '^');
        AvatarEntry& avatar = m_avatars[static_cast<size_t>(i)];
        avatar.id.Assign(JoinAvatarId(fields[0], fields[1]), kTextWidth);
        avatar.state = fields.Int(2);
    }
}

int TavrixUser::getUserNumber() const
{
    return TavrixFields::ToInt(m_userNumber.View());
}

const char* TavrixUser::getUserGamePID(int i) const
{
    return TavrixTextAt(m_games, i, &GameEntry::pid);
}

const char* TavrixUser::getUserGameName(int i) const
{
    return TavrixTextAt(m_games, i, &GameEntry::name);
}

int TavrixUser::getUserGameTrophy(int i) const
{
    return TavrixValueAt(m_games, i, &GameEntry::trophies, -1);
}

const char* TavrixUser::getUserAvatarId(int i) const
{
    return TavrixTextAt(m_avatars, i, &AvatarEntry::id);
}

int TavrixUser::getUserAvatarState(int i) const
{
    return TavrixValueAt(m_avatars, i, &AvatarEntry::state, -1);
}

void TavrixUser::clearUserInformation()
{
    m_userNumber.Clear();
    m_userName.Clear();
    m_email.Clear();
    m_emailFlag = false;
    m_country.Clear();
    m_avatarId.Clear();
    m_infoExtra = InfoExtra();
    m_totalTrophy = 0;
}

void TavrixUser::clearUserState()
{
    m_state = UserState();
}

void TavrixUser::clearUserAvatarList()
{
    m_avatars.clear();
}

void TavrixUser::clearUserGameList()
{
    m_games.clear();
}

} // namespace orvix
