#pragma once
// A pull reader of XML text: each read() steps to the next element start,
// element end, text, comment or CDATA section. Empty elements (<a/>) give no
// element end of their own, so isEmptyElement() tells the caller not to wait
// for one. The XML declaration, processing instructions and document-type
// declarations are skipped. Text that is only white space is skipped too.
//
// Char is wchar_t (IXMLReader) or c8 (IXMLReaderUTF8, text in UTF-8).

#include "IReferenceCounted.h"

namespace engine {
namespace io {

enum EXML_NODE
{
    EXN_NONE,
    EXN_ELEMENT,
    EXN_ELEMENT_END,
    EXN_TEXT,
    EXN_COMMENT,
    EXN_CDATA,
    EXN_UNKNOWN
};

template <class Char>
class IXMLReaderBase : public virtual IReferenceCounted
{
public:
    // False at the end of the text.
    virtual bool read() = 0;
    virtual EXML_NODE getNodeType() const = 0;

    // Element names for elements and element ends; "" for the others.
    virtual const Char* getNodeName() const = 0;
    // The text of texts, comments and CDATA sections, entities replaced.
    virtual const Char* getNodeData() const = 0;
    virtual bool isEmptyElement() const = 0;

    virtual u32 getAttributeCount() const = 0;
    // Null for an index past the end.
    virtual const Char* getAttributeName(u32 index) const = 0;
    virtual const Char* getAttributeValue(u32 index) const = 0;
    // Null when the current element has no such attribute.
    virtual const Char* getAttributeValue(const Char* name) const = 0;
    // "" when the current element has no such attribute.
    virtual const Char* getAttributeValueSafe(const Char* name) const = 0;
    // 0 when missing or not a number.
    virtual s32 getAttributeValueAsInt(const Char* name) const = 0;
    virtual f32 getAttributeValueAsFloat(const Char* name) const = 0;
};

using IXMLReader = IXMLReaderBase<wchar_t>;
using IXMLReaderUTF8 = IXMLReaderBase<c8>;

} // namespace io
} // namespace engine
