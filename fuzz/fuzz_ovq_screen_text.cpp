// Feeds arbitrary bytes to the overlay screens' own readers of service and
// peer texts. The first byte picks the reader, the rest is the text:
// 'L' a login answer (and the same bytes as a conditions answer), 'R' an
// RSS advert (and its elements), 'T' a trophy list, anything else Base64,
// decoded, encoded again and decoded back to the same bytes.
#include "FuzzQuiet.h"

#include "NEW_STYLE_Game/OrvixAdvert.h"
#include "NEW_STYLE_Game/OrvixBase64.h"
#include "NEW_STYLE_Game/OrvixState/LoginServiceText.h"
#include "NEW_STYLE_Game/OrvixState/TrophyInfo.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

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
        sum += list[i].id + list[i].points + long(std::strlen(list[i].name) + std::strlen(list[i].description) +
                                                   std::strlen(list[i].extra));
    volatile long sink = sum + orvix::HasTheTrophy(list.get(), count, int(text.size()));
    (void)sink;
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
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SilenceGameLog();
    return 0;
}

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
    default:
        Base64(text);
        break;
    }
    return 0;
}
