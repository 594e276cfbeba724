// Feeds arbitrary bytes to the overlay screens' own readers of service and
// peer texts. The first byte picks the reader, the rest is the text:
// 'L' a login answer (and the same bytes as a conditions answer), 'R' an
// RSS advert (and its elements), 'T' a trophy list, 'F' a pack string used
// as a format (in every form a caller fills it), 'C' a chat-room message
// body (read, and its text written back and read again), 'N' a peer's nick
// in the chat's notices, 'D' a message's creation time as the date text of
// every language, 'H' a message body's web link, 'I' a game-icon answer
// (its picture cut out and decoded), anything else Base64,
// decoded, encoded again and decoded back to the same bytes, and decoded
// in place as a message title.

#include "NEW_STYLE_Game/FormatPackString.h"
#include "NEW_STYLE_Game/OrvixAdvert.h"
#include "NEW_STYLE_Game/OrvixBase64.h"
#include "NEW_STYLE_Game/OrvixState/ChatBody.h"
#include "NEW_STYLE_Game/OrvixState/LoginServiceText.h"
#include "NEW_STYLE_Game/OrvixState/MessageText.h"
#include "NEW_STYLE_Game/OrvixState/OrvixIconCache.h"
#include "NEW_STYLE_Game/OrvixState/TrophyInfo.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

void LoginAnswer(const std::string& text)
{
    const orvix::LoginAnswer answer = orvix::ReadLoginAnswer(text.c_str(), int(text.size()));
    if (answer.conditionsStamp.size() > size_t(orvix::kConditionsStampLength))
        std::abort();
    const orvix::ConditionsAnswer conditions = orvix::ReadConditionsAnswer(text.c_str(), int(text.size()));
    if (conditions.stamp.size() > size_t(orvix::kConditionsStampLength) || conditions.text.size() > text.size())
        std::abort();
}

void Advert(const std::string& text)
{
    orvix::OrvixAdvert advert;
    orvix::ReadAdvert(text.c_str(), advert);
    for (const char* tag : { "item", "title", "a", "" }) {
        char out[16];
        std::memset(out, 0, sizeof out);
        orvix::getXMLContent(out, sizeof out, text.c_str(), tag);
        if (out[sizeof out - 1] != '\0')
            std::abort();
    }
}

void TrophyList(const std::string& text)
{
    int count = 0;
    std::unique_ptr<orvix::TrophyInfo[]> list(orvix::processTrophyList(text.c_str(), int(text.size()), count));
    long sum = 0;
    for (int i = 0; i < count; ++i)
        sum += list[i].id + list[i].points +
            long(std::strlen(list[i].name) + std::strlen(list[i].description) + std::strlen(list[i].extra));
    volatile long sink = sum + orvix::HasTheTrophy(list.get(), count, int(text.size()));
    (void)sink;
}

// The cut lies inside the answer, from its third character.
void GameIcon(const std::string& text)
{
    const std::string_view picture = orvix::OrvixIconCache::GameIconText(text);
    if (picture.empty())
        return;
    if (picture.data() != text.data() + 2 || picture.size() > text.size() - 2)
        std::abort();
    char* bytes = nullptr;
    int length = 0;
    orvix::base64_decode(picture.data(), int(picture.size()), bytes, length);
    if (length < 0 || size_t(length) > picture.size())
        std::abort();
    delete[] bytes;
}

void Base64(const std::string& text)
{
    char* bytes = nullptr;
    int length = 0;
    orvix::base64_decode(text.data(), int(text.size()), bytes, length);
    char* encoded = nullptr;
    int encodedLength = 0;
    orvix::base64_encode(bytes, length, encoded, encodedLength);
    char* again = nullptr;
    int againLength = 0;
    orvix::base64_decode(encoded, encodedLength, again, againLength);
    if (againLength != length || std::memcmp(again, bytes, size_t(length)) != 0)
        std::abort();
    delete[] bytes;
    delete[] encoded;
    delete[] again;

    std::string title = text.c_str();
    const size_t titleLength = title.size();
    orvix::base64_decode_in_place(&title[0]);
    if (std::strlen(title.c_str()) > titleLength)
        std::abort();
}

// Each caller's form, into a buffer with a guard byte behind it.
void PackFormat(const std::string& text)
{
    char out[33];
    out[32] = 0x5A;
    const std::string longText(300, 'x');
    const int lengths[] = {
        orvix::FormatPackString(out, 32, text.c_str(), longText.c_str()),
        orvix::FormatPackString(out, 32, text.c_str(), "a", longText.c_str()),
        orvix::FormatPackString(out, 32, text.c_str(), -2147483647 - 1),
    };
    for (int length : lengths)
        if (length < 0 || length > 31)
            std::abort();
    if (out[32] != 0x5A || std::strlen(out) > 31)
        std::abort();
}

void RoomMessage(const std::string& text)
{
    const orvix::ChatBody read = orvix::ReadChatBody(text.c_str());
    if (read.color < 0 || read.color > 7 || read.text < text.c_str() || read.text > text.c_str() + text.size())
        std::abort();
    char body[256];
    const int length = orvix::WriteChatBody(body, sizeof body, read.color, read.text);
    if (length < 0 || length > 255 || std::strlen(body) != size_t(length))
        std::abort();
    const orvix::ChatBody again = orvix::ReadChatBody(body);
    if (again.color != read.color || std::strncmp(again.text, read.text, std::strlen(again.text)) != 0)
        std::abort();
}

// The joined, left and disconnected notices and the add-friend question,
// each in its buffer with a guard byte behind it.
void Notices(const std::string& nick)
{
    char notice[65];
    notice[64] = 0x5A;
    for (const char* format : { "S172 %s", "S160 %s", "%s%s%d %s" })
        if (orvix::FormatPackString(notice, 64, format, nick.c_str()) > 63 || notice[64] != 0x5A)
            std::abort();
    char question[257];
    question[256] = 0x5A;
    if (orvix::FormatPackString(question, 256, "S202 %s?", nick.c_str()) > 255 || question[256] != 0x5A)
        std::abort();
}

// Each language's date in a row's buffer, with a guard byte behind it.
void DateText(const std::string& text)
{
    for (int language = -1; language <= 6; ++language) {
        char out[33];
        out[32] = 0x5A;
        out[0] = '\0';
        orvix::GetDateTimeStrByLang(text.c_str(), out, 32, language);
        if (out[32] != 0x5A || std::strlen(out) > 31)
            std::abort();
    }
}

// The link lies within the text and holds no blank.
void Link(const std::string& text)
{
    int start = 0, end = 0;
    orvix::checkHttpLink(text.c_str(), start, end);
    if (start == -1 && end == -1)
        return;
    const int length = int(std::strlen(text.c_str()));
    if (start < 0 || end < start + 7 || end > length ||
        std::strcspn(text.c_str() + start, "\r\n\t ") < size_t(end - start))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 1 << 20)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0]) {
    case 'L':
        LoginAnswer(text);
        break;
    case 'R':
        Advert(text);
        break;
    case 'T':
        TrophyList(text);
        break;
    case 'F':
        PackFormat(text);
        break;
    case 'C':
        RoomMessage(text);
        break;
    case 'N':
        Notices(text);
        break;
    case 'D':
        DateText(text);
        break;
    case 'H':
        Link(text);
        break;
    case 'I':
        GameIcon(text);
        break;
    default:
        Base64(text);
        break;
    }
    return 0;
}
