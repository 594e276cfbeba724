// ActionScript 3 method bodies: method_info and body records, and the small
// interpreter, over pools and bytes the tests write.

#include "support/swfplayer/AsCoreTestSupport.h"

#include "support/MemoryFile.h"
#include "swfplayer/as_3_function.h"
#include "swfplayer/as_c_function.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/swfplayer_stream.h"

using namespace swfplayer;

namespace {

// Feeds hand-written ActionScript 3 bytes to the record readers and the interpreter, and checks
// the operand stack, the objects changed and the log. method() wraps opcodes in a body record and
// parses it; run() then executes it with registers and scope made by the test, while other tests
// go through the function's call operator, which supplies its own scope. Index operands refer to
// the pools filled by the fixture's constructor, so reordering these changes what the byte
// sequences mean. Malformed input must end a read or a run early, with the values already pushed
// left in place.
typedef std::vector<uint8_t> bytes;

std::vector<double> s_args;

// Replaces what an earlier call recorded, so s_args holds the arguments of the latest call alone.
void record_args(const fn_call& fn)
{
    s_args.clear();
    for (int i = 0; i < fn.arg_count; ++i)
        s_args.push_back(fn.arg(i).to_number());
}

class As3FunctionTest : public ascore::PlayerTest
{
protected:
    As3FunctionTest() : m_abc(new abc_def)
    {
        // Entries are used by index: "Key" is 1, "nobody" 2, "f" 3 and "x" 4. Adding one would
        // also move the first index out of range, which the bad operand cases expect to be 5 for
        // strings.
        m_abc->m_string.push_back("");
        m_abc->m_string.push_back("Key");
        m_abc->m_string.push_back("nobody");
        m_abc->m_string.push_back("f");
        m_abc->m_string.push_back("x");
        m_abc->m_integer.push_back(0);
        // Integer 1 and double 1 are the values the push tests read; index 2 is already out of
        // range in the integer pool.
        m_abc->m_integer.push_back(-70000);
        m_abc->m_double.push_back(0);
        m_abc->m_double.push_back(2.5);
        // Multiname i names string i.
        for (int i = 0; i < m_abc->m_string.size(); ++i) {
            abc_def::multiname name;
            name.m_name = i;
            m_abc->m_multiname.push_back(name);
        }
    }

    // A method whose body (local count 1) holds the code.
    smart_ptr<as_3_function> method(const bytes& code)
    {
        // The second byte is the local count and the fifth the code length. The length is written
        // as one byte, which is a complete variable-length number just up to 127, so longer code
        // would need a different encoding here.
        bytes body = { 2, 1, 0, 1, uint8_t(code.size()) };
        body.insert(body.end(), code.begin(), code.end());
        body.push_back(0); // exceptions
        body.push_back(0); // traits
        testsupport::MemoryFile file(body);
        stream in(file.file());
        smart_ptr<as_3_function> function = new as_3_function(m_abc.get_ptr(), 0, player());
        function->read_body(&in);
        return function;
    }

    // Runs the code with this object in register 0 and the global object in
    // scope; answers the operand stack.
    array<as_value> run(const bytes& code, as_object* this_object = nullptr)
    {
        smart_ptr<as_3_function> function = method(code);
        array<as_value> registers;
        // Gives registers 0 and 1. With the local count of 1, reading register 2 is refused as
        // above the count.
        registers.resize(2);
        registers[0] = as_value(this_object);
        array<as_value> stack;
        array<as_value> scope;
        // execute takes the scope as it is given, so names are searched in the global object and
        // not in flash.Events, unlike in a call through the operator.
        scope.push_back(as_value(global()));
        function->execute(registers, stack, scope, nullptr);
        return stack;
    }

