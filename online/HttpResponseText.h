#pragma once
// The bytes of one HTTP response as they arrive: the header is found and
// removed, its length fields read, and a chunked body decoded. Every read is
// bounded by the bytes present, whatever the server sent.

#include <string>

class HttpResponseText
{
public:
    void Clear() { m_text.clear(); }
    void Append(const char* bytes, int count) { m_text.append(bytes, static_cast<size_t>(count)); }
    const std::string& Text() const { return m_text; }
    int Length() const { return static_cast<int>(m_text.size()); }
    void Truncate(int length);

    // Whether the whole header (up to the empty line) has arrived.
    bool HasHeaderEnd() const;
    // The position of the name in the header, compared without regard to
    // case; -1 when absent or when the header has not ended.
    int ParseHttpHeader(const char* name) const;
    // The Content-Length value (any case): -1 when the header has not ended
    // or the value is not a length, 0 when there is no such field.
    int CalculateTotalLength() const;
    // Whether the header says "Transfer-Encoding: chunked".
    bool IsChunked() const;
    // Keeps the text after the header's empty line.
    void RemoveHttpHeader();
    // Decodes the body from the chunked transfer coding in place; each chunk
    // is bounded by the bytes present. True when the final chunk was read.
    bool ParseChunkedContent();
    // Whether the chunked body has reached its final chunk, without decoding it.
    bool IsChunkedComplete() const;

private:
    size_t HeaderEnd() const;
    // Finds a field line "\r\nName:" without regard to case; npos when absent.
    size_t FindField(const char* name) const;
    static bool DecodeChunks(const std::string& source, std::string* body);

    std::string m_text;
};
