// The DoABC reader: blocks written by the ABC writer into movies, read
// through the tag loader; every part of a well-formed block, and blocks that
// lie, each refused with its message.

#include "support/swfplayer/AsCoreTestSupport.h"
#include "support/swfplayer/SwfMovieTestSupport.h"

#include "packkit/AbcWriter.h"
#include "swfplayer/abc_def.h"
#include "swfplayer/as_3_function.h"
#include "swfplayer/class_info.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/instance_info.h"
#include "swfplayer/metadata_info.h"
#include "swfplayer/script_info.h"
#include "swfplayer/swfplayer_stream.h"

namespace {

using namespace swfplayer;
using Abc = packkit::AbcWriter;

// A method body's code.
Abc::Body body(uint32_t method, std::vector<uint8_t> code)
{
    // Only the method index and the code are set; a case that needs exceptions or traits adds them
    // to the returned body, as every_part() does.
    Abc::Body b;
    b.method = method;
    b.code = std::move(code);
    return b;
}

// Kinds that look in a namespace set leave ns at 0 and pass the set last: name(0x09, 0, 5, 2) is
// string 5 sought in set 2. The indices count from 1, because entry 0 of a pool is implied and not
// written.
Abc::Multiname name(uint8_t kind, uint32_t ns = 0, uint32_t name = 0, uint32_t ns_set = 0,
                    std::vector<uint32_t> params = {})
{
    return { kind, ns, name, ns_set, std::move(params) };
}

// A trait; the index is the type name of slots and constants.
Abc::Trait trait(uint32_t name, uint8_t kind, uint8_t attributes, uint32_t id, uint32_t index, uint32_t value_index = 0,
                 uint8_t value_kind = 0, std::vector<uint32_t> metadata = {})
{
    // For the other kinds the index is read back as m_index: trait(4, 1, 0, 1, 2) gives index 2
    // and type name 0, while trait(2, 0, 0, 2, 7) gives type name 7 and index 0.
    return { name, kind, attributes, id, index, value_index, value_kind, std::move(metadata) };
}

// One method, one class and one script on it, and its body.
Abc::Block one_class()
{
    // The smallest block with something in every list after the metadata. Method 0 is the only
    // method, so an initializer or body index above 0 is out of range, which one_class_but() uses
    // to break a single record.
    Abc::Block b;
    b.methods.resize(1);
    b.instances.resize(1);
    b.classes.resize(1);
    b.scripts.resize(1);
    b.bodies = { body(0, { 0xD0, 0x30, 0x47 }) };
    return b;
}

// Wraps a block in a movie and reads it through the tag loader. The pointer that read_block()
// returns belongs to the movie kept in m_movie, and the next call replaces that movie, so finish
// with one block's pointer before reading another.
class AbcReaderTest : public swfmovie::MovieTest
{
protected:
    // A movie whose first frame holds the DoABC tag and then a DoAction.
    abc_def* read_block(const std::vector<uint8_t>& block)
    {
        packkit::SwfWriter w;
        packkit::doAbc(w, "main", block);
        // The DoAction is there to be found afterwards. If the loader went on from where the
        // block's reader stopped, and not from the end of the tag, this action would be missing
        // from frame 0, so the check covers refused blocks as well as good ones.
        w.tag(12, swfmovie::action_block());
        w.showFrame().end();
        m_movie = read(w.finish(9, false));
        EXPECT_EQ(1, m_movie->get_playlist(0).size()) << "the tag after the block";
        return m_movie->get_abc();
    }

