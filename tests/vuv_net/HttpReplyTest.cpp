// The reading of an answer: the head matcher, status line and headers, and
// the body's framing and bound, whole or a byte at a time.
#include "VUV/VUVHttpReply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vuv::VUVHttpReply;

// Feeds prepared answers to VUVHttpReply and compares the outcome with a table. read() hands over
// the bytes piece by piece while the reply is still reading, then closes it and copies progress,
// status and body out of its local buffer. Every answer goes through in three piece sizes, so the
// result must not depend on where the network cuts it.
struct Read
{
    VUVHttpReply::Progress progress;
    int status;
    std::string body;
};

// Feeds the answer in pieces of `piece` bytes, then the close.
Read read(const std::string& answer, size_t piece, size_t capacity = 64)
{
    // The reply writes into this buffer, so it is declared first and outlives the reply. Its size
    // is also the bound for the body.
    std::vector<uint8_t> body(capacity);
    VUVHttpReply reply(body.data(), capacity);
    for (size_t at = 0; at < answer.size() && reply.progress() == VUVHttpReply::Reading; at += piece)
        reply.receive(reinterpret_cast<const uint8_t*>(answer.data()) + at, std::min(piece, answer.size() - at));
    // Without a Content-Length the close ends the body and completes the answer; with one, a close
    // before that many bytes refuses it.
    reply.close();
    return { reply.progress(), reply.status(), std::string(body.begin(), body.begin() + long(reply.bodyLength())) };
}

TEST(VuvHttpReply, ReadsAnswersWholeOrAByteAtATime)
{
    const VUVHttpReply::Progress ok = VUVHttpReply::Complete, refused = VUVHttpReply::Refused;
    // A refused answer keeps status 200 when its status line was good and a header or the body
    // failed. The head longer than kMaxHead gives 0 despite its good first line, as the status is
    // taken only from a finished head.
    const struct
    {
        std::string answer;
        VUVHttpReply::Progress progress;
        int status;
        std::string body;
    } cases[] = {
        { "HTTP/1.0 200 OK\r\n\r\nbody", ok, 200, "body" },
        { "HTTP/1.1 404 Not Found\r\nServer: x\r\n\r\nmissing", ok, 404, "missing" },
        // The CR that breaks a match begins the separator.
        { "HTTP/1.0 200 OK\r\n\r\r\n\r\nbody", ok, 200, "body" },
        { "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabcdef", ok, 200, "abc" },
        { "HTTP/1.0 200 OK\r\ncontent-length:  0 \r\n\r\nignored", ok, 200, "" },
        { "HTTP/1.0 200\r\n\r\n", ok, 200, "" },
        { "HTTP/1.1 100 Continue\r\nContent-Length: 2\r\n\r\nok", ok, 100, "ok" },
        { "HTTP/1.0 099 Low\r\n\r\n", refused, 0, "" },
        { "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nshort", refused, 200, "" },
        { "HTTP/1.0 200 OK\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd", refused, 200, "" },
        { "HTTP/1.0 200 OK\r\nContent-Length: -3\r\n\r\nabc", refused, 200, "" },
        { "HTTP/1.0 200 OK\r\nContent-Length: 3x\r\n\r\nabc", refused, 200, "" },
        { "HTTP/1.0 200 OK\r\nContent-Length: 00000000000000000003\r\n\r\nabc", refused, 200, "" },
        { "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", refused, 200, "" },
        { "HTTP/1.0 200 OK\r\nno colon\r\n\r\n", refused, 200, "" },
        { "garbage\r\n\r\nbody", refused, 0, "" },
        { "HTTP/1.0 20x OK\r\n\r\n", refused, 0, "" },
        { "HTTP/1.0 200 OK\r\n\n\nbody", refused, 0, "" },
        { "", refused, 0, "" },
        // The body's bound: 64 bytes here.
        { "HTTP/1.0 200 OK\r\n\r\n" + std::string(64, 'x'), ok, 200, std::string(64, 'x') },
        { "HTTP/1.0 200 OK\r\n\r\n" + std::string(65, 'x'), refused, 200, "" },
        { "HTTP/1.0 200 OK\r\nContent-Length: 65\r\n\r\n", refused, 200, "" },
        { "HTTP/1.0 200 OK\r\nX: " + std::string(VUVHttpReply::kMaxHead, 'x') + "\r\n\r\n", refused, 0, "" },
    };
    for (const auto& c : cases) {
        // The size plus one sends everything in a single call and is never zero, even for the
        // empty answer; a zero piece would not advance the loop in read().
        for (size_t piece : { c.answer.size() + 1, size_t(1), size_t(7) }) {
            const Read r = read(c.answer, piece);
            EXPECT_EQ(r.progress, c.progress) << c.answer.substr(0, 80) << " in pieces of " << piece;
            EXPECT_EQ(r.status, c.status) << c.answer.substr(0, 80);
            // The body counts only for a complete answer; the empty strings in the refused rows
            // are not compared.
            if (c.progress == VUVHttpReply::Complete) {
                EXPECT_EQ(r.body, c.body) << c.answer.substr(0, 80);
            }
        }
    }
}

} // namespace
