/*
 * Scripts a player service with fixed answers, so that the overlay and the game's own client find
 * a complete account behind it. Each helper registers answers under function ids, and the small
 * builders at the top put the bar- and caret-separated text together. The answers are constants
 * that no request changes, so related ones must agree by hand: counts with rows, avatar names with
 * the photo, the won trophy with the trophy list. A separate function writes the configuration
 * that points a client at the local services.
 */
#include "support/DemoAccount.h"

#include "online/TavrixProtocol.h"
#include "packkit/KeyValueFileWriter.h"
#include "packkit/PngImageFile.h"
#include "support/OrvixServiceSetup.h"

#include <openssl/evp.h>

#include <cstdint>
#include <vector>

namespace testsupport {

namespace {

// Encodes bytes of any value as Base64 without line breaks; empty input gives an empty string.
std::string Base64(const std::string& bytes)
{
    // Four characters for every started group of three bytes, and one more for the zero byte that
    // EVP_EncodeBlock writes at the end. Four bytes make two groups, so 9 places are reserved.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&text[0]),
                                       reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    // The returned length leaves out the closing zero byte, so this cuts it off; it would
    // otherwise travel inside the answer. Of the 9 places in the example above, 8 remain.
    text.resize(size_t(length));
    return text;
}

// A square icon of one colour (0xRRGGBB) with a lighter frame, as PNG bytes.
std::string Icon(int side, uint32_t colour)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // The frame is two pixels wide: with a side of 64 it covers columns and rows 0, 1, 62
            // and 63.
            const bool edge = x < 2 || y < 2 || x >= side - 2 || y >= side - 2;
            const uint32_t c = edge ? 0xF0F0F0 : colour;
            // Each cast keeps the low eight bits, so 0x4060C0 becomes the bytes 40 60 C0, followed
            // by a fully opaque alpha.
            rgba.insert(rgba.end(), { uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 0xFF });
        }
    const std::vector<uint8_t> bytes = packkit::PngImageFile::encode(side, side, rgba);
    return std::string(bytes.begin(), bytes.end());
}

// A gold cup on a dark tile with a lighter frame, 48 x 48, as PNG bytes:
// the icon of every won trophy.
std::string TrophyIcon()
{
    constexpr int kSide = 48;
    const auto inCup = [](int x, int y) {
        // Folds the picture about its middle: columns 23 and 24 both give 0, and 0 and 47 both
        // give 23, so each shape below is described once and drawn symmetrically.
        const int dx = x < 24 ? 23 - x : x - 24; // from the middle column
        // The bowl is 22 pixels wide down to row 20 and then loses one on each side per row, which
        // leaves 8 pixels in row 27.
        const bool bowl = y >= 10 && y < 28 && dx < (y < 20 ? 11 : 11 - (y - 20));
        // Two full rows at the top and at the bottom with only the outer two columns between them
        // make an open ring. Distance 11 belongs to neither bowl nor handle and leaves a dark gap.
        const bool handle = y >= 12 && y < 22 && dx >= 12 && dx < 16 && (y < 14 || y >= 20 || dx >= 14);
        const bool stem = y >= 28 && y < 34 && dx < 2;
        const bool base = y >= 34 && y < 39 && dx < 9;
        return bowl || handle || stem || base;
    };
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const bool edge = x < 2 || y < 2 || x >= kSide - 2 || y >= kSide - 2;
            const uint32_t c = edge ? 0xF0F0F0 : inCup(x, y) ? 0xE8B820 : 0x283850;
            rgba.insert(rgba.end(), { uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 0xFF });
        }
    const std::vector<uint8_t> bytes = packkit::PngImageFile::encode(kSide, kSide, rgba);
    return std::string(bytes.begin(), bytes.end());
}

// Wraps a payload as a successful answer: 61 with "x" gives "f|61|r|s|x". Without a payload the
// last bar stays, so the payload field is present but empty.
std::string Success(int functionId, const std::string& payload = "")
{
    return "f|" + std::to_string(functionId) + "|r|s|" + payload;
}

// A friend's row of answer 61: state 2 online, 1 offline.
std::string FriendRow(const std::string& name, const char* country, int state, const char* language)
{
    // The row brings its own leading bar, so rows can be appended straight to the list's head.
    // Nothing is escaped: a bar or caret in a name would shift the fields after it.
    return "|1^" + name + "^" + country + "^3,1,1^7^" + std::to_string(state) + "^Skate^0^" + language + "^^x";
}

// A row of the inbox: a player's title (type 2) travels in Base64.
std::string InboxRow(int id, int type, const std::string& title, const std::string& sender, int read)
{
    // The Base64 alphabet has neither bar nor caret, so a type 2 title may contain both; other
    // titles go in as they are and must not.
    return "|" + std::to_string(id) + "^" + std::to_string(type) + "^" + (type == 2 ? Base64(title) : title) + "^" +
        sender + "^x^2009-03-07 08:05:09^" + std::to_string(read);
}

