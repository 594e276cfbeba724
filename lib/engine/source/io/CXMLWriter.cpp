/*
 * Builds XML as UTF-8 in a pending buffer and passes it to the file in larger pieces. The public
 * calls turn their strings into markup through the raw and escaping helpers, which append to the
 * buffer. It is written out after a line break that finds it at 4096 bytes or more, and when the
 * writer is destroyed. A non-empty element raises the depth until its closing tag, so callers must
 * pair the two.
 */
#include "io/CXMLWriter.h"

#include "io/CTextEncoding.h"

namespace engine {
namespace io {

namespace {

// Pending text is written out once it grows past this.
constexpr u32 FlushSize = 4096;

} // namespace

CXMLWriter::CXMLWriter(IWriteFile* file) : m_file(file)
{
    m_file->grab();
}

CXMLWriter::~CXMLWriter()
{
    // Text still pending needs the file, so this comes before the reference is given up.
    flush();
    m_file->drop();
}

void CXMLWriter::writeXMLHeader()
{
    writeRaw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    writeLineBreak();
}

void CXMLWriter::writeElement(const wchar_t* name, bool empty, const wchar_t* attribute1Name,
                              const wchar_t* attribute1Value, const wchar_t* attribute2Name,
                              const wchar_t* attribute2Value)
{
    if (!name)
        return;
    writeIndentation();
    writeRaw("<");
    writeRaw(name);
    writeAttribute(attribute1Name, attribute1Value);
    writeAttribute(attribute2Name, attribute2Value);
    writeRaw(empty ? " />" : ">");
    writeLineBreak();
    if (!empty)
        ++m_depth;
}

void CXMLWriter::writeClosingTag(const wchar_t* name)
{
    if (!name)
        return;
    // Lowering the depth first lines the tag up with its opening one. The depth is unsigned, so
    // without the guard an unpaired closing tag would wrap it to 4294967295 and ask for as many
    // tabs.
    if (m_depth > 0)
        --m_depth;
    writeIndentation();
    writeRaw("</");
    writeRaw(name);
    writeRaw(">");
    writeLineBreak();
}

// No line break follows, so a closing tag written next stays on the text's line without tabs.
void CXMLWriter::writeText(const wchar_t* text)
{
    writeIndentation();
    writeEscaped(text);
}

void CXMLWriter::writeComment(const wchar_t* comment)
{
    writeIndentation();
    writeRaw("<!--");
    // "--" may not appear inside a comment.
    for (const wchar_t* c = comment; c && *c; ++c) {
        // Skipping each dash that has another after it keeps the last of a run: "a---b" becomes
        // "a-b".
        if (*c == L'-' && c[1] == L'-')
            continue;
        CTextEncoding::appendUTF8(m_pending, u32(*c));
    }
    writeRaw("-->");
    writeLineBreak();
}

void CXMLWriter::writeLineBreak()
{
    writeRaw("\n");
    // Has to follow writeRaw, which clears the flag.
    m_lineStart = true;
    if (m_pending.size() >= FlushSize)
        flush();
}

void CXMLWriter::writeIndentation()
{
    if (!m_lineStart)
        return;
    for (u32 i = 0; i < m_depth; ++i)
        m_pending += '\t';
    m_lineStart = false;
}

// A null name leaves the attribute out; a null value gives an empty one, as in name="".
void CXMLWriter::writeAttribute(const wchar_t* name, const wchar_t* value)
{
    if (!name)
        return;
    writeRaw(" ");
    writeRaw(name);
    writeRaw("=\"");
    writeEscaped(value);
    writeRaw("\"");
}

void CXMLWriter::writeEscaped(const wchar_t* text)
{
    for (const wchar_t* c = text; c && *c; ++c) {
        switch (*c) {
        case L'&':
            writeRaw("&amp;");
            break;
        case L'<':
            writeRaw("&lt;");
            break;
        case L'>':
            writeRaw("&gt;");
            break;
        case L'"':
            writeRaw("&quot;");
            break;
        case L'\'':
            writeRaw("&apos;");
            break;
        default:
            CTextEncoding::appendUTF8(m_pending, u32(*c));
            break;
        }
    }
}

void CXMLWriter::writeRaw(const wchar_t* text)
{
    CTextEncoding::appendUTF8(m_pending, text);
    m_lineStart = false;
}

void CXMLWriter::writeRaw(const c8* text)
{
    m_pending += text;
    m_lineStart = false;
}

void CXMLWriter::flush()
{
    if (!m_pending.empty())
        m_file->write(m_pending.c_str(), m_pending.size());
    m_pending = "";
}

IXMLWriter* createXMLWriter(IWriteFile* file)
{
    return file ? new CXMLWriter(file) : nullptr;
}

} // namespace io
} // namespace engine
