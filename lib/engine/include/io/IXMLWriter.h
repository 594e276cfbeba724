#pragma once
// A writer of XML text from wide strings. Element and attribute texts are
// escaped as needed; names are written as given.

#include "IReferenceCounted.h"

namespace engine {
namespace io {

class IXMLWriter : public virtual IReferenceCounted
{
public:
    // <?xml version="1.0" encoding="UTF-8"?> and a line break.
    virtual void writeXMLHeader() = 0;

    // An opening tag with up to two attributes (a pair is written when its
    // name is not null), or an empty element when empty is true.
    virtual void writeElement(const wchar_t* name, bool empty = false, const wchar_t* attribute1Name = nullptr,
                              const wchar_t* attribute1Value = nullptr, const wchar_t* attribute2Name = nullptr,
                              const wchar_t* attribute2Value = nullptr) = 0;
    virtual void writeClosingTag(const wchar_t* name) = 0;
    virtual void writeText(const wchar_t* text) = 0;
    virtual void writeComment(const wchar_t* comment) = 0;
    virtual void writeLineBreak() = 0;
};

} // namespace io
} // namespace engine
