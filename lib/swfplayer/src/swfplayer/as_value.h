#pragma once
// The one value type of the ActionScript 2 engine: stack operands, registers,
// object members, call arguments and results. A value holds strong references
// to the objects and property records it carries; its text field is the
// string of a STRING value and, for every other tag, a conversion cache that
// to_tu_string overwrites (hence mutable).

#include "base/tu_string.h"
#include "base/tu_stringi.h"

#include <cstdint>

namespace swfplayer {

class as_object;
class as_function;
class as_s_function;
class as_property;
struct fn_call;

typedef void (*native_function)(const fn_call& fn);

// Converts a whole text with strtod: true only when at least one character was
// consumed and the parse stopped at the terminating zero. The parsed number is
// stored in any case.
bool string_to_number(double* result, const char* text);
// The same rule with strtol in base 10; a number beyond 32 bits gives the
// nearest limit.
bool string_to_number(int* result, const char* text);

// The player's integer rule for script numbers (counts, indices, depths,
// frames, bit operands): truncated toward zero to 32 bits, the nearest limit
// beyond them, 0 for NaN.
int number_to_int(double number);

class as_value
{
public:
    enum type : int8_t
    {
        UNDEFINED,
        BOOLEAN,
        NUMBER,
        STRING,
        STRING_REF,
        OBJECT,
        PROPERTY
    };
    // Member attributes carried with the value.
    enum flag : uint8_t
    {
        DONT_ENUM = 1,
        READ_ONLY = 4
    };

    // The constructors, copies and conversions of primitives are inline: the
    // interpreter makes, copies and drops values at every action.
    as_value() { init(); }
    as_value(bool value)
    {
        init();
        set_bool(value);
    }
    as_value(int value) : as_value(double(value)) { }
    as_value(float value) : as_value(double(value)) { }
    as_value(double value)
    {
        init();
        set_double(value);
    }
    as_value(const char* text);
    as_value(const wchar_t* text);
    as_value(const tu_string& text);
    // A reference to a string owned elsewhere (a constant pool that outlives the value).
    as_value(const tu_string* text);
    as_value(as_object* object);
    as_value(as_s_function* function);
    as_value(native_function function);
    // An unbound property whose getter and setter are the arguments' functions.
    as_value(const as_value& getter, const as_value& setter);
    as_value(const as_value& other)
    {
        init();
        *this = other;
    }
    ~as_value() { drop_refs(); }

    as_value& operator=(const as_value& source)
    {
        if (source.m_type > NUMBER || has_refs())
            return assign(source);
        m_type = source.m_type;
        m_flags = m_type == UNDEFINED ? 0 : source.m_flags;
        if (m_type == BOOLEAN)
            m_bool = source.m_bool;
        else if (m_type == NUMBER)
            m_number = source.m_number;
        return *this;
    }

    type get_type() const { return m_type; }
    bool is_undefined() const { return m_type == UNDEFINED; }
    bool is_string() const { return m_type == STRING || m_type == STRING_REF; }
    bool is_object() const { return m_type == OBJECT; }
    bool is_property() const { return m_type == PROPERTY; }
    uint8_t get_flags() const { return m_flags; }
    void set_flags(uint8_t flags) { m_flags = flags; }

    void set_undefined()
    {
        drop_refs();
        m_type = UNDEFINED;
    }
    void set_bool(bool value)
    {
        drop_refs();
        m_type = BOOLEAN;
        m_bool = value;
    }
    void set_double(double value)
    {
        drop_refs();
        m_type = NUMBER;
        m_number = value;
    }
    void set_as_object(as_object* object);
    void set_tu_string(const tu_string& text)
    {
        drop_refs();
        m_type = STRING;
        if (&text != &m_string)
            m_string = text;
    }
    // The STRING of the first length bytes of text.
    void set_string(const char* text, int length)
    {
        drop_refs();
        m_type = STRING;
        m_string.assign(text, length);
    }
    // Null keeps the text the value holds and only makes it a STRING.
    void set_string(const char* text);
    // Makes the value the STRING of its text followed by more, joined in
    // the value's own block when it has room.
    void append_text(const tu_string& more);
    void set_as_c_function(native_function function);
    // Releases the object or property references; tag, flags and text stay.
    void drop_refs()
    {
        if (has_refs())
            release_refs();
    }

    as_object* to_object() const { return m_type == OBJECT ? m_object : nullptr; }
    as_function* to_function() const;
    bool is_function() const { return to_function() != nullptr; }
    as_property* to_property() const { return m_type == PROPERTY ? m_property.record : nullptr; }
    as_object* get_property_target() const { return m_type == PROPERTY ? m_property.target : nullptr; }
    // Binds (or with null unbinds) a property value to the object it is read on.
    void set_property_target(as_object* target);

    bool to_bool() const { return m_type == BOOLEAN ? m_bool : convert_to_bool(); }
    double to_number() const { return m_type == NUMBER ? m_number : convert_to_number(); }
    int to_int() const { return number_to_int(to_number()); }
    const tu_string& to_tu_string() const;
    const tu_stringi& to_tu_stringi() const;
    const char* to_string() const { return to_tu_string().c_str(); }
    // Null for a tag outside the known ones.
    const char* _typeof() const;

    // Not symmetric: a string on the left compares texts, a number converts the right side.
    bool operator==(const as_value& other) const;
    bool operator!=(const as_value& other) const { return !(*this == other); }

    bool is_instance_of(const as_function* constructor) const;
    // Primitive values answer from their built-in method map; objects forward.
    bool get_member(const tu_stringi& name, as_value* result) const;

    // Calls a property's getter with this_value as this and no environment;
    // the interpreter reads the built-in "length" of strings this way.
    void get_property(const as_value& this_value, as_value* result) const;
    void set_property(const as_value& value);

private:
    void init()
    {
        m_flags = 0;
        m_type = UNDEFINED;
        m_property.target = nullptr;
        m_property.record = nullptr;
    }
    bool has_refs() const { return m_type == OBJECT || m_type == PROPERTY; }
    void release_refs();
    // operator= for the values that hold text or references.
    as_value& assign(const as_value& source);
    bool convert_to_bool() const;
    double convert_to_number() const;
    // The value a bound property reads as (undefined when unbound or without getter).
    as_value read_property() const;
    void number_to_text() const;
    tu_string& text() const { return m_string; }

    uint8_t m_flags;
    type m_type;
    // Viewed as case-insensitive by to_tu_stringi.
    mutable tu_stringi m_string;
    union
    {
        bool m_bool;
        double m_number;
        as_object* m_object;
        const tu_string* m_string_ref;
        struct
        {
            as_object* target;
            as_property* record;
        } m_property;
    };
};

} // namespace swfplayer
