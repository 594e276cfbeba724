/*
 * Checks how a collected HTTP response is read: its header fields, the announced body length and
 * the decoding of chunked bodies. Text goes in through Append, and the methods then inspect or
 * rewrite that one buffer, so inspection has to come before RemoveHttpHeader or
 * ParseChunkedContent changes it.
 */
#include "online/HttpResponseText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

HttpResponseText response(const std::string& text)
{
    HttpResponseText r;
    r.Append(text.data(), static_cast<int>(text.size()));
    return r;
}

TEST(HttpResponseText, ContentLengthInAnyCase)
{
    struct Case
    {
        const char* text;
        int length;
    };
    // A finished header without the field gives 0, but an unfinished header or a number that is
    // negative, not numeric or too large for an int gives -1. In the last case the field follows
    // the empty line, so it is body text and does not count.
    const Case cases[] = {
        { "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", 5 },
        { "HTTP/1.1 200 OK\r\ncontent-length:12\r\n\r\n", 12 },
        { "HTTP/1.1 200 OK\r\nCONTENT-LENGTH:   0  \r\n\r\n", 0 },
        { "HTTP/1.1 200 OK\r\nX: 1\r\n\r\n", 0 },
        { "HTTP/1.1 200 OK\r\nContent-Length: 5", -1 },
        { "HTTP/1.1 200 OK\r\nContent-Length: five\r\n\r\n", -1 },
        { "HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\n", -1 },
        { "HTTP/1.1 200 OK\r\nContent-Length: -3\r\n\r\n", -1 },
        { "HTTP/1.1 200 OK\r\n\r\nContent-Length: 5\r\n\r\n", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(response(c.text).CalculateTotalLength(), c.length) << c.text;
    // The result is the offset of the field's name: 15 characters of status line and 2 of line end
    // make 17.
    EXPECT_EQ(response("HTTP/1.1 200 OK\r\ncontent-length: 1\r\n\r\n").ParseHttpHeader("Content-Length"), 17);
    EXPECT_EQ(response("HTTP/1.1 200 OK\r\n\r\nContent-Length").ParseHttpHeader("Content-Length"), -1);
}

TEST(HttpResponseText, RemovesTheHeaderAndSeesChunkedBodies)
{
    HttpResponseText r = response("HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n5\r\nhello\r\n");
    EXPECT_TRUE(r.IsChunked());
    r.RemoveHttpHeader();
    EXPECT_EQ(r.Text(), "5\r\nhello\r\n");
    EXPECT_FALSE(r.IsChunkedComplete());
    // The whole field name must match, not just its tail.
    EXPECT_FALSE(response("HTTP/1.1 200 OK\r\nX-Transfer-Encoding: chunked\r\n\r\n").IsChunked());
}

TEST(HttpResponseText, DecodesChunksBoundedByTheBytesPresent)
{
    struct Case
    {
        const char* body;
        const char* decoded;
        bool complete;
    };
    // Sizes are hexadecimal, so "A" takes ten bytes. "ff" announces 255 but only five follow:
    // those five are kept and the body counts as incomplete. Only a zero-size chunk completes a
    // body.
    const Case cases[] = {
        { "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n", "hello world", true },
        { "5;ext=1\r\nhello\r\n0\r\nTrailer: x\r\n\r\n", "hello", true },
        { "A\r\n0123456789\r\n0\r\n\r\n", "0123456789", true },
        { "ff\r\nshort", "short", false },
        { "ffffffffffffffffffffffff\r\nabc", "abc", false },
        { "5\r\nhello", "hello", false },
        { "\r\nhello", "", false },
        { "no size line", "", false },
        { "", "", false },
    };
    for (const Case& c : cases) {
        HttpResponseText r = response(c.body);
        // Asked before decoding, because ParseChunkedContent replaces the chunked text with the
        // decoded one even when it returns false.
        EXPECT_EQ(r.IsChunkedComplete(), c.complete) << c.body;
        EXPECT_EQ(r.ParseChunkedContent(), c.complete) << c.body;
        EXPECT_EQ(r.Text(), c.decoded) << c.body;
    }
}

} // namespace
