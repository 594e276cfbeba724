#pragma once
// The engine's XML reader. It takes the whole file at creation and decodes
// it to code points once: UTF-8 (with or without its byte-order mark), or
// UTF-16 and UTF-32 of either byte order when a byte-order mark says so.
// Malformed markup never reads outside the text: an unterminated construct
// ends at the end of the text.

#include "core/array.h"
#include "core/string.h"
#include "io/IReadFile.h"
#include "io/IXMLReader.h"

namespace engine {
namespace io {

template <class Char>
class CXMLReader : public IXMLReaderBase<Char>
{
public:
    // The text as code points; the reader takes it over.
    explicit CXMLReader(core::array<u32>&& text);

    bool read() override;
    EXML_NODE getNodeType() const override { return m_type; }
    const Char* getNodeName() const override { return m_name.c_str(); }
    const Char* getNodeData() const override { return m_data.c_str(); }
    bool isEmptyElement() const override { return m_emptyElement; }

    u32 getAttributeCount() const override { return m_attributeCount; }
    const Char* getAttributeName(u32 index) const override;
    const Char* getAttributeValue(u32 index) const override;
    const Char* getAttributeValue(const Char* name) const override;
    const Char* getAttributeValueSafe(const Char* name) const override;
    s32 getAttributeValueAsInt(const Char* name) const override;
    f32 getAttributeValueAsFloat(const Char* name) const override;

private:
    struct SAttribute
    {
        core::string<Char> name;
        core::string<Char> value;
    };

    bool startsWith(const c8* markup) const;
    bool atNameEnd() const;
    void skipWhiteSpace();
    // Moves past the next occurrence of the terminator, or to the end.
    void skipPast(const c8* terminator);

    // Each fills the node fields from the markup at the current position.
    bool parseText();
    void parseDelimited(u32 openingLength, const c8* terminator, EXML_NODE type);
    void parseClosingTag();
    void parseOpeningTag();
    void parseAttribute();
    core::string<Char>& nextAttributeSlot(const core::string<Char>& name);

    void readName(core::string<Char>& out);
    // The range [begin, end) with character and entity references replaced.
    void decodeRange(u32 begin, u32 end, core::string<Char>& out) const;
    // The code point of the reference at position, 0 when it is none; sets
    // the position after it.
    u32 decodeReference(u32& position, u32 end) const;
    void startNode(EXML_NODE type);

    core::array<u32> m_text;
    u32 m_position = 0;

    EXML_NODE m_type = EXN_NONE;
    core::string<Char> m_name;
    core::string<Char> m_data;
    bool m_emptyElement = false;
    // Slots are kept between elements so that reading reuses their storage.
    core::array<SAttribute> m_attributes;
    u32 m_attributeCount = 0;
};

// Null for a null file, one that cannot be read whole, or one beyond the
// size limit of XML files (logged). The reader does not keep the file.
IXMLReaderBase<wchar_t>* createXMLReader(IReadFile* file);
IXMLReaderBase<c8>* createXMLReaderUTF8(IReadFile* file);

} // namespace io
} // namespace engine
