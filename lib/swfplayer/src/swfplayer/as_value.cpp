/*
 * Converts, copies and compares script values and keeps the reference counts of what they carry.
 * Copies that involve text or references go through assign, while the setters drop the old
 * references first and then write the new tag and its union field. Text conversions write into the
 * value's own string, so even a const value changes inside. A bound property is read through its
 * record when it is copied or converted, so neither is a plain memory operation.
 */
#include "swfplayer/as_value.h"

#include "swfplayer/as_c_function.h"
#include "swfplayer/as_object.h"
#include "swfplayer/as_object_natives.h"
#include "swfplayer/as_property.h"
#include "swfplayer/as_s_function.h"
#include "swfplayer/builtin_method_map.h"
#include "swfplayer/swfplayer_as_classes/as_boolean.h"
#include "swfplayer/swfplayer_as_classes/as_number.h"
#include "swfplayer/swfplayer_as_classes/as_string.h"

#include <cassert>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace swfplayer {

bool string_to_number(double* result, const char* text)
{
    char* end = nullptr;
    *result = std::strtod(text, &end);
    return end != text && *end == 0;
}

bool string_to_number(int* result, const char* text)
{
    char* end = nullptr;
    // strtol stops at the limits of long, which may be wider than int, so a second clamp follows:
    // with a 64-bit long, "3000000000" stores 2147483647 and still returns true.
    const long number = std::strtol(text, &end, 10);
    *result =
        int(std::max<long>(std::numeric_limits<int>::min(), std::min<long>(number, std::numeric_limits<int>::max())));
    return end != text && *end == 0;
}

