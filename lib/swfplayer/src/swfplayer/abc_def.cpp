/*
 * Parses the body of a DoABC tag into pools and lists, and answers index look-ups on them. The
 * sections are read in stream order, and the first that fails stops the rest. Pools and lists
 * share one pattern: read an entry, check that the stream has not passed the block's end, and only
 * then append it. Methods have to be in place before classes, scripts and bodies, which refer to
 * them by index. The loader hands the block to the movie even when the read stopped early.
 */
#include "swfplayer/abc_def.h"

#include "swfplayer/abc_encoding.h"
#include "swfplayer/as_3_function.h"
#include "swfplayer/class_info.h"
#include "swfplayer/instance_info.h"
#include "swfplayer/log.h"
#include "swfplayer/metadata_info.h"
#include "swfplayer/movie_definition_sub.h"
#include "swfplayer/script_info.h"
#include "swfplayer/swfplayer_stream.h"

#include <cassert>

namespace swfplayer {

namespace {

template <class T>
bool in_pool(const array<T>& pool, int index)
{
    return index >= 0 && index < pool.size();
}

// Returns false in every case, so a check can be written as "condition || fail(...)" and logs only
// when the condition does not hold.
bool fail(const char* record, int index, const char* why)
{
    log_error("error: abc block: %s %d %s\n", record, index, why);
    return false;
}

// The block ends with its tag, or with the input when the tag claims more
// bytes than the file has (past its end the stream reads zeros).
bool past_end(stream* in)
{
    // A position equal to the tag's end is still fine: the last record may finish exactly there.
    return (in->in_tag() && in->get_position() > in->get_tag_end_position()) || in->read_past_end();
}

// A record just read, checked against the block's end.
bool check_end(stream* in, const char* record, int index)
{
    return !past_end(in) || fail(record, index, "runs past the end of the block");
}

// A count of entries from the block; the implicit entry 0 of a pool is
// counted but not stored.
bool read_count(stream* in, const char* list, int implicit, int* count)
{
    const uint32_t stored = in->read_vu32();
    // With an implicit entry, a stored 5 means 4 entries to read, and 0 or 1 means none. Testing
    // for 0 first keeps the unsigned subtraction from wrapping. The caller still gets the stored
    // number.
    const uint32_t entries = stored > 0 ? stored - implicit : 0;
    const int left = in->get_bytes_left();
    if (entries > uint32_t(left)) {
        log_error("error: abc block: %s count %u is more than the %d bytes left\n", list, stored, left);
        return false;
    }
    *count = int(stored);
    return true;
}

// A pool: a count n, then entries 1 to n - 1 after the default entry 0.
template <class T, class Read>
bool read_pool(stream* in, const char* record, array<T>* pool, Read read_entry)
{
    int count = 0;
    if (!read_count(in, record, 1, &count))
        return false;
    // Entry 0 is created here so that entry i of the block lands at index i. A count of 0 leaves
    // the pool empty, and then even index 0 is out of range.
    if (count > 0)
        pool->resize(1);
    for (int i = 1; i < count; ++i) {
        // A fresh zeroed entry each time, so fields the reader does not set hold nothing from the
        // entry before.
        T entry{};
        if (!read_entry(&entry, i) || !check_end(in, record, i))
            return false;
        pool->push_back(entry);
    }
    return true;
}

// A list of count records, each refused unless accept passes it.
template <class Record, class Accept>
bool read_records(stream* in, const char* record, int count, array<smart_ptr<Record>>* list, Accept accept)
{
    for (int i = 0; i < count; ++i) {
        const smart_ptr<Record> read = new Record;
        read->read(in);
        // The end check comes first, so accept judges only records that lie wholly inside the
        // block.
        if (!check_end(in, record, i) || !accept(*read, i))
            return false;
        list->push_back(read);
    }
    return true;
}

bool read_string(stream* in, tu_string* text, int index)
{
    const int length = read_abc_u30(in);
    // Tested before the read: a length can be as large as 0x3FFFFFFF, and read_pool's end check
    // comes only after the bytes have been taken.
    if (length > in->get_bytes_left())
        return fail("string", index, "is longer than the block");
    in->read_string_with_length(length, text);
    return true;
}

} // namespace

abc_def::abc_def() = default;

abc_def::~abc_def() = default;

// The lists are filled by appending, so leftovers of an earlier read would shift the indexes: a
// new method 0 would land behind the old methods.
void abc_def::clear()
{
    m_integer.resize(0);
    m_uinteger.resize(0);
    m_double.resize(0);
    m_string.resize(0);
    m_namespace.resize(0);
    m_ns_set.resize(0);
    m_multiname.resize(0);
    m_method.resize(0);
    m_metadata.resize(0);
    m_instance.resize(0);
    m_class.resize(0);
    m_script.resize(0);
}

bool abc_def::read(stream* in, movie_definition_sub* m)
{
    clear();
    // A null movie and a movie without a player are refused alike, before anything is taken from
    // the stream; the methods need the player when they are made.
    player* owner = m ? m->get_player() : nullptr;
    if (!owner) {
        log_error("error: abc block: the movie's player is gone\n");
        return false;
    }
    in->read_u16(); // minor version
    in->read_u16(); // major version
    // Both counts are set by one operand of the chain below and used by the next, which relies on
    // && evaluating from left to right.
    int metadata_count = 0;
    int script_count = 0;
    const auto initializer_in_range = [this](const script_info& record, int index) {
        return initializer_in_range_of(record.m_initializer, "script", index);
    };
    // No section is marked in the stream; each starts where the one before it stopped. After a
    // failure the start of the next is unknown, so the chain ends there.
    return check_end(in, "version", 0) && read_constant_pool(in) && read_methods(in, owner) &&
        read_count(in, "metadata", 0, &metadata_count) &&
        read_records(in, "metadata", metadata_count, &m_metadata, [](const metadata_info&, int) { return true; }) &&
        read_classes(in) && read_count(in, "script", 0, &script_count) &&
        read_records(in, "script", script_count, &m_script, initializer_in_range) && read_bodies(in);
}

bool abc_def::read_constant_pool(stream* in)
{
    // Negative integers arrive as unsigned 32-bit patterns, and the cast restores the sign:
    // 0xFFFFFFFF becomes -1. The u30 reader would clamp such values.
    return read_pool(in, "integer", &m_integer,
                     [in](int* value, int) {
                         *value = int(in->read_vu32());
                         // The entry itself cannot be refused here; read_pool notices when the
                         // block ran out.
                         return true;
                     }) &&
        read_pool(in, "unsigned integer", &m_uinteger,
                  [in](uint32_t* value, int) {
                      *value = in->read_vu32();
                      return true;
                  }) &&
        read_pool(in, "double", &m_double,
                  [in](double* value, int) {
                      *value = in->read_double();
                      return true;
                  }) &&
        read_pool(in, "string", &m_string, [in](tu_string* text, int i) { return read_string(in, text, i); }) &&
        read_pool(in, "namespace", &m_namespace,
                  [in](namespace_info* ns, int) {
                      ns->m_kind = in->read_u8();
                      // Kept as a bare index and not checked here; get_string checks an index when
                      // it is used.
                      ns->m_name = read_abc_u30(in);
                      return true;
                  }) &&
        read_pool(in, "namespace set", &m_ns_set,
                  [in](array<int>* set, int) {
                      // Clamped to the bytes left, so a claimed 1000 with 20 bytes left loops 20
                      // times at most.
                      const int count = read_abc_count(in);
                      for (int i = 0; i < count; ++i)
                          set->push_back(read_abc_u30(in));
                      return true;
                  }) &&
        read_pool(in, "multiname", &m_multiname,
                  [this, in](multiname* name, int i) { return read_multiname(in, name, i); });
}

bool abc_def::read_multiname(stream* in, multiname* name, int index)
{
    name->m_kind = in->read_u8();
    // Each kind has to consume exactly the fields it stores, in their order, because the next
    // entry starts right behind. Note that the namespace comes before the name in a QNAME, but the
    // set comes after the name in a MULTINAME.
    switch (name->m_kind) {
    case QNAME:
    case QNAME_A:
        name->m_ns = read_abc_u30(in);
        name->m_name = read_abc_u30(in);
        return true;
    case RTQNAME:
    case RTQNAME_A:
        name->m_name = read_abc_u30(in);
        return true;
    case RTQNAME_L:
    case RTQNAME_LA:
        // These kinds store nothing after the kind byte.
        return true;
    case MULTINAME:
    case MULTINAME_A:
        name->m_name = read_abc_u30(in);
        name->m_ns_set = read_abc_u30(in);
        return true;
    case MULTINAME_L:
    case MULTINAME_LA:
        name->m_ns_set = read_abc_u30(in);
        return true;
    // Only the kind is kept, so m_name stays 0 and the name look-up gives string entry 0.
    case TYPE_NAME: {
        // A generic type applied to parameters, all multiname indexes: read past.
        read_abc_u30(in);
        const int params = read_abc_count(in);
        for (int i = 0; i < params; ++i)
            read_abc_u30(in);
        return true;
    }
    default:
        // Without knowing the kind, the length of the entry is unknown, so nothing after it can be
        // found.
        log_error("error: abc block: multiname %d has the unknown kind 0x%02X\n", index, name->m_kind);
        return false;
    }
}

bool abc_def::read_methods(stream* in, player* owner)
{
    int count = 0;
    if (!read_count(in, "method", 0, &count))
        return false;
    // read_count has held the count to the bytes left, so the reservation stays in proportion to
    // the block.
    m_method.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The method is told its own index; one is appended per turn, so i is also its place in
        // the list.
        const smart_ptr<as_3_function> method = new as_3_function(this, i, owner);
        method->read(in);
        if (!check_end(in, "method", i))
            return false;
        m_method.push_back(method);
    }
    return true;
}

