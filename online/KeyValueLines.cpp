/*
 * Splits text into key and value lines for a visitor, and loads whole configuration files after
 * checking that they look intact. ReadFile opens, measures and reads the file through the table it
 * is given, then lets Damage judge the bytes. Read does no such check itself, so a caller passes
 * it the contents once ReadFile has returned Read.
 */
#include "online/KeyValueLines.h"

#include <cstring>

namespace {

std::string TrimLeadingBlanks(const char* from, const char* to, size_t limit)
{
    // Skips spaces but not tabs. The limit applies after this, so leading blanks do not use up the
    // allowed length.
    while (from < to && *from == ' ')
        ++from;
    const size_t length = static_cast<size_t>(to - from);
    return std::string(from, length < limit ? length : limit);
}

} // namespace

void KeyValueLines::Read(const char* text, size_t length, const Visitor& visit)
{
    const char* line = text;
    const char* end = text + length;
    while (line < end) {
        const void* newline = std::memchr(line, '\n', static_cast<size_t>(end - line));
        const char* next = newline ? static_cast<const char*>(newline) : end;
        const char* lineEnd = next;
        if (lineEnd > line && lineEnd[-1] == '\r')
            --lineEnd;
        // A line holding just a CR is empty by now and ends the reading too. A line of spaces is
        // not empty and reaches the visitor with an empty key and value.
        if (lineEnd == line)
            return;
        // The first colon splits the line: "a: b:c" gives key "a" and value "b:c".
        const void* colon = std::memchr(line, ':', static_cast<size_t>(lineEnd - line));
        const char* keyEnd = colon ? static_cast<const char*>(colon) : lineEnd;
        const char* valueStart = colon ? keyEnd + 1 : lineEnd;
        visit(TrimLeadingBlanks(line, keyEnd, kMaxKeyLength), TrimLeadingBlanks(valueStart, lineEnd, kMaxValueLength));
        line = newline ? next + 1 : end;
    }
}

std::string KeyValueLines::Damage(const char* text, size_t length)
{
    if (length == 0)
        return "it is empty";
    int line = 1;
    for (size_t i = 0; i < length; ++i) {
        // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, do not turn negative and count
        // as control characters.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n')
            ++line;
        else if ((c < 0x20 && c != '\r' && c != '\t') || c == 0x7f)
            return "line " + std::to_string(line) + " holds the control character " + std::to_string(c);
    }
    if (text[length - 1] != '\n')
        return "its last line has no line end, the file is cut short";
    return std::string();
}

KeyValueLines::FileState KeyValueLines::ReadFile(const char* path, std::string* contents, PNFileTable& files,
                                                 std::string* damage)
{
    // The damage text doubles as the success flag below, so a reason left from an earlier call
    // must go first. When the file cannot be opened, contents keeps what it held.
    damage->clear();
    const int file = files.Open(path, "rb");
    if (!file)
        return FileState::Missing;
    const int length = files.GetLength(file);
    if (length < 0) {
        *damage = "its length cannot be told";
    } else if (length > kMaxFileSize) {
        *damage = "it holds " + std::to_string(length) + " bytes, more than " + std::to_string(kMaxFileSize);
    } else {
        // The length was checked before this, so at most 65536 bytes are reserved. With an element
        // size of 1 the read count is a byte count, and a short read shows as a difference.
        contents->resize(static_cast<size_t>(length));
        if (length > 0 && files.Read(&(*contents)[0], 1, length, file) != length)
            *damage = "it cannot be read whole";
        else
            *damage = Damage(contents->data(), contents->size());
    }
    // Reached by good and damaged files alike, so the slot is given back either way.
    files.Close(file);
    if (damage->empty())
        return FileState::Read;
    contents->clear();
    return FileState::Damaged;
}