// The range is tested before the cast because casting NaN or an out-of-range double to int is
// undefined in C++. So 3e9 gives 2147483647 and -2.7 gives -2.
int number_to_int(double number)
{
    if (std::isnan(number))
        return 0;
    if (number >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (number <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(number);
}

as_value::as_value(const char* text)
{
    init();
    set_string(text ? text : "");
}

as_value::as_value(const wchar_t* text)
{
    init();
    m_type = STRING;
    // Each 16-bit unit is one code point, as the host's wide texts are.
    array<unsigned short> units;
    for (const wchar_t* p = text; p && *p; ++p)
        units.push_back(static_cast<unsigned short>(*p));
    units.push_back(0);
    tu_string::encode_utf8_from_wchar(&this->text(), units.begin());
}

as_value::as_value(const tu_string& text)
{
    init();
    set_tu_string(text);
}

// Only the pointer is kept, and assign passes it on, so the string must outlive this value and
// every STRING_REF copied from it.
as_value::as_value(const tu_string* text)
{
    init();
    m_type = STRING_REF;
    m_string_ref = text;
}

as_value::as_value(as_object* object)
{
    init();
    set_as_object(object);
}

as_value::as_value(as_s_function* function)
{
    init();
    set_as_object(function);
}

as_value::as_value(native_function function)
{
    init();
    set_as_c_function(function);
}

as_value::as_value(const as_value& getter, const as_value& setter)
{
    init();
    m_type = PROPERTY;
    // The union holds raw pointers, so the reference is counted by hand here and given back in
    // release_refs. The target stays null from init, which makes the property unbound.
    m_property.record = new as_property(getter, setter);
    m_property.record->add_ref();
}

as_value& as_value::assign(const as_value& source)
{
    // Reading a bound property into itself would release the property first.
    if (this == &source)
        return *this;
    // The setters used below leave m_flags alone, so the member attributes travel with the value;
    // undefined is the exception and clears them.
    m_flags = source.m_flags;
    switch (source.m_type) {
    case UNDEFINED:
        set_undefined();
        m_flags = 0;
        break;
    case BOOLEAN:
        set_bool(source.m_bool);
        break;
    case NUMBER:
        set_double(source.m_number);
        break;
    case STRING_REF:
        drop_refs();
        m_type = STRING_REF;
        m_string_ref = source.m_string_ref;
        break;
    case STRING:
        set_tu_string(source.m_string);
        break;
    case OBJECT:
        set_as_object(source.m_object);
        break;
    case PROPERTY:
        // Copying a bound property yields what it reads as, not the property, and the inner
        // assignment replaces the flags taken above with those of the value read.
        if (source.m_property.target) {
            // Copied from its own operand in case the read releases the source.
            as_value read = source.read_property();
            *this = read;
        } else {
            // An unbound property is shared: both values count the same record, and the copy
            // starts without a target.
            source.m_property.record->add_ref();
            drop_refs();
            m_type = PROPERTY;
            m_property.record = source.m_property.record;
            m_property.target = nullptr;
        }
        break;
    }
    return *this;
}

// The pointers are cleared before drop_ref because a drop may destroy an object whose teardown
// reaches this value again; it then finds null and releases nothing twice. The tag remains, so a
// caller that goes on using the value must set a new tag and field.
void as_value::release_refs()
{
    if (m_type == OBJECT) {
        as_object* object = m_object;
        m_object = nullptr;
        if (object)
            object->drop_ref();
    } else if (m_type == PROPERTY) {
        as_object* target = m_property.target;
        as_property* record = m_property.record;
        m_property.target = nullptr;
        m_property.record = nullptr;
        if (target)
            target->drop_ref();
        if (record)
            record->drop_ref();
    }
}

// A null object still gets the OBJECT tag: that is script null, which reads as the text "null" and
// is distinct from undefined.
void as_value::set_as_object(as_object* object)
{
    if (m_type == OBJECT && m_object == object)
        return;
    // Referenced before the old value goes: the old object may hold the only
    // other reference to the new one.
    if (object)
        object->add_ref();
    drop_refs();
    m_type = OBJECT;
    m_object = object;
}

void as_value::set_string(const char* text)
{
    drop_refs();
    m_type = STRING;
    if (text)
        this->text() = text;
}

void as_value::append_text(const tu_string& more)
{
    // For the number 5 and "px", to_tu_string writes "5" into this value's own text, set_tu_string
    // recognises its own string and only changes the tag, and the append gives "5px".
    if (m_type != STRING)
        set_tu_string(to_tu_string());
    text() += more;
}

void as_value::set_as_c_function(native_function function)
{
    // Each call wraps the function in a new object, so two values set from the same function
    // compare unequal.
    set_as_object(new as_c_function(nullptr, function));
}

as_function* as_value::to_function() const
{
    if (m_type != OBJECT || !m_object || !m_object->is(AS_FUNCTION))
        return nullptr;
    return static_cast<as_function*>(m_object);
}

void as_value::set_property_target(as_object* target)
{
    assert(m_type == PROPERTY);
    if (m_type != PROPERTY || m_property.target == target)
        return;
    // The new target is counted and stored before the old one is dropped, since that drop may
    // destroy objects that lead back here.
    if (target)
        target->add_ref();
    as_object* old = m_property.target;
    m_property.target = target;
    if (old)
        old->drop_ref();
}

as_value as_value::read_property() const
{
    as_value result;
    if (m_property.target)
        m_property.record->get(m_property.target, &result);
    return result;
}

bool as_value::convert_to_bool() const
{
    // Text counts by length alone, so "0" and "false" are true. NaN is true as well, and undefined
    // falls to the default and is false.
    switch (m_type) {
    case BOOLEAN:
        return m_bool;
    case NUMBER:
        return m_number != 0 || std::isnan(m_number);
    case STRING:
        return m_string.length() > 0;
    case STRING_REF:
        return m_string_ref->length() > 0;
    case OBJECT:
        return m_object && m_object->to_bool();
    case PROPERTY:
        return read_property().to_bool();
    default:
        return false;
    }
}

double as_value::convert_to_number() const
{
    switch (m_type) {
    case UNDEFINED:
        return std::numeric_limits<double>::quiet_NaN();
    case BOOLEAN:
        return m_bool ? 1.0 : 0.0;
    case NUMBER:
        return m_number;
    case STRING:
    case STRING_REF: {
        // The whole text must parse: "12.5" gives 12.5, while "12px" and an empty text give 0.
        double number = 0;
        return string_to_number(&number, to_tu_string().c_str()) ? number : 0.0;
    }
    case OBJECT:
        return m_object ? m_object->to_number() : 0.0;
    case PROPERTY:
        return read_property().to_number();
    default:
        return 0.0;
    }
}

void as_value::number_to_text() const
{
    if (std::isnan(m_number)) {
        text() = "NaN";
        return;
    }
    char buffer[50];
    // Fourteen significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3, and 1e15 as
    // 1e+15.
    std::snprintf(buffer, sizeof buffer, "%.14g", m_number);
    text() = buffer;
}

// The result refers to this value's own text, or to the referenced string for a STRING_REF, so use
// or copy it before the value is converted again, changed or destroyed.
const tu_string& as_value::to_tu_string() const
{
    switch (m_type) {
    case UNDEFINED:
        text() = "undefined";
        break;
    case BOOLEAN:
        text() = m_bool ? "true" : "false";
        break;
    case NUMBER:
        number_to_text();
        break;
    case STRING_REF:
        return *m_string_ref;
    case OBJECT:
        if (!m_object) {
            text() = "null";
        } else if (const char* object_text = m_object->to_string()) {
            text() = object_text;
        }
        break;
    case PROPERTY: {
        as_value read = read_property();
        text() = read.to_tu_string();
        break;
    }
    default:
        break;
    }
    return m_string;
}

const tu_stringi& as_value::to_tu_stringi() const
{
    // A referenced string is not ours to view as case-insensitive: copy it in
    // (with its cached hash).
    if (m_type == STRING_REF)
        text() = *m_string_ref;
    else
        to_tu_string();
    return m_string;
}

const char* as_value::_typeof() const
{
    switch (m_type) {
    case UNDEFINED:
        return "undefined";
    case BOOLEAN:
        return "boolean";
    case NUMBER:
        return "number";
    case STRING:
    case STRING_REF:
        return "string";
    case OBJECT:
        return m_object ? m_object->_typeof() : "null";
    case PROPERTY:
        return read_property()._typeof();
    default:
        return nullptr;
    }
}

// A string on the left decides by text, so "undefined" equals undefined, but with undefined on the
// left the tags must match and the result is false. The number 5 equals "5" because the right side
// is parsed, and a NaN on the left equals nothing.
bool as_value::operator==(const as_value& other) const
{
    if (is_string())
        return std::strcmp(to_tu_string().c_str(), other.to_tu_string().c_str()) == 0;
    if (!other.is_string()) {
        if (m_type == PROPERTY)
            return read_property() == other;
        if (other.m_type != PROPERTY && m_type != other.m_type)
            return false;
    }
    switch (m_type) {
    case UNDEFINED:
        return other.m_type == UNDEFINED;
    case BOOLEAN:
        return m_bool == other.to_bool();
    case NUMBER:
        return m_number == other.to_number();
    case OBJECT:
        if (other.m_type == OBJECT)
            return m_object == other.m_object;
        return m_object == nullptr;
    default:
        return false;
    }
}

namespace {

// A primitive counts as made by Object and by the constructor of its class.
bool is_made_by(const as_function* constructor, native_function class_ctor)
{
    if (!constructor || !constructor->is(AS_C_FUNCTION))
        return false;
    // The native function pointers are compared, not the function objects, so any wrapper of the
    // same constructor matches; a constructor written in script already failed the test above.
    const native_function native = static_cast<const as_c_function*>(constructor)->get_native();
    return native == as_global_object_ctor || native == class_ctor;
}

} // namespace

bool as_value::is_instance_of(const as_function* constructor) const
{
    switch (m_type) {
    case BOOLEAN:
        return is_made_by(constructor, as_global_boolean_ctor);
    case NUMBER:
        return is_made_by(constructor, as_global_number_ctor);
    case STRING:
    case STRING_REF:
        return is_made_by(constructor, as_global_string_ctor);
    case OBJECT:
        return m_object && m_object->is_instance_of(constructor);
    default:
        return false;
    }
}

bool as_value::get_member(const tu_stringi& name, as_value* result) const
{
    switch (m_type) {
    case BOOLEAN:
        return get_builtin(BUILTIN_BOOLEAN_METHOD, name, result);
    case NUMBER:
        return get_builtin(BUILTIN_NUMBER_METHOD, name, result);
    case STRING:
    case STRING_REF:
        return get_builtin(BUILTIN_STRING_METHOD, name, result);
    case OBJECT:
        return m_object && m_object->get_member(name, result);
    default:
        return false;
    }
}

void as_value::get_property(const as_value& this_value, as_value* result) const
{
    if (m_type == PROPERTY)
        m_property.record->call_getter(this_value, result);
}

void as_value::set_property(const as_value& value)
{
    // Plain assignment would replace the property itself, so writes meant for its setter come
    // through here; an unbound property ignores them.
    if (m_type == PROPERTY && m_property.target)
        m_property.record->set(m_property.target, value);
}

} // namespace swfplayer
