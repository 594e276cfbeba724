#pragma once
// The catalogue's configuration files. "vuvdata": this game's 4-letter code
// and a zero, the data version in a 6-byte zero-padded field, a signed-byte
// language count and the 2-letter language codes. The configuration
// ("VUVConfig", "VUVCFG_<lang>_<country>"): "v1.4.0", a 32-bit record count,
// then per game: code and demo code (4 bytes each), four 32-bit priorities,
// six 32-bit text lengths, the six per-country texts, a 32-byte MD5, a
// signed-byte length and the URL, a signed-byte length and the file name.
// "demodata": a 32-bit game count, then per game (1 + 2 x languages) file
// records, each a 32-bit name length, the name, a 32-bit data length and the
// data. Little-endian.

#include "packkit/ByteWriter.h"

#include <string>
#include <vector>

namespace packkit {

class VuvConfigWriter
{
public:
    struct Game
    {
        std::string code; // 4 characters
        std::string demoCode = "XXXX";
        int32_t priority[4] = {}; // catalogue, cover pages 0, 1, 2
        // Per-country lists "US:5;FR:4;": ratings count, rating, demo ratings
        // count, demo rating, demo price, price.
        std::string text[6];
        std::string md5 = std::string(32, '0');
        std::string url;
        std::string fileName;
    };

    struct DemoFile
    {
        std::string name;
        std::vector<uint8_t> data;
    };

    static ByteWriter vuvdata(const std::string& gameCode, const std::string& version,
                              const std::vector<std::string>& languages);
    static void record(ByteWriter& out, const Game& game);
    static ByteWriter config(const std::vector<Game>& games);
    static void demoFile(ByteWriter& out, const DemoFile& file);
    // Files in order; the reader groups them by game.
    static ByteWriter demodata(int32_t gameCount, const std::vector<DemoFile>& files);
    // A pack's checksum as the configuration gives it: 32 upper-case
    // hexadecimal digits of its MD5.
    static std::string md5(const std::vector<uint8_t>& bytes);
};

} // namespace packkit
