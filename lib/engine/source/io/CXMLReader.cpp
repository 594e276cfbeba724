/*
 * Pulls XML nodes one at a time from a file that is read whole and decoded into code points
 * beforehand. Each call to read looks at the markup at m_position, hands it to the matching parser
 * and leaves the position just after what was consumed. The parsers fill the current node's name,
 * data and attributes, which the getters then expose until the next read replaces them. The parser
 * is lenient: broken markup is stepped over or cut off at the end of the text and does not raise
 * an error.
 */
#include "io/CXMLReader.h"

#include "io/CTextEncoding.h"
#include "os/Printer.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace engine {
namespace io {

namespace {

// Scene and settings files are small; anything beyond this is not one.
constexpr s32 MaximalFileSize = 16 * 1024 * 1024;

bool isWhiteSpace(u32 c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

void appendCodePoint(core::stringw& out, u32 codePoint)
{
    // One wide character holds a whole code point, since CTextEncoding asserts a four-byte
    // wchar_t.
    out += wchar_t(codePoint);
}

void appendCodePoint(core::stringc& out, u32 codePoint)
{
    CTextEncoding::appendUTF8(out, codePoint);
}

template <class Char>
bool textEquals(const core::string<Char>& text, const Char* other)
{
    return text == other;
}

// The text with everything outside ASCII as '?', for the C number parsers.
template <class Char>
core::stringc narrow(const Char* text)
{
    core::stringc result;
    // The '?' also ends a number for the parsers, so digits before a foreign character still
    // count.
    for (; *text; ++text)
        result += (u32(*text) < 0x80) ? c8(*text) : '?';
    return result;
}

u32 hexDigit(u32 c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Larger than any digit of either base, so the caller's comparison with the base refuses it.
    return 16;
}

bool readWhole(IReadFile* file, core::array<u32>& text)
{
    const s32 size = file->getSize();
    // Checked before the buffer is sized, so an oversized file costs no memory.
    if (size < 0 || size > MaximalFileSize) {
        os::Printer::log("XML file is too large to read", file->getFileName(), ELL_ERROR);
        return false;
    }
    core::array<u8> bytes;
    bytes.set_used(u32(size));
    // A short read rejects the file as a whole; no partial text is parsed.
    if (!file->seek(0) || file->read(bytes.pointer(), u32(size)) != size)
        return false;
    // Every code point comes from at least one byte, so the byte count is enough room for the
    // decoded text.
    text.reallocate(u32(size));
    CTextEncoding::decode(bytes.pointer(), u32(size), text);
    return true;
}

template <class Char>
CXMLReader<Char>* createReader(IReadFile* file)
{
    core::array<u32> text;
    if (!file || !readWhole(file, text))
        return nullptr;
    return new CXMLReader<Char>(std::move(text));
}

} // namespace

template <class Char>
CXMLReader<Char>::CXMLReader(core::array<u32>&& text) : m_text(std::move(text))
{
}

template <class Char>
bool CXMLReader<Char>::read()
{
    // Blank text, processing instructions and declarations produce no node, so the loop goes round
    // again after them.
    for (;;) {
        if (m_position >= m_text.size()) {
            // Clears the last node, so its name and attributes are not reported after the end.
            startNode(EXN_NONE);
            return false;
        }
        if (m_text[m_position] != '<') {
            if (parseText())
                return true;
        } else if (startsWith("<!--")) {
            parseDelimited(4, "-->", EXN_COMMENT);
            return true;
        } else if (startsWith("<![CDATA[")) {
            parseDelimited(9, "]]>", EXN_CDATA);
            return true;
        } else if (startsWith("<?")) {
            skipPast("?>");
        } else if (startsWith("<!")) {
            // The comment and CDATA tests must come before this one, because their openings also
            // begin with "<!".
            skipPast(">");
        } else if (startsWith("</")) {
            parseClosingTag();
            return true;
        } else {
            parseOpeningTag();
            return true;
        }
    }
}

template <class Char>
const Char* CXMLReader<Char>::getAttributeName(u32 index) const
{
    // Slots from m_attributeCount on may still hold attributes of an earlier element, so that
    // count is the limit and not the array's size.
    return index < m_attributeCount ? m_attributes[index].name.c_str() : nullptr;
}

template <class Char>
const Char* CXMLReader<Char>::getAttributeValue(u32 index) const
{
    return index < m_attributeCount ? m_attributes[index].value.c_str() : nullptr;
}

template <class Char>
const Char* CXMLReader<Char>::getAttributeValue(const Char* name) const
{
    if (!name)
        return nullptr;
    // With duplicate names the first one wins.
    for (u32 i = 0; i < m_attributeCount; ++i)
        if (textEquals(m_attributes[i].name, name))
            return m_attributes[i].value.c_str();
    return nullptr;
}

template <class Char>
const Char* CXMLReader<Char>::getAttributeValueSafe(const Char* name) const
{
    // Static, so the returned pointer stays valid after the call.
    static const Char empty[1] = { 0 };
    const Char* value = getAttributeValue(name);
    return value ? value : empty;
}

template <class Char>
s32 CXMLReader<Char>::getAttributeValueAsInt(const Char* name) const
{
    const core::stringc text = narrow(getAttributeValueSafe(name));
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // Out-of-range numbers are clamped: "3000000000" gives INT_MAX. ERANGE covers platforms where
    // long has only 32 bits; there strtol returns its own limit, whose sign picks the side. A
    // missing attribute reads as empty text and gives 0.
    if (errno == ERANGE || value > INT_MAX || value < INT_MIN)
        return value < 0 ? INT_MIN : INT_MAX;
    return s32(value);
}

template <class Char>
f32 CXMLReader<Char>::getAttributeValueAsFloat(const Char* name) const
{
    return std::strtof(narrow(getAttributeValueSafe(name)).c_str(), nullptr);
}

template <class Char>
bool CXMLReader<Char>::startsWith(const c8* markup) const
{
    u32 position = m_position;
    // Running out of text counts as no match, so callers may test at any position.
    for (; *markup; ++markup, ++position)
        if (position >= m_text.size() || m_text[position] != u32(u8(*markup)))
            return false;
    return true;
}

template <class Char>
bool CXMLReader<Char>::atNameEnd() const
{
    if (m_position >= m_text.size())
        return true;
    const u32 c = m_text[m_position];
    return isWhiteSpace(c) || c == '/' || c == '>' || c == '=';
}

template <class Char>
void CXMLReader<Char>::skipWhiteSpace()
{
    while (m_position < m_text.size() && isWhiteSpace(m_text[m_position]))
        ++m_position;
}

template <class Char>
void CXMLReader<Char>::skipPast(const c8* terminator)
{
    // If the terminator is absent this stops at the end of the text, and the second loop then
    // advances nothing.
    while (m_position < m_text.size() && !startsWith(terminator))
        ++m_position;
    for (; *terminator && m_position < m_text.size(); ++terminator)
        ++m_position;
}

template <class Char>
void CXMLReader<Char>::startNode(EXML_NODE type)
{
    m_type = type;
    m_name = "";
    m_data = "";
    m_emptyElement = false;
    // Only the count is reset. The slots stay allocated, and nextAttributeSlot reuses them for the
    // next element.
    m_attributeCount = 0;
}

template <class Char>
bool CXMLReader<Char>::parseText()
{
    const u32 begin = m_position;
    bool blank = true;
    for (; m_position < m_text.size() && m_text[m_position] != '<'; ++m_position)
        blank = blank && isWhiteSpace(m_text[m_position]);
    // The position already stands on the next '<' or at the end, so read can simply carry on.
    if (blank)
        return false;
    startNode(EXN_TEXT);
    decodeRange(begin, m_position, m_data);
    return true;
}

template <class Char>
void CXMLReader<Char>::parseDelimited(u32 openingLength, const c8* terminator, EXML_NODE type)
{
    startNode(type);
    m_position += openingLength;
    const u32 begin = m_position;
    while (m_position < m_text.size() && !startsWith(terminator))
        ++m_position;
    // Copied without decoding references: "&amp;" in a comment or CDATA section keeps its five
    // characters.
    for (u32 i = begin; i < m_position; ++i)
        appendCodePoint(m_data, m_text[i]);
    skipPast(terminator);
}

template <class Char>
void CXMLReader<Char>::parseClosingTag()
{
    startNode(EXN_ELEMENT_END);
    m_position += 2;
    readName(m_name);
    // Drops whatever stands between the name and the bracket, such as blanks.
    skipPast(">");
}

template <class Char>
void CXMLReader<Char>::parseOpeningTag()
{
    startNode(EXN_ELEMENT);
    ++m_position;
    readName(m_name);
    for (;;) {
        skipWhiteSpace();
        // An unfinished tag is still reported as an element, with the attributes gathered so far.
        if (m_position >= m_text.size())
            return;
        if (m_text[m_position] == '>') {
            ++m_position;
            return;
        }
        // Must be tested before parseAttribute, which would step over the '/' as a stray character
        // and lose the empty-element flag.
        if (startsWith("/>")) {
            m_emptyElement = true;
            m_position += 2;
            return;
        }
        parseAttribute();
    }
}

template <class Char>
void CXMLReader<Char>::parseAttribute()
{
    core::string<Char> name;
    readName(name);
    // The caller has ruled out blanks, '>' and the end. Without the step the position would never
    // change, and the loop in parseOpeningTag would not finish.
    if (name.empty()) {
        ++m_position; // a stray '/' or '=': step over it
        return;
    }
    // The reference points into m_attributes, so no slot may be added while it is in use. The
    // value starts empty and stays so for an attribute without '='.
    core::string<Char>& value = nextAttributeSlot(name);
    skipWhiteSpace();
    if (m_position >= m_text.size() || m_text[m_position] != '=')
        return;
    ++m_position;
    skipWhiteSpace();
    if (m_position >= m_text.size())
        return;
    const u32 quote = m_text[m_position];
    if (quote == '"' || quote == '\'') {
        const u32 begin = ++m_position;
        // Only the same kind of quote ends the value, so the other kind may appear inside it.
        while (m_position < m_text.size() && m_text[m_position] != quote)
            ++m_position;
        decodeRange(begin, m_position, value);
        // The closing quote is missing when the text ran out first.
        if (m_position < m_text.size())
            ++m_position;
    } else {
        const u32 begin = m_position;
        while (m_position < m_text.size() && !isWhiteSpace(m_text[m_position]) && m_text[m_position] != '>')
            ++m_position;
        decodeRange(begin, m_position, value);
    }
}

template <class Char>
core::string<Char>& CXMLReader<Char>::nextAttributeSlot(const core::string<Char>& name)
{
    // The array grows only when an element has more attributes than there are slots from earlier
    // ones.
    if (m_attributeCount == m_attributes.size())
        m_attributes.push_back(SAttribute());
    SAttribute& slot = m_attributes[m_attributeCount++];
    slot.name = name;
    slot.value = "";
    return slot.value;
}

template <class Char>
void CXMLReader<Char>::readName(core::string<Char>& out)
{
    out = "";
    for (; !atNameEnd(); ++m_position)
        appendCodePoint(out, m_text[m_position]);
}

template <class Char>
void CXMLReader<Char>::decodeRange(u32 begin, u32 end, core::string<Char>& out) const
{
    out = "";
    for (u32 position = begin; position < end;) {
        if (m_text[position] == '&') {
            u32 after = position;
            // Zero means no valid reference. The '&' is then copied as it stands, so "a & b" comes
            // through unchanged.
            if (const u32 codePoint = decodeReference(after, end)) {
                appendCodePoint(out, codePoint);
                position = after;
                continue;
            }
        }
        appendCodePoint(out, m_text[position++]);
    }
}

template <class Char>
u32 CXMLReader<Char>::decodeReference(u32& position, u32 end) const
{
    // The longest reference worth reading: "&#x10FFFF;".
    constexpr u32 longest = 10;
    u32 semicolon = position + 1;
    // The limit keeps a lone '&' from searching the rest of a long text for a semicolon.
    while (semicolon < end && semicolon - position < longest && m_text[semicolon] != ';')
        ++semicolon;
    if (semicolon >= end || m_text[semicolon] != ';')
        return 0;
    core::stringc name;
    for (u32 i = position + 1; i < semicolon; ++i)
        name += m_text[i] < 0x80 ? c8(m_text[i]) : '?';
    u32 codePoint = 0;
    if (name == "lt")
        codePoint = '<';
    else if (name == "gt")
        codePoint = '>';
    else if (name == "amp")
        codePoint = '&';
    else if (name == "quot")
        codePoint = '"';
    else if (name == "apos")
        codePoint = '\'';
    else if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const u32 base = hex ? 16 : 10;
        u32 first = hex ? 2 : 1;
        // Refuses "&#x;", which has a prefix but no digits.
        if (first >= name.size())
            return 0;
        for (; first < name.size(); ++first) {
            const u32 digit = hexDigit(u8(name[first]));
            // Testing the value before each multiplication keeps it far from overflowing 32 bits,
            // however many digits there are. For "#x41" it becomes 4 and then 4 * 16 + 1 = 65,
            // which is 'A'.
            if (digit >= base || codePoint > 0x10FFFF)
                return 0;
            codePoint = codePoint * base + digit;
        }
        if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return 0;
    }
    // The position moves only on success. An unknown name or "&#0;" leaves it alone and returns 0.
    if (codePoint)
        position = semicolon + 1;
    return codePoint;
}

// The member templates are defined in this source file, so these instantiations provide their code
// for both character types.
template class CXMLReader<wchar_t>;
template class CXMLReader<c8>;

IXMLReaderBase<wchar_t>* createXMLReader(IReadFile* file)
{
    return createReader<wchar_t>(file);
}

IXMLReaderBase<c8>* createXMLReaderUTF8(IReadFile* file)
{
    return createReader<c8>(file);
}

} // namespace io
} // namespace engine