// The game's own client asks for the service's configuration first (on
// the configuration host, which the port setting sends here too), then
// whether the video site is available.
void AnswerConfiguration(ScriptedPlayerService& service)
{
    // The address handed out is the same constant that WriteLocalServiceConfiguration writes, so a
    // client that takes it from this answer stays on the local service.
    service.answer(
        TAVRIX_FN_SERVER_CONFIG,
        Success(TAVRIX_FN_SERVER_CONFIG, std::string("PentaroURL|") + kOrvixServiceUrl + "|type|2|PNPHPVerNo|3|"));
    service.answer(TAVRIX_FN_VIDEO_AVAILABLE, Success(TAVRIX_FN_VIDEO_AVAILABLE));
}

// Answers the requests around the session and the user's own data. The conditions carry the same
// "S1" as the log-in's gct field; change the two together.
void AnswerLogin(ScriptedPlayerService& service)
{
    service.answer(TAVRIX_FN_LOGIN, Success(TAVRIX_FN_LOGIN, "u|42|t|778|gct|S1|un|5"));
    service.answer(TAVRIX_FN_KEEP_ALIVE, Success(TAVRIX_FN_KEEP_ALIVE, "t|779"));
    service.answer(TAVRIX_FN_LOGOUT, Success(TAVRIX_FN_LOGOUT));
    service.answer(TAVRIX_FN_GET_CONDITIONS,
                   Success(TAVRIX_FN_GET_CONDITIONS, "x|The demo service keeps nothing you send.|y|S1"));
    // The service's notice, which the messages screen writes under every
    // player's message.
    service.answer(TAVRIX_FN_GET_ATTENTION,
                   Success(TAVRIX_FN_GET_ATTENTION, "Skate Online never asks for your password in a message."));
    service.answer(TAVRIX_FN_REGISTER, Success(TAVRIX_FN_REGISTER));
    service.answer(TAVRIX_FN_RETRIEVE_PASSWORD, Success(TAVRIX_FN_RETRIEVE_PASSWORD));
    // The keys are all "k", so the values can be told apart by their position alone; keep their
    // order. The avatar c3 with its 4 appears again in both lists of AnswerProfile.
    service.answer(TAVRIX_FN_GET_USER_INFO,
                   Success(TAVRIX_FN_GET_USER_INFO,
                           "k|5|k|alice|k|alice@demo.invalid|k|1|k|FR|k|c3|k|4|k|Alice|k|"
                           "Demo|k|1|k|2000|k|6|k|25"));
    service.answer(TAVRIX_FN_UPDATE_USER_INFO, Success(TAVRIX_FN_UPDATE_USER_INFO));
    // The picture's Base64 has one character in front of it here, while the message bodies in
    // AnswerMessages are bare Base64.
    service.answer(TAVRIX_FN_DOWNLOAD_AVATAR, Success(TAVRIX_FN_DOWNLOAD_AVATAR, "x" + Base64(Icon(64, 0x4060C0))));
    service.answer(TAVRIX_FN_GET_ADVERTISING,
                   Success(TAVRIX_FN_GET_ADVERTISING,
                           "<rss><item><title>Skate more</title><link>http://ad.invalid</link>"
                           "<fileType>png</fileType><width>200</width><height>146</height></item></rss>"));
}

void AnswerFriends(ScriptedPlayerService& service)
{
    // This 2, the 2 in the list's head and the number of rows appended to it have to agree.
    service.answer(TAVRIX_FN_COUNT_FRIENDS, Success(TAVRIX_FN_COUNT_FRIENDS, "2"));
    service.answer(TAVRIX_FN_LIST_FRIENDS,
                   Success(TAVRIX_FN_LIST_FRIENDS,
                           "x|2|y" + FriendRow(kDemoFriend, "FR", 2, "FR") + FriendRow("carol", "US", 1, "EN")));
    service.answer(TAVRIX_FN_GET_REPUTATION, Success(TAVRIX_FN_GET_REPUTATION, "3.5,1,9"));
    for (int id : { TAVRIX_FN_ASK_FRIEND, TAVRIX_FN_REMOVE_FRIEND, TAVRIX_FN_ANSWER_FRIEND, TAVRIX_FN_RATE_USER })
        service.answer(id, Success(id));
}

