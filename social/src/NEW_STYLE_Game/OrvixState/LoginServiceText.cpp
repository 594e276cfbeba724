/*
 * Parses service replies in two ways: '|'-separated answers are walked field by field over a
 * length-bounded view, and advert RSS is read by searching for tags. Results are copies, so they
 * do not point into the reply. getXMLContent writes no terminator and leaves its buffer alone when
 * a tag is missing, so ReadAdvert goes through Element, which zeroes the buffer first.
 */
#include "NEW_STYLE_Game/OrvixState/LoginServiceText.h"

#include "Core/Logs.h"
#include "NEW_STYLE_Game/OrvixAdvert.h"
#include "Online/PN_API.h"

#include <cstring>
#include <string_view>

namespace orvix {

// "EN" stands twice, so looking it up yields slot 0 and never slot 1.
const char* const LANG_FOR_SERVER[6] = { "EN", "EN", "DE", "FR", "IT", "ES" };
const int UNO_LANG_MAP[6] = { 0, 0, 1, 2, 4, 3 };

namespace {

constexpr char kSeparator = '|';
constexpr int kItemSize = 1024;
// At most nine characters and the terminator, so a number read here stays within a 32-bit int.
constexpr int kNumberSize = 10;

std::string_view Bounded(const char* data, int length)
{
    if (!data || length <= 0)
        return {};
    return std::string_view(data, strnlen(data, size_t(length)));
}

// Calls f(field) for each '|'-separated field; stops when f returns false.
template <typename F>
void ForEachField(std::string_view text, F f)
{
    size_t start = 0;
    // The "<=" delivers an empty last field too: "a|" yields "a" and "", and an empty text yields
    // one empty field. After the last field start is size + 1, which ends the loop.
    while (start <= text.size()) {
        const size_t end = std::min(text.find(kSeparator, start), text.size());
        if (!f(text.substr(start, end - start)))
            return;
        start = end + 1;
    }
}

std::string Cut(std::string_view text, int length)
{
    return std::string(text.substr(0, size_t(length)));
}

// The element's text into a zeroed buffer of N bytes.
template <int N>
void Element(const char* xml, const char* tag, char (&out)[N])
{
    std::memset(out, 0, N);
    getXMLContent(out, N, xml, tag);
}

int NumberElement(const char* xml, const char* tag)
{
    char number[kNumberSize];
    Element(xml, tag, number);
    return PN_API_ATOI(number);
}

} // namespace

LoginAnswer ReadLoginAnswer(const char* data, int length)
{
    LoginAnswer answer;
    enum
    {
        NONE,
        STAMP,
        NUMBER
    } next = NONE;
    ForEachField(Bounded(data, length), [&](std::string_view field) {
        if (next == STAMP) {
            answer.hasConditionsStamp = true;
            answer.conditionsStamp = Cut(field, kConditionsStampLength);
        } else if (next == NUMBER) {
            answer.hasUserNumber = true;
            answer.userNumber = std::string(field);
        }
        // A value is never itself taken for a key: in "gct|un|un|42" the first "un" is the stamp
        // and the second announces the number 42. A key in last place sets nothing.
        next = next == NONE && field == "gct" ? STAMP : next == NONE && field == "un" ? NUMBER : NONE;
        return true;
    });
    return answer;
}

ConditionsAnswer ReadConditionsAnswer(const char* data, int length)
{
    ConditionsAnswer answer;
    int index = 0;
    ForEachField(Bounded(data, length), [&](std::string_view field) {
        if (index == 1)
            answer.text = std::string(field);
        else if (index == 3)
            answer.stamp = Cut(field, kConditionsStampLength);
        return ++index <= 3;
    });
    return answer;
}

std::string ConditionsStampDamage(const std::string& stamp)
{
    if (stamp.size() > size_t(kConditionsStampLength))
        return "it holds " + std::to_string(stamp.size()) + " bytes, more than a stamp's " +
            std::to_string(kConditionsStampLength);
    for (size_t i = 0; i < stamp.size(); ++i) {
        // Unsigned, because where char is signed a byte above 0x7F would be negative and be
        // reported as a control character.
        const unsigned char c = static_cast<unsigned char>(stamp[i]);
        if (c < 0x20 || c == 0x7F || c == kSeparator)
            return "byte " + std::to_string(i + 1) + " is " + std::to_string(c) + ", which no stamp holds";
    }
    return std::string();
}

void getXMLContent(char* out, int outSize, const char* xml, const char* tag)
{
    if (!out || outSize <= 0 || !xml || !tag)
        return;
    const std::string_view text(xml);
    // The name is searched without its '>' so that an opening with attributes is found; a longer
    // name that begins with the tag matches as well.
    const std::string opening = std::string("<") + tag;
    const size_t open = text.find(opening);
    if (open == std::string_view::npos)
        return;
    const size_t start = text.find('>', open + opening.size());
    if (start == std::string_view::npos)
        return;
    const size_t close = text.find(std::string("</") + tag, start + 1);
    if (close == std::string_view::npos)
        return;
    const size_t length = std::min(close - (start + 1), size_t(outSize - 1));
    text.copy(out, length, start + 1);
}

bool ReadAdvert(const char* rss, OrvixAdvert& advert)
{
    char item[kItemSize];
    // Narrowed to the item first, because an RSS channel has a title, description and link of its
    // own that could be found before the item's. Only the item's first 1023 characters are
    // searched.
    Element(rss, "item", item);
    if (!item[0]) {
        Logs::errorf("overlay: an advert without an item");
        return false;
    }
    Element(item, "title", advert.title);
    Element(item, "description", advert.description);
    Element(item, "link", advert.link);
    Element(item, "fileType", advert.fileType);
    advert.attachmentId = NumberElement(item, "attachment_id");
    advert.fileSize = NumberElement(item, "fileSize");
    advert.width = NumberElement(item, "width");
    advert.height = NumberElement(item, "height");
    advert.times = NumberElement(item, "times");
    return true;
}

int getLangIndexFromServer(const char* code)
{
    for (int slot = 0; code && slot < 6; ++slot)
        if (std::strcmp(LANG_FOR_SERVER[slot], code) == 0)
            return slot;
    return 0;
}

} // namespace orvix
