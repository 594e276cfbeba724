#pragma once
// The answer to one of the catalogue's HTTP/1.0 requests, read from the bytes
// as they arrive: the head ends at the first CR LF CR LF (a byte that breaks
// a partial match may start the next one), its status line and headers are
// parsed, and the body goes into the caller's buffer, framed by its
// Content-Length or else by the close. An answer that cannot be read as one,
// that is chunked, or whose body does not fit the buffer is refused, with the
// reason in why().

#include <cstddef>
#include <cstdint>
#include <string>

namespace vuv {

class VUVHttpReply
{
public:
    // The longest head read before the answer is refused.
    static constexpr size_t kMaxHead = 16 * 1024;

    enum Progress
    {
        Reading,
        Complete,
        Refused
    };

    // body: where the body goes, capacity bytes; it must outlive the reply.
    VUVHttpReply(uint8_t* body, size_t capacity);

    // Takes the next received bytes; once Complete or Refused, the rest is ignored.
    Progress receive(const uint8_t* data, size_t size);
    // The peer closed the connection: Complete when what came is a whole answer.
    Progress close();

    Progress progress() const { return m_progress; }
    // Valid once the head has ended.
    int status() const { return m_status; }
    size_t bodyLength() const { return m_length; }
    const char* why() const { return m_why; }

private:
    void takeHeadByte(uint8_t byte);
    void parseHead();
    void parseStatusLine(const std::string& line);
    void parseHeader(const std::string& line);
    void takeContentLength(const std::string& value);
    void takeBody(const uint8_t* data, size_t size);
    Progress refuse(const char* why);

    uint8_t* m_body;
    size_t m_capacity;
    Progress m_progress = Reading;
    std::string m_head;
    int m_match = 0; // bytes of CR LF CR LF matched so far
    bool m_headEnded = false;
    int m_status = 0;
    bool m_lengthKnown = false;
    uint64_t m_contentLength = 0;
    size_t m_length = 0;
    const char* m_why = "";
};

} // namespace vuv
