#pragma once
// What the trophy and comparison tests write and read: tiny PNG icons,
// their Base64 text in the service's answers, and the requests the service
// received, described by the fields that name a game, trophy or user.

#include "NEW_STYLE_Game/OrvixBase64.h"
#include "packkit/PngImageFile.h"
#include "support/ScriptedPlayerService.h"

#include <cstdint>
#include <string>
#include <vector>

namespace trophytest {

// A square, opaque PNG picture: its top half in one colour (0xRRGGBB), its
// bottom half in another.
inline std::string Png(int side, uint32_t top, uint32_t bottom)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const uint32_t c = y < side / 2 ? top : bottom;
            rgba.insert(rgba.end(), { uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 0xFF });
        }
    const std::vector<uint8_t> bytes = packkit::PngImageFile::encode(side, side, rgba);
    return std::string(bytes.begin(), bytes.end());
}
inline std::string Png(int side, uint32_t colour)
{
    return Png(side, colour, colour);
}

inline std::string Base64(const std::string& bytes)
{
    char* text = nullptr;
    int length = 0;
    orvix::base64_encode(bytes.data(), int(bytes.size()), text, length);
    const std::string encoded(text, size_t(length));
    delete[] text;
    return encoded;
}

// The data of answer 90: two characters, the picture, then "|v|" and the
// fourth field.
inline std::string GameIconData(const std::string& png, const std::string& field = "7")
{
    return "k|" + Base64(png) + "|v|" + field;
}

// A request as its id followed by the values of its p (game), t (trophy)
// and n (user) fields that it has, each after a ':'.
inline std::string Described(const std::string& text, int id)
{
    std::string described = std::to_string(id);
    for (const char* key : { "|p|", "|t|", "|n|" }) {
        const size_t at = text.find(key);
        if (at == std::string::npos)
            continue;
        const size_t start = at + 3;
        described += ":" + text.substr(start, text.find('|', start) - start);
    }
    return described;
}

// The requests since the count began, described (keep-alives and avatars
// left out).
inline std::vector<std::string>
RequestsDescribed(const std::vector<testsupport::ScriptedPlayerService::Request>& received)
{
    std::vector<std::string> asked;
    for (const auto& request : received)
        if (request.fields.size() > 1 && request.fields[1] != "16" && request.fields[1] != "101")
            asked.push_back(Described(request.text, std::stoi(request.fields[1])));
    return asked;
}

} // namespace trophytest
