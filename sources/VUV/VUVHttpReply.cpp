/*
 * Parses an HTTP answer incrementally, however the network cuts it up. Bytes collect in the head
 * until its blank line, the head is then parsed in one go, and later bytes are copied to the
 * caller's buffer. Every step works only while the progress is Reading; Complete and Refused are
 * final, and the first refusal's reason stays. The end comes from the declared length, or from
 * close() when none was declared.
 */
#include "VUV/VUVHttpReply.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace vuv {

namespace {

const char kHeadEnd[] = "\r\n\r\n";

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Strips spaces and tabs at both ends: " 42 " has its first kept character at 1 and its last at 2,
// giving "42". Blank text gives an empty string.
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Empty text fails too, so an empty Content-Length is refused and std::stoull gets at least one
// digit.
bool allDigits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

} // namespace

VUVHttpReply::VUVHttpReply(uint8_t* body, size_t capacity) : m_body(body), m_capacity(capacity) { }

VUVHttpReply::Progress VUVHttpReply::refuse(const char* why)
{
    m_why = why;
    return m_progress = Refused;
}

// One chunk may hold the end of the head and the start of the body: the loop stops right after the
// separator, and what is left of the chunk goes to takeBody.
VUVHttpReply::Progress VUVHttpReply::receive(const uint8_t* data, size_t size)
{
    size_t used = 0;
    while (m_progress == Reading && !m_headEnded && used < size)
        takeHeadByte(data[used++]);
    if (m_progress == Reading && m_headEnded)
        takeBody(data + used, size - used);
    return m_progress;
}

void VUVHttpReply::takeHeadByte(uint8_t byte)
{
    if (m_head.size() >= kMaxHead) {
        refuse("the answer's head is too long");
        return;
    }
    m_head.push_back(static_cast<char>(byte));
    // m_match is below 4 here, because the head stops taking bytes once the separator is whole.
    // After CR LF CR, another CR sets it back to 1, and LF CR LF then completes the match.
    if (byte == static_cast<uint8_t>(kHeadEnd[m_match]))
        ++m_match;
    else
        m_match = byte == '\r' ? 1 : 0; // the breaking CR may begin the separator
    if (m_match < 4)
        return;
    m_headEnded = true;
    parseHead();
    // A declared length of 0 leaves nothing to wait for, so the answer is complete without the
    // peer closing.
    if (m_progress == Reading && m_lengthKnown && m_contentLength == 0)
        m_progress = Complete;
}

void VUVHttpReply::parseHead()
{
    size_t start = 0;
    // Leaves out the four separator bytes; the last header line ends exactly here, and the next
    // start, two further on, ends the loop.
    const size_t end = m_head.size() - 4;
    for (bool first = true; start <= end && m_progress == Reading; first = false) {
        size_t lineEnd = m_head.find("\r\n", start);
        if (lineEnd == std::string::npos || lineEnd > end)
            lineEnd = end;
        const std::string line = m_head.substr(start, lineEnd - start);
        if (first)
            parseStatusLine(line);
        else
            parseHeader(line);
        start = lineEnd + 2;
    }
}

// "HTTP/d.d SSS[ reason]"
void VUVHttpReply::parseStatusLine(const std::string& line)
{
    // The shortest line accepted is 12 characters, such as "HTTP/1.0 200", with the code at 9 to
    // 11. The size test comes first because the others index into the line; the code lies between
    // 100 and 999.
    if (line.size() < 12 || line.compare(0, 5, "HTTP/") != 0 || !std::isdigit(static_cast<unsigned char>(line[5])) ||
        line[6] != '.' || !std::isdigit(static_cast<unsigned char>(line[7])) || line[8] != ' ' ||
        !allDigits(line.substr(9, 3)) || (line.size() > 12 && line[12] != ' ') || line[9] == '0') {
        refuse("the answer has no status line");
        return;
    }
    m_status = std::stoi(line.substr(9, 3));
}

void VUVHttpReply::parseHeader(const std::string& line)
{
    // A stray CR (a head ended by CR LF CR CR LF CR LF) makes no header.
    if (line.find_first_not_of(" \t\r") == std::string::npos)
        return;
    const size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) {
        refuse("the answer has a malformed header");
        return;
    }
    // Header names are matched without regard to case, so "Content-Length" and "content-length"
    // are the same.
    const std::string name = lowerCase(line.substr(0, colon));
    const std::string value = trimmed(line.substr(colon + 1));
    if (name == "transfer-encoding" && lowerCase(value) != "identity")
        refuse("the answer is chunked");
    else if (name == "content-length")
        takeContentLength(value);
}

void VUVHttpReply::takeContentLength(const std::string& value)
{
    // Nineteen digits always fit 64 bits; any length that long is refused anyway.
    if (!allDigits(value) || value.size() > 19) {
        refuse("the answer's Content-Length is not a number");
        return;
    }
    const uint64_t length = std::stoull(value);
    // A repeated header is accepted when it gives the same length, since the body's end is then
    // still unambiguous.
    if (m_lengthKnown && length != m_contentLength) {
        refuse("the answer has two Content-Lengths");
    } else if (length > m_capacity) {
        // Checked before the length is stored, so a stored length always fits the buffer.
        refuse("the answer's body is too large");
    } else {
        m_lengthKnown = true;
        m_contentLength = length;
    }
}

void VUVHttpReply::takeBody(const uint8_t* data, size_t size)
{
    // Bytes past the declared length are dropped: with 10 declared and 8 held, a chunk of 5 adds
    // only 2.
    if (m_lengthKnown)
        size = std::min<uint64_t>(size, m_contentLength - m_length);
    // Without a declared length this is the only guard on the buffer. The subtraction cannot wrap,
    // as m_length never exceeds the capacity.
    if (size > m_capacity - m_length) {
        refuse("the answer's body is too large");
        return;
    }
    std::memcpy(m_body + m_length, data, size);
    m_length += size;
    if (m_lengthKnown && m_length == m_contentLength)
        m_progress = Complete;
}

VUVHttpReply::Progress VUVHttpReply::close()
{
    if (m_progress != Reading)
        return m_progress;
    if (!m_headEnded)
        return refuse("the connection closed before the answer's head ended");
    // A full body would already have made the progress Complete, so a known length here means
    // bytes are lacking. Without one, the close itself marks the end.
    if (m_lengthKnown)
        return refuse("the connection closed before the whole body came");
    return m_progress = Complete;
}

} // namespace vuv