// Instances first, then as many static sides.
bool abc_def::read_classes(stream* in)
{
    // The count is stored once for both lists, so after a full read the same index in each gives
    // the two sides of one class.
    int count = 0;
    return read_count(in, "class", 0, &count) &&
        read_records(in, "instance", count, &m_instance,
                     [this](const instance_info& record, int index) {
                         return initializer_in_range_of(record.m_initializer, "instance", index);
                     }) &&
        read_records(in, "class", count, &m_class, [this](const class_info& record, int index) {
               return initializer_in_range_of(record.m_initializer, "class", index);
           });
}

bool abc_def::initializer_in_range_of(int method, const char* record, int index) const
{
    // Records that fail are not stored, which is what lets get_class_constructor index the method
    // list directly.
    return in_pool(m_method, method) || fail(record, index, "has an initializer outside the method list");
}

// A body that runs past the block is dropped from its method.
bool abc_def::read_bodies(stream* in)
{
    int count = 0;
    if (!read_count(in, "method body", 0, &count))
        return false;
    for (int i = 0; i < count; ++i) {
        // A body names its method by index, so bodies need not follow the order of the methods.
        const int index = read_abc_u30(in);
        if (!in_pool(m_method, index))
            return fail("method body", i, "names a method outside the list");
        m_method[index]->read_body(in);
        if (!check_end(in, "method body", i)) {
            // The method is already in the list, so a broken body has to be removed explicitly,
            // where other records are simply not appended.
            m_method[index]->clear_body();
            return false;
        }
    }
    return true;
}

