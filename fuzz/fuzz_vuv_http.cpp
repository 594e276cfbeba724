// Feeds arbitrary bytes to the catalogue's answer reading and to its demo
// size-file check. The first byte picks the piece size the answer arrives in
// (1 to 64 bytes, so heads split anywhere) and the body buffer's capacity; the
// rest is the answer, which is then closed. Whatever it holds, the reader
// must stop inside its buffer with one clear outcome, and the size-file check
// must answer for the same bytes taken as a size file.
#include "VUV/VUVHttpReply.h"
#include "VUV/VUVTrace.h"
#include "VUV/VUVUpdater.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vuv::setTraceSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t piece = 1 + data[0] % 64;
    const size_t capacity = 16u << (data[0] % 8);
    ++data;
    --size;

    std::vector<uint8_t> body(capacity);
    vuv::VUVHttpReply reply(body.data(), capacity);
    for (size_t at = 0; at < size && reply.progress() == vuv::VUVHttpReply::Reading; at += piece)
        reply.receive(data + at, piece < size - at ? piece : size - at);
    const vuv::VUVHttpReply::Progress progress = reply.close();
    if (reply.bodyLength() > capacity || (progress == vuv::VUVHttpReply::Reading))
        std::abort();
    if (progress == vuv::VUVHttpReply::Complete && (reply.status() < 100 || reply.status() > 999))
        std::abort();

    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t sum = size * 7919;
    if (vuv::VUVUpdater::sizeFileMatches(text, "EN", sum) && text.find(std::to_string(sum)) != text.find("EN") + 3)
        std::abort();
    return 0;
}
