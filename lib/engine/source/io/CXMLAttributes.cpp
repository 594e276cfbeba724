/*
 * Converts an attribute list to XML elements and back. Writing turns each value into text by its
 * type and names the element from a table indexed by that type; reading searches the same table by
 * element name and parses the text into a new attribute. The text formats of valueText and
 * addValue must therefore change together. The list works in UTF-8 and the XML side in wide
 * characters, so names and values pass through toWide or toUTF8 on the way.
 */
#include "io/CXMLAttributes.h"

#include "io/IAttributes.h"
#include "io/CTextEncoding.h"
#include "io/IXMLReader.h"
#include "io/IXMLWriter.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace engine {
namespace io {

namespace {

// Indexed by E_ATTRIBUTE_TYPE, so the order must follow that enumeration. The assertion below
// checks only the count and would not notice two swapped names.
const wchar_t* const ElementOfType[] = { L"int",   L"float",   L"bool",   L"string",   L"enum",
                                         L"color", L"texture", L"colorf", L"vector3d", L"quaternion" };
constexpr u32 TypeCount = sizeof(ElementOfType) / sizeof(ElementOfType[0]);
static_assert(TypeCount == EAT_UNKNOWN, "one element name per attribute type");

E_ATTRIBUTE_TYPE typeOfElement(const wchar_t* name)
{
    for (u32 i = 0; i < TypeCount; ++i)
        if (std::wcscmp(ElementOfType[i], name) == 0)
            return E_ATTRIBUTE_TYPE(i);
    return EAT_UNKNOWN;
}

// Floats as the shortest text that reads back to the same value.
core::stringc floatsText(const f32* values, u32 count)
{
    core::stringc text;
    for (u32 i = 0; i < count; ++i) {
        c8 number[32];
        // Nine significant digits are enough to restore any finite f32; 0.1f is written as
        // 0.100000001.
        std::snprintf(number, sizeof(number), "%.9g", f64(values[i]));
        if (i)
            text += ", ";
        text += number;
    }
    return text;
}

// Up to count floats separated by commas or blanks; missing ones stay 0.
void readFloats(const core::stringc& text, f32* values, u32 count)
{
    const c8* cursor = text.c_str();
    for (u32 i = 0; i < count; ++i) {
        c8* end = nullptr;
        const f32 value = std::strtof(cursor, &end);
        // Nothing could be parsed here. The cursor stays put, so the later values become 0 as
        // well: "1, x, 3" gives 1, 0, 0.
        if (end == cursor) {
            values[i] = 0.0f;
            continue;
        }
        values[i] = value;
        cursor = end;
        while (*cursor == ',' || *cursor == ' ' || *cursor == '\t')
            ++cursor;
    }
}

core::stringc valueText(const IAttributes* attributes, u32 index)
{
    const c8* name = attributes->getAttributeName(index);
    switch (attributes->getAttributeTypeAt(index)) {
    case EAT_INT: {
        // The longest number, -2147483648, takes 11 characters and a terminator.
        c8 number[16];
        std::snprintf(number, sizeof(number), "%d", attributes->getAttributeAsIntAt(index));
        return core::stringc(number);
    }
    case EAT_FLOAT: {
        const f32 value = attributes->getAttributeAsFloatAt(index);
        return floatsText(&value, 1);
    }
    case EAT_BOOL:
        return core::stringc(attributes->getAttributeAsIntAt(index) ? "true" : "false");
    case EAT_STRING:
    case EAT_ENUM:
        return core::stringc(attributes->getAttributeAsEnumerationAt(index));
    case EAT_COLOR: {
        const video::SColor color = attributes->getAttributeAsColorAt(index);
        c8 hex[16];
        // Two digits per channel with alpha first, so opaque red is "ffff0000". addValue parses
        // the same order back as one hexadecimal number.
        std::snprintf(hex, sizeof(hex), "%02x%02x%02x%02x", color.getAlpha(), color.getRed(), color.getGreen(),
                      color.getBlue());
        return core::stringc(hex);
    }
    case EAT_COLORF: {
        const video::SColorf color = attributes->getAttributeAsColorf(name);
        const f32 values[4] = { color.r, color.g, color.b, color.a };
        return floatsText(values, 4);
    }
    case EAT_VECTOR3D: {
        const core::vector3df v = attributes->getAttributeAsVector3dAt(index);
        const f32 values[3] = { v.X, v.Y, v.Z };
        return floatsText(values, 3);
    }
    case EAT_QUATERNION: {
        const core::quaternion q = attributes->getAttributeAsQuaternion(name);
        const f32 values[4] = { q.X, q.Y, q.Z, q.W };
        return floatsText(values, 4);
    }
    case EAT_TEXTURE: {
        const video::ITexture* texture = attributes->getAttributeAsTexture(name);
        return texture ? texture->getName() : core::stringc();
    }
    default:
        return core::stringc();
    }
}

void addValue(IAttributes* attributes, E_ATTRIBUTE_TYPE type, const c8* name, const core::stringc& value,
              video::IVideoDriver* driver)
{
    f32 values[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    switch (type) {
    case EAT_INT:
        // Text that does not start with a number gives 0.
        attributes->addInt(name, s32(std::strtol(value.c_str(), nullptr, 10)));
        break;
    case EAT_FLOAT:
        readFloats(value, values, 1);
        attributes->addFloat(name, values[0]);
        break;
    case EAT_BOOL:
        // Other spellings, such as "yes", read as false.
        attributes->addBool(name, value == "true" || value == "1");
        break;
    case EAT_STRING:
    case EAT_ENUM:
        attributes->addString(name, value.c_str());
        break;
    case EAT_COLOR:
        attributes->addColor(name, video::SColor::fromA8R8G8B8(u32(std::strtoul(value.c_str(), nullptr, 16))));
        break;
    case EAT_COLORF:
        readFloats(value, values, 4);
        attributes->addColorf(name, video::SColorf(values[0], values[1], values[2], values[3]));
        break;
    case EAT_VECTOR3D:
        readFloats(value, values, 3);
        attributes->addVector3d(name, core::vector3df(values[0], values[1], values[2]));
        break;
    case EAT_QUATERNION:
        readFloats(value, values, 4);
        attributes->addQuaternion(name, core::quaternion(values[0], values[1], values[2], values[3]));
        break;
    case EAT_TEXTURE:
        // Without a driver or a texture name the attribute is still added, with a null texture. An
        // empty value is also what valueText writes for a null texture.
        attributes->addTexture(name, driver && !value.empty() ? driver->getTexture(value.c_str()) : nullptr);
        break;
    default:
        break;
    }
}

} // namespace

void CXMLAttributes::write(IXMLWriter* writer, const IAttributes* attributes)
{
    writer->writeElement(L"attributes");
    for (u32 i = 0; i < attributes->getAttributeCount(); ++i) {
        const E_ATTRIBUTE_TYPE type = attributes->getAttributeTypeAt(i);
        // Such types have no entry in ElementOfType, so indexing it with them would run past its
        // end.
        if (type >= EAT_UNKNOWN)
            continue;
        // The temporary strings live until the end of this whole call expression, which keeps the
        // pointers passed to the writer valid.
        writer->writeElement(ElementOfType[type], true, L"name", toWide(attributes->getAttributeName(i)).c_str(),
                             L"value", toWide(valueText(attributes, i).c_str()).c_str());
    }
    writer->writeClosingTag(L"attributes");
}

void CXMLAttributes::read(IXMLReaderBase<wchar_t>* reader, IAttributes* attributes, video::IVideoDriver* driver)
{
    // An element closed by "/>" has no end node of its own. Reading on would take the elements
    // that follow it for attributes.
    if (reader->isEmptyElement())
        return;
    while (reader->read()) {
        // This end belongs to the list itself, because skipElement below has consumed the ends of
        // the child elements.
        if (reader->getNodeType() == EXN_ELEMENT_END)
            return;
        if (reader->getNodeType() != EXN_ELEMENT)
            continue;
        const E_ATTRIBUTE_TYPE type = typeOfElement(reader->getNodeName());
        // Name and value are fetched before skipElement, which moves the reader away from this
        // node.
        if (type != EAT_UNKNOWN)
            addValue(attributes, type, toUTF8(reader->getAttributeValueSafe(L"name")).c_str(),
                     toUTF8(reader->getAttributeValueSafe(L"value")), driver);
        // Known elements are skipped too: their contents carry nothing for the list, and their end
        // must not be mistaken for the list's.
        skipElement(reader);
    }
}

void CXMLAttributes::skipElement(IXMLReaderBase<wchar_t>* reader)
{
    if (reader->isEmptyElement())
        return;
    // The depth counts open elements, beginning with the current one. For a holding an empty b and
    // a c with its own end, it goes 1, 2 at c, 1 at c's end and 0 at a's end. Running out of input
    // also stops the loop.
    for (u32 depth = 1; depth > 0 && reader->read();) {
        if (reader->getNodeType() == EXN_ELEMENT && !reader->isEmptyElement())
            ++depth;
        else if (reader->getNodeType() == EXN_ELEMENT_END)
            --depth;
    }
}

core::stringw CXMLAttributes::toWide(const c8* text)
{
    core::array<u32> codePoints;
    core::stringw wide;
    if (!text)
        return wide;
    u32 length = 0;
    while (text[length])
        ++length;
    // Malformed UTF-8 arrives as replacement characters, and a leading byte-order mark is dropped.
    CTextEncoding::decode(reinterpret_cast<const u8*>(text), length, codePoints);
    for (u32 i = 0; i < codePoints.size(); ++i)
        wide += wchar_t(codePoints[i]);
    return wide;
}

core::stringc CXMLAttributes::toUTF8(const wchar_t* text)
{
    core::stringc narrow;
    // A null text adds nothing, so the result is empty.
    CTextEncoding::appendUTF8(narrow, text);
    return narrow;
}

} // namespace io
} // namespace engine