    smart_ptr<abc_def> m_abc;
};

TEST_F(As3FunctionTest, ConstructorBodyRunsToItsEnd)
{
    // The bytes are getlocal_0, pushscope, getlocal_0, constructsuper with no arguments and
    // returnvoid.
    smart_ptr<as_3_function> ctor = method({ 0xD0, 0x30, 0xD0, 0x49, 0x00, 0x47 });
    EXPECT_TRUE(ctor->is(AS_3_FUNCTION));
    EXPECT_TRUE(ctor->is(AS_FUNCTION));
    as_object* instance = make_object();
    as_environment env(player());
    // Starts at 7, so finding undefined afterwards proves the call wrote the result.
    as_value result(7);
    (*ctor)(fn_call(&result, instance, nullptr, &env, 0, 0));
    EXPECT_TRUE(result.is_undefined());
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(As3FunctionTest, ScopeHoldsTheGlobalObjectAndFlashEvents)
{
    // getlocal_0 findpropstrict "Key" getlex "x" ... then store both on this.
    as_object* instance = make_object();
    // findpropstrict with multiname 1 pushes the object that owns "Key", which 0x68 stores as
    // "Key". Then 0x60 0x03 reads "f" by its bare name and 0x68 0x04 stores the value as "x".
    smart_ptr<as_3_function> function = method({ 0xD0, 0x5D, 0x01, 0x68, 0x01, 0xD0, 0x60, 0x03, 0x68, 0x04 });
    as_value flash;
    global()->get_member("flash", &flash);
    as_value events;
    flash.to_object()->get_member("Events", &events);
    // "f" is set on flash.Events before the call, so reading 42 shows that this object is in
    // scope.
    events.to_object()->set_member("f", as_value(42));
    as_environment env(player());
    (*function)(fn_call(nullptr, instance, nullptr, &env, 0, 0));
    as_value value;
    EXPECT_TRUE(instance->get_member("Key", &value));
    // The stored value is the owner itself, the global object, and not the value of its "Key"
    // member.
    EXPECT_EQ(global(), value.to_object());
    EXPECT_TRUE(instance->get_member("x", &value));
    EXPECT_EQ(42.0, value.to_number());
}

TEST_F(As3FunctionTest, PushesConstantsAndReadsProperties)
{
    as_object* target = make_object();
    target->set_member("x", as_value(9));
    // 0x24 pushes a signed byte, so 0xFF gives -1 and 0x7F gives 127. Next come string 1, integer
    // 1 and double 1, then "x" and "nobody" read from the target, and last "x" read from the
    // number 1. That makes eight values.
    const array<as_value> stack = run({ 0x24, 0xFF, 0x24, 0x7F, 0x2C, 0x01, 0x2D, 0x01, 0x2F, 0x01,
                                        0xD0, 0x66, 0x04, 0xD0, 0x66, 0x02, 0x24, 0x01, 0x66, 0x04 },
                                      target);
    // An assertion, since the lines below index the stack up to 7.
    ASSERT_EQ(8, stack.size());
    EXPECT_EQ(-1.0, stack[0].to_number());
    EXPECT_EQ(127.0, stack[1].to_number());
    EXPECT_STREQ("Key", stack[2].to_string());
    EXPECT_EQ(-70000.0, stack[3].to_number());
    EXPECT_EQ(2.5, stack[4].to_number());
    EXPECT_EQ(9.0, stack[5].to_number());
    // A missing member leaves the object; a non-object becomes undefined.
    EXPECT_EQ(target, stack[6].to_object());
    EXPECT_TRUE(stack[7].is_undefined());
}

TEST_F(As3FunctionTest, FindPropertyFindsTheInnermostOwnerOrNull)
{
    // findpropstrict "Key", findproperty "nobody" and getlex "nobody", each leaving one value.
    const array<as_value> stack = run({ 0x5D, 0x01, 0x5E, 0x02, 0x60, 0x02 });
    ASSERT_EQ(3, stack.size());
    EXPECT_EQ(global(), stack[0].to_object());
    // An unfound owner is a null object, which still counts as an object, while getlex of an
    // unknown name gives undefined.
    EXPECT_TRUE(stack[1].is_object());
    EXPECT_EQ(nullptr, stack[1].to_object());
    EXPECT_TRUE(stack[2].is_undefined());
}

TEST_F(As3FunctionTest, CallPropVoidPassesArgumentsInOrder)
{
    as_object* receiver = make_object();
    receiver->set_member("f", as_value(record_args));
    s_args.clear();
    // Pushes the receiver and then 1, 2 and 3; 0x4F 0x03 0x03 calls "f" with three arguments. The
    // call removes all four values and pushes no result, so the stack ends empty.
    const array<as_value> stack = run({ 0xD0, 0x24, 0x01, 0x24, 0x02, 0x24, 0x03, 0x4F, 0x03, 0x03 }, receiver);
    EXPECT_EQ(0, stack.size());
    EXPECT_EQ((std::vector<double>{ 1, 2, 3 }), s_args);
    // A receiver without the method is skipped.
    EXPECT_EQ(0, run({ 0x24, 0x05, 0x4F, 0x03, 0x00 }).size());
}

TEST_F(As3FunctionTest, UnknownOpcodeStopsTheMethod)
{
    // The interpreter can't tell how many operand bytes follow an opcode it doesn't know, so it
    // stops there. The 1 pushed before stays, and the final push of 2 is not reached.
    const array<as_value> stack = run({ 0x24, 0x01, 0x10, 0x00, 0x00, 0x24, 0x02 });
    EXPECT_EQ(1, stack.size());
    ASSERT_EQ(1u, m_log.lines().size());
    EXPECT_EQ("M:TODO opcode 0x10\n", m_log.lines()[0]);
}

TEST_F(As3FunctionTest, BadOperandsEndTheMethodWithAMessage)
{
    const struct
    {
        // The five-byte operand FF FF FF FF 0F carries 32 set bits, but the reported index is
        // 1073741823, or 0x3FFFFFFF, so an index keeps just 30 bits.
        bytes code;
        // The depth is checked before anything is popped: in { 24 01 68 01 } the store needs an
        // object and a value, finds one entry, and leaves it there.
        int stack_left;
        const char* message;
    } cases[] = {
        { { 0x24 }, 0, "operand past the end of the code at offset 0" },
        { { 0x24, 0x01, 0x2C, 0x81 }, 1, "operand past the end of the code at offset 2" },
        { { 0x2C, 0x05 }, 0, "string index 5 out of range" },
        { { 0x2D, 0x02 }, 0, "integer index 2 out of range" },
        { { 0x2F, 0x7F }, 0, "double index 127 out of range" },
        { { 0x5D, 0x09 }, 0, "multiname index 9 out of range" },
        { { 0x66, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F }, 0, "multiname index 1073741823 out of range" },
        { { 0x30 }, 0, "operand stack too short" },
        { { 0x66, 0x01 }, 0, "operand stack too short" },
        { { 0x24, 0x01, 0x68, 0x01 }, 1, "operand stack too short" },
        { { 0x49, 0x00 }, 0, "operand stack too short" },
        { { 0x24, 0x01, 0x4F, 0x03, 0x01, 0x24, 0x02 }, 1, "operand stack too short" },
        { { 0x24, 0x01, 0x49, 0x01, 0x24, 0x02 }, 1, "operand stack too short" },
        { { 0x24, 0x01, 0x49, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F }, 1, "operand stack too short" },
        { { 0xD2 }, 0, "register above the local count" },
        { { 0xD3 }, 0, "register above the local count" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Emptied for each case, so that the count of one below means a method stops at its first
        // error and reports it once.
        m_log.lines().clear();
        EXPECT_EQ(c.stack_left, run(c.code).size());
        ASSERT_EQ(1u, m_log.lines().size());
        EXPECT_NE(std::string::npos, m_log.lines()[0].find(c.message)) << m_log.lines()[0];
        // rfind from position 0 can match just at the start, so this tests the prefix. The 0 in it
        // is the method index given to the constructor.
        EXPECT_EQ(0u, m_log.lines()[0].rfind("E:error: ActionScript 3 method 0: ", 0));
    }
}

TEST(ReadVu30Test, DecodesWithinItsInput)
{
    const struct
    {
        bytes input;
        // Seven bits come from each byte, lowest first: 81 01 is 1 + 128 = 129. In the fifth byte
        // just the low four bits fit in 32, so 7F there gives 0xF0000000.
        int value;
        // Bytes consumed, where 0 means the input ended before the number did; the value is then 0
        // too.
        int used;
    } cases[] = {
        { { 0x7F }, 127, 1 },
        { { 0x81, 0x01 }, 129, 2 },
        { { 0x00, 0x55 }, 0, 1 },
        { { 0xFF, 0xFF, 0xFF, 0xFF, 0x03 }, 0x3FFFFFFF, 5 },
        { { 0x80, 0x80, 0x80, 0x80, 0x7F, 0x01 }, int(0xF0000000u), 5 },
        { { 0x81 }, 0, 0 },
        { { 0x80, 0x80, 0x80, 0x80 }, 0, 0 },
        { {}, 0, 0 },
    };
    for (const auto& c : cases) {
        // A start value that no case expects shows that the output is written even when decoding
        // fails.
        int value = -5;
        EXPECT_EQ(c.used, read_vu30(value, c.input.data(), int(c.input.size())));
        EXPECT_EQ(c.value, value);
    }
}

TEST_F(As3FunctionTest, ReadsMethodInfoAndBody)
{
    // Two parameters, optional values and parameter names, then the rest.
    const bytes info = { 0x02, 0x05, 0x06, 0x07, 0x08, 0x88, 0x01, 0x09, 0x03, 0x0A, 0x0B, 0xEE };
    testsupport::MemoryFile info_file(info);
    stream info_in(info_file.file());
    smart_ptr<as_3_function> function = new as_3_function(m_abc.get_ptr(), 3, player());
    // The bytes are a count of 2, return type 5, parameter types 6 and 7, name 8 and flags 0x88.
    // The flags announce one optional value (9 of kind 3) and the parameter names 0A and 0B. That
    // is 11 bytes, and the trailing 0xEE must stay unread.
    function->read(&info_in);
    EXPECT_EQ(11, info_in.get_position());

    // Body: one exception, one slot trait with a value and metadata, one method trait.
    const bytes body = { 0x04, 0x06, 0x00, 0x02, 0x02, 0xD0, 0x47, 0x01, 1,    2,    3,    4,    5,   0x02,
                         0x01, 0x40, 0x01, 0x02, 0x03, 0x04, 0x01, 0x07, 0x02, 0x01, 0x05, 0x06, 0x99 };
    testsupport::MemoryFile body_file(body);
    stream body_in(body_file.file());
    function->read_body(&body_in);
    // The final 0x99 lies past the record. Stopping before it shows that each exception and trait
    // field was consumed, including the metadata list that the 0x40 bit in the slot's kind byte
    // announces.
    EXPECT_EQ(int(body.size()) - 1, body_in.get_position());
    EXPECT_EQ(6, function->get_local_count());
    ASSERT_EQ(2, function->get_code().size());
    EXPECT_EQ(0x47, function->get_code()[1]);
}

TEST_F(As3FunctionTest, TruncatedBodiesStopAtTheEndOfTheStream)
{
    const struct
    {
        const char* what;
        bytes body;
        // Code is cut to the bytes present: a length of 100 with two bytes left keeps two.
        int code_size;
    } cases[] = {
        { "code longer than the stream", { 0, 1, 0, 1, 100, 0xD0, 0x47 }, 2 },
        { "huge code length", { 0, 1, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0xD0 }, 1 },
        { "huge exception count", { 0, 1, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0x03 }, 0 },
        { "huge trait count", { 0, 1, 0, 1, 0, 0, 0xFF, 0xFF, 0xFF, 0x03, 0x01 }, 0 },
        { "nothing", {}, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::MemoryFile file(c.body);
        stream in(file.file());
        smart_ptr<as_3_function> function = new as_3_function(m_abc.get_ptr(), 0, player());
        function->read_body(&in);
        EXPECT_EQ(c.code_size, function->get_code().size());
        // The huge counts also must not carry the reader beyond the end of the input.
        EXPECT_LE(in.get_position(), int(c.body.size()));
    }
    // A method_info with a huge parameter count reads only what is there.
    testsupport::MemoryFile file(bytes{ 0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0x00 });
    stream in(file.file());
    smart_ptr<as_3_function> function = new as_3_function(m_abc.get_ptr(), 0, player());
    // The count decodes to 0x3FFFFFFF with a single byte after it, so reading has to end with the
    // stream and not with the count.
    function->read(&in);
    EXPECT_EQ(6, in.get_position());
}

TEST_F(As3FunctionTest, FunctionIsItsOwnThisAndHasAPrototype)
{
    smart_ptr<as_3_function> function = new as_3_function(m_abc.get_ptr(), 0, player());
    // With no other object bound, the function answers itself as its this.
    EXPECT_EQ(function.get_ptr(), function->get_this_ptr());
    as_value prototype;
    EXPECT_TRUE(function->get_member("prototype", &prototype));
    EXPECT_NE(nullptr, prototype.to_object());
    clear_disasm();
}

} // namespace