// The inbox holds two messages, and both the count and the list's head say so. Answers go by
// function id, so opening either message gives the same body.
void AnswerMessages(ScriptedPlayerService& service)
{
    service.answer(TAVRIX_FN_COUNT_MESSAGES, Success(TAVRIX_FN_COUNT_MESSAGES, "x^2^1^0"));
    service.answer(
        TAVRIX_FN_LIST_MESSAGES,
        Success(TAVRIX_FN_LIST_MESSAGES,
                "x|2|y" + InboxRow(11, 2, "Skate later?", kDemoFriend, 0) + InboxRow(12, 1, "Welcome", "service", 1)));
    service.answer(TAVRIX_FN_READ_MESSAGE,
                   Success(TAVRIX_FN_READ_MESSAGE, Base64("Meet me at the park after school!")));
    // A list without rows still has its head, with a count of 0.
    service.answer(TAVRIX_FN_LIST_SENT_MESSAGES, Success(TAVRIX_FN_LIST_SENT_MESSAGES, "x|0|y"));
    service.answer(TAVRIX_FN_READ_SENT_MESSAGE, Success(TAVRIX_FN_READ_SENT_MESSAGE, Base64("See you at the park.")));
    for (int id : { TAVRIX_FN_SEND_MESSAGE, TAVRIX_FN_DELETE_MESSAGE, TAVRIX_FN_DELETE_SENT_MESSAGE })
        service.answer(id, Success(id));
}

// The profile's pages: her photo is the avatar her information names, her
// avatars are two of the service's stock ones and that upload of hers (each
// downloads as the one picture 101 answers); changes and deletions succeed.
void AnswerProfile(ScriptedPlayerService& service)
{
    service.answer(TAVRIX_FN_GET_PHOTO, Success(TAVRIX_FN_GET_PHOTO, "k|c3|k|4"));
    // These records are separated by bars and have no head or leading bar, unlike the friend and
    // inbox rows.
    service.answer(TAVRIX_FN_LIST_AVATARS, Success(TAVRIX_FN_LIST_AVATARS, "s1^1^0|s2^1^0|c3^4^0"));
    for (int id : { TAVRIX_FN_CHANGE_NAME, TAVRIX_FN_CHANGE_PASSWORD, TAVRIX_FN_UPLOAD_PHOTO, TAVRIX_FN_DELETE_AVATAR })
        service.answer(id, Success(id));
}

// The trophy list is the same for whichever of the five games is asked about, and so are the two
// icons.
void AnswerTrophies(ScriptedPlayerService& service)
{
    service.answer(TAVRIX_FN_LIST_USER_GAMES,
                   Success(TAVRIX_FN_LIST_USER_GAMES, "1^Skate^60|2^Surf^30|3^Snow^20|4^Bmx^10|5^Kart^0"));
    const std::string trophies = "1^First push^Roll a metre^10^x|2^Kickflip^Land a kickflip^20^y|"
                                 "3^Grinder^Grind a rail^30^z";
    service.answer(TAVRIX_FN_LIST_GAME_TROPHIES, Success(TAVRIX_FN_LIST_GAME_TROPHIES, trophies));
    // Her one won trophy repeats the first row of the list above field by field; change both
    // together.
    service.answer(TAVRIX_FN_LIST_USER_TROPHIES,
                   Success(TAVRIX_FN_LIST_USER_TROPHIES, "1^First push^Roll a metre^10^x"));
    service.answer(TAVRIX_FN_AWARD_TROPHIES, Success(TAVRIX_FN_AWARD_TROPHIES));
    service.answer(TAVRIX_FN_GET_TROPHY_ICON, Success(TAVRIX_FN_GET_TROPHY_ICON, Base64(TrophyIcon())));
    service.answer(TAVRIX_FN_GET_GAME_ICON,
                   Success(TAVRIX_FN_GET_GAME_ICON, "k|" + Base64(Icon(57, 0x30A050)) + "|v|7"));
}

} // namespace

// No two helpers name the same function constant, so their order does not matter. The video log-in
// and the upload are not answered here; a DemoVideoSite on the same service adds them.
void ServeDemoAccount(ScriptedPlayerService& service)
{
    AnswerConfiguration(service);
    AnswerLogin(service);
    AnswerFriends(service);
    AnswerMessages(service);
    AnswerProfile(service);
    AnswerTrophies(service);
}

// The version number 3 and the service address are also what AnswerConfiguration answers, so the
// file and the service tell a client the same.
bool WriteLocalServiceConfiguration(const std::string& folder)
{
    return packkit::KeyValueFileWriter()
        .add("GGI", "7")
        .add("GameVer", "1.0.0")
        .add("PEntaroURL", kOrvixServiceUrl)
        .add("PNPHPVerNo", "3")
        .add("ChatServer", "127.0.0.1")
        .add("ChatDomian", "test.localhost")
        .add("ChatRoomDomian", "conference.test.localhost")
        .writeFile(folder + "/oconf.bar");
}

} // namespace testsupport
