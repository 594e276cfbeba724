/*
 * Gathers the raw bytes of an HTTP response in one string and answers questions about it by
 * searching that string again, keeping no parsed state beside it. The header questions look for
 * the first empty line, so ask them before RemoveHttpHeader, which leaves just the body. A chunked
 * body then goes through DecodeChunks, either to test for its final chunk or to replace the string
 * with the decoded bytes.
 */
#include "online/HttpResponseText.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

namespace {

const char kHeaderEnd[] = "\r\n\r\n";

bool EqualsNoCase(const char* a, const char* b, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        // tolower takes values of unsigned char, so a byte from 0x80 up must be cast first where
        // char is signed.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// A match must end at or before limit, and limit must not exceed the text's size because the bytes
// are read without a further check. With a needle of 7 and a limit of 10, positions 0 to 3 are
// tried.
size_t FindNoCase(const std::string& text, const char* needle, size_t limit)
{
    const size_t length = std::strlen(needle);
    if (length == 0 || limit < length)
        return std::string::npos;
    for (size_t at = 0; at + length <= limit; ++at) {
        if (EqualsNoCase(text.data() + at, needle, length))
            return at;
    }
    return std::string::npos;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The hexadecimal number at the line's start (0 when none), saturated.
size_t ChunkSize(const std::string& text, size_t from, size_t to)
{
    size_t size = 0;
    // Stops at the first character that is no hexadecimal digit, so a chunk extension is left out:
    // "1A;x=1" gives 1 * 16 + 10 = 26.
    for (size_t at = from; at < to && HexValue(text[at]) >= 0; ++at) {
        // One more digit would push the top bits out and wrap to a small size. SIZE_MAX is larger
        // than the bytes present, so DecodeChunks takes the chunk as unfinished.
        if (size > (SIZE_MAX >> 4))
            return SIZE_MAX;
        size = size * 16 + static_cast<size_t>(HexValue(text[at]));
    }
    return size;
}

} // namespace

void HttpResponseText::Truncate(int length)
{
    if (length >= 0 && length < Length())
        m_text.resize(static_cast<size_t>(length));
}

size_t HttpResponseText::HeaderEnd() const
{
    return m_text.find(kHeaderEnd);
}

bool HttpResponseText::HasHeaderEnd() const
{
    return HeaderEnd() != std::string::npos;
}

int HttpResponseText::ParseHttpHeader(const char* name) const
{
    const size_t end = HeaderEnd();
    if (end == std::string::npos || !name)
        return -1;
    const size_t at = FindNoCase(m_text, name, end);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

size_t HttpResponseText::FindField(const char* name) const
{
    // The line end in front and the colon behind hold the match to a whole field name:
    // "X-Content-Length:" is not found when Content-Length is sought.
    const std::string line = std::string("\r\n") + name + ":";
    const size_t end = HeaderEnd();
    if (end == std::string::npos)
        return std::string::npos;
    // The header's final "\r\n" belongs to its last field.
    return FindNoCase(m_text, line.c_str(), end + 2);
}

int HttpResponseText::CalculateTotalLength() const
{
    if (!HasHeaderEnd())
        return -1;
    const size_t field = FindField("Content-Length");
    if (field == std::string::npos)
        return 0;
    size_t at = field + std::strlen("\r\nContent-Length:");
    while (at < m_text.size() && (m_text[at] == ' ' || m_text[at] == '\t'))
        ++at;
    const size_t lineEnd = m_text.find("\r\n", at);
    // A value of blanks alone leaves at on the line end and is refused, rather than read as length
    // 0.
    if (lineEnd == std::string::npos || at == lineEnd)
        return -1;
    long long value = 0;
    for (; at < lineEnd && std::isdigit(static_cast<unsigned char>(m_text[at])); ++at) {
        value = value * 10 + (m_text[at] - '0');
        // Checked after each digit, so value stays far below the long long limit however many
        // digits follow. 2147483647 passes, 2147483648 gives -1.
        if (value > INT_MAX)
            return -1;
    }
    // Only blanks may follow the digits.
    for (; at < lineEnd; ++at) {
        if (m_text[at] != ' ' && m_text[at] != '\t')
            return -1;
    }
    return static_cast<int>(value);
}

bool HttpResponseText::IsChunked() const
{
    const size_t field = FindField("Transfer-Encoding");
    if (field == std::string::npos)
        return false;
    const size_t valueStart = field + std::strlen("\r\nTransfer-Encoding:");
    const size_t lineEnd = m_text.find("\r\n", valueStart);
    const std::string value = m_text.substr(valueStart, lineEnd - valueStart);
    return FindNoCase(value, "chunked", value.size()) != std::string::npos;
}

void HttpResponseText::RemoveHttpHeader()
{
    // Call this once per response: a second call would search the body for an empty line and cut
    // there as well.
    const size_t end = HeaderEnd();
    if (end != std::string::npos)
        m_text.erase(0, end + std::strlen(kHeaderEnd));
}

// Walks from size line to size line; a null body just tests for completeness. For
// "4\r\nabcd\r\n0\r\n" the first size line ends at 1, the data starts at 3 and the next size line
// at 3 + 4 + 2 = 9, where size 0 ends the walk with true.
bool HttpResponseText::DecodeChunks(const std::string& source, std::string* body)
{
    size_t line = 0;
    for (;;) {
        const size_t lineEnd = source.find("\r\n", line);
        if (lineEnd == std::string::npos)
            return false;
        const size_t size = ChunkSize(source, line, lineEnd);
        if (size == 0)
            return lineEnd > line; // an empty size line is no final chunk
        const size_t data = lineEnd + 2;
        // Cannot wrap below zero: the line end was found inside source, so data is at most
        // source.size().
        const size_t present = source.size() - data;
        if (size > present) {
            if (body)
                body->append(source, data, present);
            return false;
        }
        if (body)
            body->append(source, data, size);
        line = data + size + 2;
        if (line > source.size())
            return false;
    }
}

bool HttpResponseText::ParseChunkedContent()
{
    // Decoded into a second string because DecodeChunks reads m_text meanwhile. The swap happens
    // for an incomplete body too, so the coded form is gone and decoding cannot be resumed; use
    // IsChunkedComplete while bytes are still arriving.
    std::string body;
    const bool complete = DecodeChunks(m_text, &body);
    m_text.swap(body);
    return complete;
}

bool HttpResponseText::IsChunkedComplete() const
{
    return DecodeChunks(m_text, nullptr);
}
