#pragma once
// One DoABC block: the constant pools its ActionScript 3 methods refer to by
// index, the methods, metadata, classes (instance and static sides), scripts,
// and the method bodies. The block owns its methods; they know it weakly, so
// no cycle keeps either alive.
//
// Blocks come from files, so the reader trusts nothing: a count larger than
// the bytes left (every entry takes at least one), a record running past the
// end of the tag, an unknown multiname kind or a method index outside the
// method list ends the read with a logged error naming the record. What was
// read before stays. Every look-up checks its index.

#include "base/array.h"
#include "base/tu_string.h"
#include "swfplayer/ref_counted.h"
#include "swfplayer/smart_ptr.h"

#include <cstdint>

namespace swfplayer {

class as_3_function;
class class_info;
class instance_info;
class metadata_info;
class movie_definition_sub;
class player;
class script_info;
class stream;

class abc_def : public ref_counted
{
public:
    struct namespace_info
    {
        int m_kind = 0;
        int m_name = 0; // string index
    };
    // A multiname's name is the string pool entry it names; namespaces are
    // kept but not used. Fields its kind does not carry stay 0.
    struct multiname
    {
        uint8_t m_kind = 0;
        int m_ns = 0;
        int m_name = 0;
        int m_ns_set = 0;
    };
    enum multiname_kind : uint8_t
    {
        QNAME = 0x07,
        QNAME_A = 0x0D,
        RTQNAME = 0x0F,
        RTQNAME_A = 0x10,
        RTQNAME_L = 0x11,
        RTQNAME_LA = 0x12,
        MULTINAME = 0x09,
        MULTINAME_A = 0x0E,
        MULTINAME_L = 0x1B,
        MULTINAME_LA = 0x1C,
        TYPE_NAME = 0x1D
    };

    abc_def();
    ~abc_def() override;

    // Reads the block from the stream's position to the end of the open tag
    // (or of the input); the methods are made on the movie's player. False
    // when it stopped at a bad record (logged).
    bool read(stream* in, movie_definition_sub* m);

    // The constructor of the block's first class, whatever the name; null
    // without classes.
    as_3_function* get_class_constructor(const tu_string& name) const;

    // Null for an index outside the pool.
    const tu_string* get_string(int index) const;
    // False for an index outside the pool.
    bool get_integer(int index, int* value) const;
    bool get_double(int index, double* value) const;
    // The name of a multiname; null when it or its string is out of range.
    const tu_string* get_multiname_name(int index) const;

    // Constant pools: entry 0 is the implicit default of a non-empty pool.
    array<int> m_integer;
    array<uint32_t> m_uinteger;
    array<double> m_double;
    array<tu_string> m_string;
    array<namespace_info> m_namespace;
    array<array<int>> m_ns_set;
    array<multiname> m_multiname;
    // The lists, from entry 0.
    array<smart_ptr<as_3_function>> m_method;
    array<smart_ptr<metadata_info>> m_metadata;
    array<smart_ptr<instance_info>> m_instance;
    array<smart_ptr<class_info>> m_class;
    array<smart_ptr<script_info>> m_script;

private:
    void clear();
    bool read_constant_pool(stream* in);
    bool read_multiname(stream* in, multiname* name, int index);
    bool read_methods(stream* in, player* owner);
    bool read_classes(stream* in);
    bool read_bodies(stream* in);
    // False, logged, when the method index is outside the list.
    bool initializer_in_range_of(int method, const char* record, int index) const;
};

// DoABC (82): the flags, the block's name and the block, handed to the movie.
void define_abc_loader(stream* in, int tag_code, movie_definition_sub* m);

} // namespace swfplayer
