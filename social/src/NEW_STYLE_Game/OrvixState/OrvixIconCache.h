#pragma once
// The game and trophy icons that the trophy screen and the friend
// comparison show: kept in the picture cache as "Game-<id>.png" and
// "Trophy-<id>.png" (the PNG bytes as downloaded, names lower-cased), asked
// from the service when missing (90 for a game, 84 for a trophy) and written
// back from its answers, so each icon is downloaded once.

#include <string>
#include <string_view>

namespace orvix {

class CGLImage;
class TavrixUser;

class OrvixIconCache
{
public:
    enum Kind
    {
        Game,
        Trophy,
    };

    // The cached icon (new, the caller's); null when the cache lacks it or
    // holds bytes that do not decode (logged).
    static CGLImage* Load(Kind kind, int id);
    // The cached icon; when there is none, asks the service for it and gives
    // null.
    static CGLImage* LoadOrAsk(Kind kind, int id, TavrixUser& user);
    // The icon of a service answer (90 or 84), written to the cache; null,
    // nothing written, for an empty answer, a picture that does not lie
    // inside the answer or bytes that do not decode.
    static CGLImage* FromAnswer(Kind kind, int id, const char* data, int length);
    // The Base64 picture of an answer 90: from its third character, 5 + the
    // length of its fourth '|' field shorter than the answer; empty when that
    // slice does not lie inside the answer.
    static std::string_view GameIconText(std::string_view answer);
    // "Game-<id>.png" or "Trophy-<id>.png".
    static std::string FileName(Kind kind, int id);
};

} // namespace orvix