    smart_ptr<movie_def_impl> m_movie;
};

// A pool without entries may be written with a count of 0 or of 1, since the count includes the
// implied entry 0. No entry follows in either case. A reader that took the 1 for an entry would
// eat the bytes of the next list, so the lists after the pools are checked too.
TEST_F(AbcReaderTest, PoolCountsOfZeroAndOneLeaveTheListsThatFollowInPlace)
{
    for (uint32_t count : { 0u, 1u }) {
        SCOPED_TRACE(count);
        Abc::Block b = one_class();
        b.emptyPoolCount = count;
        abc_def* abc = read_block(Abc::write(b));
        ASSERT_NE(nullptr, abc);
        ASSERT_EQ(int(count), abc->m_integer.size());
        ASSERT_EQ(int(count), abc->m_uinteger.size());
        ASSERT_EQ(int(count), abc->m_double.size());
        ASSERT_EQ(int(count), abc->m_string.size());
        ASSERT_EQ(int(count), abc->m_namespace.size());
        ASSERT_EQ(int(count), abc->m_ns_set.size());
        ASSERT_EQ(int(count), abc->m_multiname.size());
        // Only a count of 1 leaves an entry 0 to look at, and it must hold the default value. With
        // a count of 0 the lists are empty and these indices would be out of range.
        if (count == 1) {
            EXPECT_EQ(0, abc->m_integer[0]);
            EXPECT_EQ(0.0, abc->m_double[0]);
            EXPECT_TRUE(abc->m_string[0].empty());
            EXPECT_TRUE(abc->m_ns_set[0].empty());
            EXPECT_EQ(0, abc->m_multiname[0].m_name);
        }
        ASSERT_EQ(1, abc->m_method.size());
        EXPECT_EQ(1, abc->m_instance.size());
        EXPECT_EQ(1, abc->m_class.size());
        EXPECT_EQ(1, abc->m_script.size());
        // The bodies come last in a block, so finding all three code bytes shows that every
        // earlier list ended where it should.
        EXPECT_EQ(3, abc->m_method[0]->get_code().size());
        EXPECT_STREQ("main", m_movie->get_abc_name().c_str());
    }
    EXPECT_TRUE(m_log.lines().empty());
}

// One abc_def reads the same block twice. The second read has to clear the lists first, or they
// would grow with each pass.
TEST_F(AbcReaderTest, ReadingABlockAgainReplacesWhatItHeld)
{
    // This read is only for its movie: m_movie is needed as the second argument of the direct
    // calls to read() below.
    read_block(Abc::write(one_class()));
    const smart_ptr<abc_def> abc = new abc_def;
    Abc::Block b = one_class();
    b.strings = { "x" };
    b.ints = { 5 };
    b.multinames = { name(0x07, 0, 1) };
    for (int i = 0; i < 2; ++i) {
        // Each pass gets a new file and stream, so both reads start at the first byte of the
        // block.
        testsupport::MemoryFile file(Abc::write(b));
        stream in(file.file());
        EXPECT_TRUE(abc->read(&in, m_movie.get_ptr()));
    }
    // Each pool holds the implied entry 0 and the one entry written, which makes 2. The method and
    // script lists have no implied entry and stay at 1.
    EXPECT_EQ(2, abc->m_integer.size());
    EXPECT_EQ(2, abc->m_string.size());
    EXPECT_EQ(2, abc->m_multiname.size());
    EXPECT_EQ(1, abc->m_method.size());
    EXPECT_EQ(1, abc->m_script.size());
}

// Every multiname kind, metadata, options and parameter names, before the
// classes, scripts and bodies that must still be read from the right place.
Abc::Block every_part()
{
    // Pool entries are numbered from 1, but methods, metadata, instances, classes, scripts and
    // bodies from 0. The numbers below mix both: string 5 is "x", multiname 12 is the last one and
    // names that string, and method 1 is the one with options.
    Abc::Block b;
    b.ints = { -5, 70000 };
    b.uints = { 0xFFFFFFFF };
    b.doubles = { 2.5 };
    b.strings = { "a", "b", "c", "d", "x" };
    b.namespaces = { { 0x08, 1 }, { 0x16, 2 } };
    b.nsSets = { { 1, 2 }, { 2 } };
    b.multinames = { name(0x07, 1, 1),
                     name(0x0D, 2, 2),
                     name(0x0F, 0, 3),
                     name(0x10, 0, 4),
                     name(0x11),
                     name(0x12),
                     name(0x09, 0, 5, 2),
                     name(0x0E, 0, 1, 1),
                     name(0x1B, 0, 0, 1),
                     name(0x1C, 0, 0, 2),
                     name(0x1D, 0, 1, 0, { 7, 8 }),
                     name(0x07, 1, 5) };
    Abc::Method options;
    options.paramTypes = { 1, 7 };
    // 0x88 joins two flags of the ABC format: 0x08 says that optional values follow, 0x80 that
    // parameter names follow. The reader knows of these lists only through the flags, so they must
    // change together with the two fields below.
    options.flags = 0x88;
    options.options = { { 1, 0x03 } };
    options.paramNames = { 2, 3 };
    Abc::Method one_param;
    one_param.paramTypes = { 1 };
    b.methods = { Abc::Method(), options, one_param };
    // The first entry has two items and the second has none, so an empty item list is also stepped
    // over.
    b.metadata = { { 1, { { 2, 3 }, { 4, 5 } } }, { 2, {} } };
    Abc::Instance sealed;
    sealed.name = 12;
    sealed.superName = 1;
    sealed.flags = 0x03;
    sealed.interfaces = { 7 };
    sealed.initializer = 1;
    // The names run from 1 to 9 so that a trait read from the wrong place shows up at once. The
    // first slot has a value and the second has none; in the format a value index of 0 is followed
    // by no kind byte. The last trait sets attribute 0x4, which announces its metadata list.
    sealed.traits = { trait(1, 0, 0, 1, 7, 1, 0x03), trait(2, 0, 0, 2, 7),   trait(3, 6, 0, 3, 7, 2, 0x06),
                      trait(4, 1, 0, 1, 2),          trait(5, 2, 0x1, 2, 2), trait(6, 3, 0x2, 3, 2),
                      trait(7, 4, 0, 4, 0),          trait(8, 5, 0, 5, 1),   trait(9, 1, 0x4, 6, 0, 0, 0, { 0, 1 }) };
    Abc::Instance protected_ns;
    // Flag 0x08 says that a protected namespace is present. The sealed instance lacks the flag,
    // and its m_protected_ns is expected to stay 0.
    protected_ns.flags = 0x08;
    protected_ns.protectedNs = 2;
    protected_ns.initializer = 2;
    b.instances = { sealed, protected_ns };
    // Classes have no count of their own in a block but share that of the instances, so both lists
    // must have the same length.
    b.classes = { { 0, {} }, { 2, { trait(10, 0, 0, 1, 1) } } };
    b.scripts = { { 2, { trait(11, 4, 0, 1, 1) } } };
    // The first body carries an exception and a trait after its code. The second can only be read
    // correctly if both were stepped over. Method 1 gets no body.
    Abc::Body first = body(0, { 0xD0, 0x30, 0x47 });
    first.exceptions = { { 0, 1, 2, 3, 4 } };
    first.traits = { trait(1, 0, 0, 1, 7) };
    b.bodies = { first, body(2, { 0x47 }) };
    return b;
}

TEST_F(AbcReaderTest, ReadsEveryPartOfABlock)
{
    abc_def* abc = read_block(Abc::write(every_part()));
    ASSERT_NE(nullptr, abc);
    EXPECT_TRUE(m_log.lines().empty());
    ASSERT_EQ(3, abc->m_integer.size());
    EXPECT_EQ(-5, abc->m_integer[1]);
    EXPECT_EQ(70000, abc->m_integer[2]);
    EXPECT_EQ(0xFFFFFFFFu, abc->m_uinteger[1]);
    EXPECT_EQ(2.5, abc->m_double[1]);
    EXPECT_STREQ("x", abc->m_string[5].c_str());
    EXPECT_EQ(0x16, abc->m_namespace[2].m_kind);
    EXPECT_EQ(2, abc->m_namespace[2].m_name);
    ASSERT_EQ(2, abc->m_ns_set[1].size());
    EXPECT_EQ(2, abc->m_ns_set[1][1]);

    // The rows follow every_part(), with one difference: the entry of kind 0x1D is written with
    // name 1 and parameters 7 and 8 but reads back with name 0. Its bytes must still be consumed,
    // or the entry after it would be wrong.
    const struct
    {
        int kind, ns, name, ns_set;
    } names[] = { { 0x07, 1, 1, 0 }, { 0x0D, 2, 2, 0 }, { 0x0F, 0, 3, 0 }, { 0x10, 0, 4, 0 },
                  { 0x11, 0, 0, 0 }, { 0x12, 0, 0, 0 }, { 0x09, 0, 5, 2 }, { 0x0E, 0, 1, 1 },
                  { 0x1B, 0, 0, 1 }, { 0x1C, 0, 0, 2 }, { 0x1D, 0, 0, 0 }, { 0x07, 1, 5, 0 } };
    ASSERT_EQ(13, abc->m_multiname.size());
    // Row i is compared with entry i + 1, because entry 0 is the implied one.
    for (int i = 0; i < 12; ++i) {
        const abc_def::multiname& m = abc->m_multiname[i + 1];
        EXPECT_EQ(names[i].kind, m.m_kind) << i + 1;
        EXPECT_EQ(names[i].ns, m.m_ns) << i + 1;
        EXPECT_EQ(names[i].name, m.m_name) << i + 1;
        EXPECT_EQ(names[i].ns_set, m.m_ns_set) << i + 1;
    }
    EXPECT_STREQ("x", abc->get_multiname_name(12)->c_str());

    ASSERT_EQ(3, abc->m_method.size());
    ASSERT_EQ(2, abc->m_metadata.size());
    ASSERT_EQ(2, abc->m_metadata[0]->m_items.size());
    EXPECT_EQ(5, abc->m_metadata[0]->m_items[1].m_value);
    EXPECT_EQ(2, abc->m_metadata[1]->m_name);

    ASSERT_EQ(2, abc->m_instance.size());
    const instance_info& sealed = *abc->m_instance[0];
    EXPECT_EQ(12, sealed.m_name);
    EXPECT_EQ(0, sealed.m_protected_ns);
    ASSERT_EQ(1, sealed.m_interfaces.size());
    EXPECT_EQ(1, sealed.m_initializer);
    EXPECT_EQ(2, abc->m_instance[1]->m_protected_ns);
    EXPECT_EQ(2, abc->m_instance[1]->m_initializer);

    // name, kind, attributes, id, type name, value index and kind, index, metadata
    const struct
    {
        int kind, attributes, id, type_name, vindex, vkind, index, metadata;
    } traits[] = { { 0, 0, 1, 7, 1, 3, 0, 0 }, { 0, 0, 2, 7, 0, 0, 0, 0 }, { 6, 0, 3, 7, 2, 6, 0, 0 },
                   { 1, 0, 1, 0, 0, 0, 2, 0 }, { 2, 1, 2, 0, 0, 0, 2, 0 }, { 3, 2, 3, 0, 0, 0, 2, 0 },
                   { 4, 0, 4, 0, 0, 0, 0, 0 }, { 5, 0, 5, 0, 0, 0, 1, 0 }, { 1, 4, 6, 0, 0, 0, 0, 2 } };
    ASSERT_EQ(9, sealed.m_traits.size());
    for (int i = 0; i < 9; ++i) {
        const traits_info& t = *sealed.m_traits[i];
        EXPECT_EQ(i + 1, t.m_name) << i;
        EXPECT_EQ(traits[i].kind, t.m_kind) << i;
        EXPECT_EQ(traits[i].attributes, t.m_attributes) << i;
        EXPECT_EQ(traits[i].id, t.m_id) << i;
        EXPECT_EQ(traits[i].type_name, t.m_type_name) << i;
        EXPECT_EQ(traits[i].vindex, t.m_vindex) << i;
        EXPECT_EQ(traits[i].vkind, t.m_vkind) << i;
        EXPECT_EQ(traits[i].index, t.m_index) << i;
        EXPECT_EQ(traits[i].metadata, t.m_metadata.size()) << i;
    }

    ASSERT_EQ(2, abc->m_class.size());
    EXPECT_EQ(2, abc->m_class[1]->m_initializer);
    EXPECT_EQ(1, abc->m_class[1]->m_traits.size());
    ASSERT_EQ(1, abc->m_script.size());
    EXPECT_EQ(2, abc->m_script[0]->m_initializer);
    EXPECT_EQ(4, abc->m_script[0]->m_traits[0]->m_kind);
    // The sizes 3, 0 and 1 show that each body went to the method it names and not to the method
    // at its own position: the second body belongs to method 2.
    EXPECT_EQ(3, abc->m_method[0]->get_code().size());
    EXPECT_EQ(0, abc->m_method[1]->get_code().size());
    EXPECT_EQ(1, abc->m_method[2]->get_code().size());
}

// The name passed in does not matter; the initializer of instance 0 is returned. In every_part()
// that is method 1, so an answer that merely took the first method would fail here.
TEST_F(AbcReaderTest, EveryClassGetsTheFirstClasssConstructor)
{
    Abc::Block b = every_part();
    abc_def* abc = read_block(Abc::write(b));
    for (const char* name : { "", "x", "Anything" })
        EXPECT_EQ(abc->m_method[1].get_ptr(), abc->get_class_constructor(name)) << name;
    // Both lists are emptied because they share one count. With no instance left there is no
    // constructor to return.
    b.instances.clear();
    b.classes.clear();
    EXPECT_EQ(nullptr, read_block(Abc::write(b))->get_class_constructor("x"));
}

TEST_F(AbcReaderTest, AConstructorFromABlockRunsOnItsInstance)
{
    // this.x = 7: getlocal_0, pushbyte 7, initproperty "x", returnvoid.
    Abc::Block b = one_class();
    b.strings = { "x" };
    b.multinames = { name(0x07, 0, 1) };
    // The operand 0x01 of initproperty is the multiname set above, which in turn names string 1.
    // This body replaces the one from one_class() and still belongs to method 0.
    b.bodies = { body(0, { 0xD0, 0x24, 0x07, 0x68, 0x01, 0x47 }) };
    as_3_function* ctor = read_block(Abc::write(b))->get_class_constructor("Main");
    ASSERT_NE(nullptr, ctor);
    const smart_ptr<as_object> instance = make_object();
    as_environment env(player());
    as_value result;
    (*ctor)(fn_call(&result, instance.get_ptr(), nullptr, &env, 0, 0));
    as_value x;
    EXPECT_TRUE(instance->get_member("x", &x));
    EXPECT_EQ(7, x.to_number());
    EXPECT_TRUE(m_log.lines().empty());
}

// The pools empty, then what the case writes.
std::vector<uint8_t> after_pools(const std::function<void(Abc&)>& rest)
{
    // The case gets the bare writer, so it can write a count with no records behind it, which a
    // Block cannot express.
    Abc w;
    w.versionAndPools(Abc::Block());
    rest(w);
    return w.bytes();
}

// one_class() with one change.
std::vector<uint8_t> one_class_but(const std::function<void(Abc::Block&)>& change)
{
    // The rest of the block stays well formed, so the changed field is the only thing that can be
    // refused.
    Abc::Block b = one_class();
    change(b);
    return Abc::write(b);
}

TEST_F(AbcReaderTest, HostileBlocksStopWithTheRecordThatFailed)
{
    const Abc::Block one = one_class();
    // The string case, traced: three counts of 0 pass over the number pools, a string count of 2
    // means one entry, and its length of 50 is followed by a single byte. String 1 is therefore
    // the record reported.
    const struct
    {
        const char* what;
        // In the last case the zeros after the metadata are the instance and script counts, with
        // nothing between them for classes. One body follows: method 0 and three more numbers, and
        // the block ends before its fields are complete.
        std::vector<uint8_t> block;
        const char* message;
        // A record that fails is not counted. A bad instance initializer leaves 1 method and 0
        // instances, while a bad class initializer is found after the instance list and leaves 1
        // of each.
        int methods; // read before the failure, and kept
        int instances;
    } cases[] = {
        { "empty", {}, "version 0 runs past the end of the block", 0, 0 },
        { "integer count", Abc().u16(16).u16(46).u30(1000).bytes(), "integer count 1000 is more than the 0 bytes left",
          0, 0 },
        { "string length", Abc().u16(16).u16(46).u30(0).u30(0).u30(0).u30(2).u30(50).u8('a').bytes(),
          "string 1 is longer than the block", 0, 0 },
        { "multiname kind", Abc().u16(16).u16(46).u30(0).u30(0).u30(0).u30(0).u30(0).u30(0).u30(2).u8(0x33).bytes(),
          "multiname 1 has the unknown kind 0x33", 0, 0 },
        { "method count", after_pools([](Abc& w) { w.u30(1000); }), "method count 1000 is more than", 0, 0 },
        { "method past the end", after_pools([](Abc& w) { w.u30(1).u30(0); }), "method 0 runs past the end", 0, 0 },
        { "metadata count", after_pools([&](Abc& w) { w.methods(one).u30(500); }), "metadata count 500 is more", 1, 0 },
        { "instance initializer", one_class_but([](Abc::Block& b) { b.instances[0].initializer = 3; }),
          "instance 0 has an initializer outside the method list", 1, 0 },
        { "class initializer", one_class_but([](Abc::Block& b) { b.classes[0].initializer = 1; }),
          "class 0 has an initializer outside the method list", 1, 1 },
        { "script initializer", one_class_but([](Abc::Block& b) { b.scripts[0].initializer = 3; }),
          "script 0 has an initializer outside the method list", 1, 1 },
        { "body method", one_class_but([](Abc::Block& b) { b.bodies[0].method = 9; }),
          "method body 0 names a method outside the list", 1, 1 },
        { "body past the end",
          after_pools([&](Abc& w) { w.methods(one).metadata(one).u30(0).u30(0).u30(1).u30(0).u30(1).u30(1).u30(0); }),
          "method body 0 runs past the end of the block", 1, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is shared by all cases, and the checks below count its lines.
        m_log.lines().clear();
        abc_def* abc = read_block(c.block);
        ASSERT_NE(nullptr, abc);
        EXPECT_EQ(1, count_logged(c.message));
        // One line in total means that reading stopped at the first failure and no later record
        // added a message of its own.
        EXPECT_EQ(1u, m_log.lines().size());
        EXPECT_EQ(c.methods, abc->m_method.size());
        EXPECT_EQ(c.instances, abc->m_instance.size());
        // Methods read before the failure stay in the list, but in none of these cases does one
        // receive code.
        for (const smart_ptr<as_3_function>& method : abc->m_method)
            EXPECT_EQ(0, method->get_code().size());
    }
}

} // namespace
