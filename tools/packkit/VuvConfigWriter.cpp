/*
 * Serialises the catalogue's configuration into ByteWriters, each function appending fields in a
 * fixed order with no tags between them, so the order of the calls is the format. config repeats
 * record for each game and demodata repeats demoFile for each file; both parts can also be called
 * alone to append to a caller's writer.
 */
#include "packkit/VuvConfigWriter.h"

#include <openssl/evp.h>

#include <cstdio>

#include <cassert>

namespace packkit {

namespace {

// A fixed-size field: the text cut or zero-padded.
std::string field(const std::string& text, size_t size)
{
    // "AB" in 4 bytes becomes A, B, 0, 0; text that fills the field has no terminator.
    std::string out = text.substr(0, size);
    out.resize(size, '\0');
    return out;
}

void shortText(ByteWriter& out, const std::string& text)
{
    assert(text.size() <= 127 && "lengths are signed bytes");
    out.int8(uint8_t(text.size())).raw(text);
}

} // namespace

ByteWriter VuvConfigWriter::vuvdata(const std::string& gameCode, const std::string& version,
                                    const std::vector<std::string>& languages)
{
    ByteWriter out;
    out.raw(field(gameCode, 4)).int8(0).raw(field(version, 6)).int8(uint8_t(languages.size()));
    for (const std::string& language : languages)
        out.raw(field(language, 2));
    return out;
}

void VuvConfigWriter::record(ByteWriter& out, const Game& game)
{
    out.raw(field(game.code, 4)).raw(field(game.demoCode, 4));
    for (int32_t priority : game.priority)
        out.int32(priority);
    // All six lengths come before the first text, so the two loops cannot be merged.
    for (const std::string& text : game.text)
        out.int32(int32_t(text.size()));
    for (const std::string& text : game.text)
        out.raw(text);
    out.raw(field(game.md5, 32));
    shortText(out, game.url);
    shortText(out, game.fileName);
}

ByteWriter VuvConfigWriter::config(const std::vector<Game>& games)
{
    ByteWriter out;
    out.raw("v1.4.0").int32(int32_t(games.size()));
    for (const Game& game : games)
        record(out, game);
    return out;
}

void VuvConfigWriter::demoFile(ByteWriter& out, const DemoFile& file)
{
    out.string(file.name).int32(int32_t(file.data.size())).raw(file.data);
}

ByteWriter VuvConfigWriter::demodata(int32_t gameCount, const std::vector<DemoFile>& files)
{
    ByteWriter out;
    // Written as given and not checked against the files, so the caller must keep the two in step.
    out.int32(gameCount);
    for (const DemoFile& file : files)
        demoFile(out, file);
    return out;
}

std::string VuvConfigWriter::md5(const std::vector<uint8_t>& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A failed digest gives an empty string, which record would store as 32 zero bytes.
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr))
        return {};
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // Two digits and the terminator.
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", digest[i]);
        hex += pair;
    }
    return hex;
}

} // namespace packkit