as_3_function* abc_def::get_class_constructor(const tu_string&) const
{
    if (m_instance.empty())
        return nullptr;
    // The reader keeps only instances whose initializer is in the list.
    assert(in_pool(m_method, m_instance[0]->m_initializer));
    // The pointer is borrowed: the method list holds the reference.
    return m_method[m_instance[0]->m_initializer].get_ptr();
}

const tu_string* abc_def::get_string(int index) const
{
    // Points into the pool itself, so it lasts only until the block is read again or destroyed.
    return in_pool(m_string, index) ? &m_string[index] : nullptr;
}

bool abc_def::get_integer(int index, int* value) const
{
    // On failure the caller's value is left untouched.
    if (!in_pool(m_integer, index))
        return false;
    *value = m_integer[index];
    return true;
}

bool abc_def::get_double(int index, double* value) const
{
    if (!in_pool(m_double, index))
        return false;
    *value = m_double[index];
    return true;
}

const tu_string* abc_def::get_multiname_name(int index) const
{
    // Two steps, each with its own range check: multiname 3 with m_name 7 gives string 7.
    return in_pool(m_multiname, index) ? get_string(m_multiname[index].m_name) : nullptr;
}

void define_abc_loader(stream* in, int, movie_definition_sub* m)
{
    in->read_u32(); // flags: lazy initialisation, not used
    tu_string name;
    in->read_string(&name);
    // Checked before the block is made, so a tag cut off in its header adds nothing to the movie.
    if (past_end(in)) {
        log_error("error: abc block: the DoABC tag ends inside its header\n");
        return;
    }
    const smart_ptr<abc_def> abc = new abc_def;
    // The result is not needed: read logs its failure, and the entries read up to then stay usable
    // through the checked look-ups.
    abc->read(in, m);
    m->add_abc(name, abc.get_ptr());
}

} // namespace swfplayer
