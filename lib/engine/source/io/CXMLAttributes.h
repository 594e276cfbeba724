#pragma once
// The XML form of an attribute list, as scene files hold it:
//
//   <attributes>
//       <int name="Id" value="-1" />
//       <vector3d name="Position" value="0, 1.5, 0" />
//   </attributes>
//
// One element per attribute, named after its type: int, float, bool,
// string, enum, color (hex AARRGGBB), colorf, vector3d, quaternion, texture
// (the texture's name). An enumeration is read back as a string holding its
// literal, which the enumeration readers of the list understand.

#include "core/string.h"

namespace engine {
namespace video {
class IVideoDriver;
}
namespace io {

class IAttributes;
class IXMLWriter;

template <class Char>
class IXMLReaderBase;

class CXMLAttributes
{
public:
    // An "attributes" element with the list.
    static void write(IXMLWriter* writer, const IAttributes* attributes);

    // Reads the "attributes" element the reader stands on, up to its end,
    // appending to attributes. Textures are looked up through the driver
    // (none without one). Unknown elements are skipped with their contents.
    static void read(IXMLReaderBase<wchar_t>* reader, IAttributes* attributes, video::IVideoDriver* driver);

    // Steps past the end of the element the reader stands on.
    static void skipElement(IXMLReaderBase<wchar_t>* reader);

    // Conversions between the engine's UTF-8 texts and the XML's wide ones.
    static core::stringw toWide(const c8* text);
    static core::stringc toUTF8(const wchar_t* text);
};

} // namespace io
} // namespace engine
