#pragma once
// The login screen's readers of service texts, each bounded by its
// caller's buffers whatever the service sends: the fields of the login and
// conditions answers, the advert's RSS "item", and the language codes the
// service uses.

#include <string>

namespace orvix {

struct OrvixAdvert;

// The service's language code of each language slot.
extern const char* const LANG_FOR_SERVER[6];
// The picture row of each language slot in the sprite's per-language buttons.
extern const int UNO_LANG_MAP[6];

// Longest conditions stamp kept, in characters.
constexpr int kConditionsStampLength = 127;

// What a login answer carries beside the user id and time stamp: the stamp
// of the current service conditions ("gct") and the user number ("un").
struct LoginAnswer
{
    bool hasConditionsStamp = false;
    std::string conditionsStamp;
    bool hasUserNumber = false;
    std::string userNumber;
};
// Reads '|'-separated key and value fields of the first length characters
// (up to a zero byte); the stamp cut to kConditionsStampLength.
LoginAnswer ReadLoginAnswer(const char* data, int length);

// The conditions answer: field 1 the text (whole), field 3 the stamp (cut).
struct ConditionsAnswer
{
    std::string text;
    std::string stamp;
};
ConditionsAnswer ReadConditionsAnswer(const char* data, int length);
// Why a stored conditions stamp is none the answers could have given (too
// long, or a zero byte, a '|' or a control character in it); empty when it
// could be one.
std::string ConditionsStampDamage(const std::string& stamp);

// Copies into out (outSize bytes with the terminator; the caller clears it)
// what lies between the first "<tag" (whatever follows the name) and the
// next "</tag" after it, from behind the opening's '>'. Nothing without an
// opening or a closing tag. The copy ends at outSize - 1 characters.
void getXMLContent(char* out, int outSize, const char* xml, const char* tag);
// Fills the advert from the RSS text's first "item"; false, logged, when
// the text has none.
bool ReadAdvert(const char* rss, OrvixAdvert& advert);

// The first language slot of the code; 0 for an unknown or null code.
int getLangIndexFromServer(const char* code);

} // namespace orvix
