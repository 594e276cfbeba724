// The run loop and the actions on values: a table of blocks with their
// starting stack and the stack, log and registers they leave; then With,
// targets, nesting, the action limit and the clock.

#include "support/swfplayer/InterpTestSupport.h"

#include "base/tu_timer.h"
#include "support/SwfAllocCounter.h"
#include "swfplayer/call_method.h"

#include <cmath>

namespace {

using namespace swfplayer;
using interp::A;

// Runs small action blocks through the interpreter and compares what they leave behind, first by
// table and then by single tests for effects that a table row can't hold. A row travels through
// check(), which gives it a clip of its own, pushes the starting values, runs the block and
// compares the stack, the log and the listed registers. The later tests use the fixture's shared
// environment, so they empty its stack or the log themselves where an earlier run would show in
// the result. Blocks are built by chained calls on A, and end() closes one before it runs.
struct ActionCase
{
    // Goes into the failure trace, which is how a failing row is told from its neighbours in the
    // same check() call.
    const char* name;
    A code;
    std::vector<as_value> initial; // bottom first
    // Written as stack_of() gives it, bottom first, with texts in single quotes: '12' is a text
    // and 12 is a number. This is how a row tells a join from a sum.
    std::vector<std::string> stack;
    const char* log; // a text the log holds; "" for an empty log
    // Compared from register 0 up to the length of this list, so an empty list compares none.
    std::vector<std::string> registers = {}; // the global registers, when given
};

class ActionTableTest : public interp::InterpTest
{
protected:
    // Each row starts with an empty log and a new clip, so no stack value or message of one row
    // reaches the next. Nothing here stops at a failure: the remaining rows still run.
    void check(const std::vector<ActionCase>& cases)
    {
        for (const ActionCase& c : cases) {
            SCOPED_TRACE(c.name);
            ascore::LogRecorder::lines().clear();
            // The pointer holds the clip for the whole turn, because the environment used below is
            // the clip's own.
            smart_ptr<ascore::TestClip> clip = new ascore::TestClip(player(), nullptr, 16385);
            as_environment* where = clip->get_environment();
            for (const as_value& value : c.initial)
                where->push(value);
            // The row is const and end() adds to the block it is called on, so a copy is closed
            // and run.
            A code = c.code;
            run(code.end(), where);
            EXPECT_EQ(c.stack, stack_of(where));
            // A named text may stand anywhere in the log, but an empty one demands that nothing at
            // all was logged. A row that causes an unexpected message therefore fails even when
            // its stack is right.
            if (*c.log)
                EXPECT_NE(std::string::npos, log_text().find(c.log)) << log_text();
            else
                EXPECT_EQ("", log_text());
            for (int i = 0; i < int(c.registers.size()); ++i)
                EXPECT_EQ(c.registers[i], interp::describe(where->get_global_register(i))) << "register " << i;
        }
    }
};

// The value pushed last is the right operand: 5 and 1 subtract to 4, and times 3 that makes 12.
TEST_F(ActionTableTest, Arithmetic)
{
    // ADD reads texts as numbers, so "1" and 2 give 3, while ADD2 joins as soon as one side is a
    // text and gives '12'. Rounding goes down, not towards zero: -1.5 becomes -2. Dividing by 0
    // gives inf, but modulo by 0 gives undefined. An operand the stack lacks reads as undefined,
    // which turns the sum into NaN and leaves a message.
    check({
        { "push and add", A().pushInt(1).pushInt(2).action(A::ADD), {}, { "3" }, "" },
        { "add converts strings", A().action(A::ADD), { "1", 2 }, { "3" }, "" },
        { "add2 joins when one is a string", A().action(A::ADD2), { "1", 2 }, { "'12'" }, "" },
        { "add2 of a number and a string", A().action(A::ADD2), { 1, "2" }, { "'12'" }, "" },
        { "add2 of numbers", A().action(A::ADD2), { 1, 2 }, { "3" }, "" },
        { "subtract and multiply", A().action(A::SUBTRACT).pushInt(3).action(A::MULTIPLY), { 5, 1 }, { "12" }, "" },
        { "divide by 0", A().action(A::DIVIDE), { 1, 0 }, { "inf" }, "" },
        { "modulo", A().action(A::MODULO), { 7, 3 }, { "1" }, "" },
        { "modulo by 0", A().action(A::MODULO), { 7, 0 }, { "undefined" }, "" },
        { "to integer floors", A().action(A::TO_INTEGER), { -1.5 }, { "-2" }, "" },
        { "to integer of NaN", A().action(A::TO_INTEGER), { as_value() }, { "0" }, "" },
        { "increment, decrement",
          A().action(A::INCREMENT).action(A::INCREMENT).action(A::DECREMENT),
          { "4" },
          { "5" },
          "" },
        { "to number, to string",
          A().action(A::TO_NUMBER).pushInt(7).action(A::TO_STRING),
          { "12" },
          { "12", "'7'" },
          "" },
        { "a missing operand reads undefined",
          A().action(A::ADD),
          { 1 },
          { "NaN" },
          "1 of its 2 operands are missing" },
    });
}

// Signed and unsigned conversions have limits of their own, and the shift count is converted
// separately from the value. The rows sit on the edges of these ranges.
TEST_F(ActionTableTest, BitsAndIntegers)
{
    // For AND the fraction is dropped: -1.5 becomes -1, whose low byte is 255, where rounding down
    // to -2 would give 254. The unsigned shift takes -1 as 0 and 1e12 as 4294967295, which shifted
    // by 1 is 2147483647. Shift counts use their low byte, so 257 shifts by 1, while 32 is not
    // wrapped to 0 and empties the value. A right shift by 40 leaves only the sign, -1. The random
    // limits are chosen so that 0 is the one possible result.
    check({
        { "and of a fraction", A().action(A::BIT_AND), { -1.5, 255 }, { "255" }, "" },
        { "or, xor", A().action(A::BIT_OR).pushInt(6).action(A::BIT_XOR), { 1, 4 }, { "3" }, "" },
        { "unsigned shift of -1", A().action(A::BIT_URSHIFT), { -1, 0 }, { "0" }, "" },
        { "unsigned shift reads back signed", A().action(A::BIT_URSHIFT), { 4294967295.0, 0 }, { "-1" }, "" },
        { "unsigned shift of a number beyond 32 bits", A().action(A::BIT_URSHIFT), { 1e12, 1 }, { "2147483647" }, "" },
        { "left shift by 32", A().action(A::BIT_LSHIFT), { 1, 32 }, { "0" }, "" },
        { "left shift by 257 uses the low byte", A().action(A::BIT_LSHIFT), { 1, 257 }, { "2" }, "" },
        { "right shift keeps the sign", A().action(A::BIT_RSHIFT), { -8, 1 }, { "-4" }, "" },
        { "right shift by 40", A().action(A::BIT_RSHIFT), { -8, 40 }, { "-1" }, "" },
        { "integers beyond 32 bits take the limit", A().action(A::BIT_AND), { 1e20, -1 }, { "2147483647" }, "" },
        { "random below 1", A().action(A::RANDOM_NUMBER), { 1 }, { "0" }, "" },
        { "random below a negative limit", A().action(A::RANDOM_NUMBER), { -5 }, { "0" }, "" },
    });
}

TEST_F(ActionTableTest, ComparisonsAndLogic)
{
    // The cast selects the object form of as_value; a bare nullptr would also convert to the text
    // form's pointer.
    const as_value null_value(static_cast<as_object*>(nullptr));
    // The mixed rows use values whose order differs between numbers and texts: 10 is not less than
    // 9, though "10" sorts before "9". In the same way 2 is not greater than 10, though "2" sorts
    // after "10". The row with and, or, not shows that "x" counts as true: AND gives true, OR with
    // 0 keeps it, and NOT makes the false that is expected.
    check({
        { "less2 of strings", A().action(A::LESS2), { "b", "a" }, { "false" }, "" },
        { "less2 of strings in order", A().action(A::LESS2), { "a", "b" }, { "true" }, "" },
        { "less2 of equal strings", A().action(A::LESS2), { "a", "a" }, { "false" }, "" },
        { "less2 of a number and a string compares numbers", A().action(A::LESS2), { 10, "9" }, { "false" }, "" },
        { "less with NaN", A().action(A::LESS), { as_value(), 1 }, { "false" }, "" },
        { "greater of strings", A().action(A::GREATER), { "b", "a" }, { "true" }, "" },
        { "greater of numbers", A().action(A::GREATER), { 2, 10 }, { "false" }, "" },
        { "equals of a string and a number", A().action(A::EQUALS), { "1", 1 }, { "true" }, "" },
        { "strict equals compares as equals", A().action(A::STRICT_EQUALS), { 1, "1" }, { "true" }, "" },
        { "equals2 of undefined and null", A().action(A::EQUALS2), { as_value(), null_value }, { "false" }, "" },
        { "and with a false", A().action(A::AND), { 1, 0 }, { "false" }, "" },
        { "and, or, not", A().action(A::AND).pushInt(0).action(A::OR).action(A::NOT), { 1, "x" }, { "false" }, "" },
        { "string equals, less, greater",
          A().action(A::STRING_EQUALS)
              .pushString("a")
              .pushString("b")
              .action(A::STRING_LESS)
              .pushString("a")
              .pushString("b")
              .action(A::STRING_GREATER),
          { "a", "a" },
          { "true", "true", "false" },
          "" },
    });
}

// Lengths count characters, while the size limit and the extract positions work in bytes.
TEST_F(ActionTableTest, Strings)
{
    const as_value null_value(static_cast<as_object*>(nullptr));
    // The long texts are temporaries that last until the whole check() call is over, so their
    // c_str() pointers hold while the rows are used. Two halves of 32768 bytes fill the limit of
    // 65536 exactly. Adding a two-byte character to 65535 bytes would need 65537, and a cut at
    // 65536 would split it, so 65535 remain. Extract counts from 1 and moves an earlier start up
    // to it, so -4 with a count of 2 gives 'he'. The byte E9 is 233, read as signed -23, and 321
    // keeps its low byte 65, 'A'.
    check({
        { "string add", A().action(A::STRING_ADD), { "a", 1 }, { "'a1'" }, "" },
        { "a text of 64 KiB is whole",
          A().action(A::STRING_ADD).action(A::STRING_LENGTH),
          { std::string(32768, 'a').c_str(), std::string(32768, 'b').c_str() },
          { "65536" },
          "" },
        { "a longer text is cut before a character",
          A().action(A::ADD2).action(A::STRING_LENGTH),
          { std::string(65535, 'a').c_str(), "\xC3\xA9" },
          { "65535" },
          "is cut to 65536" },
        { "length counts characters", A().action(A::STRING_LENGTH), { "h\xC3\xA9" }, { "2" }, "" },
        { "extract in bytes from 1", A().action(A::STRING_EXTRACT), { "hello", 2, 3 }, { "'ell'" }, "" },
        { "extract before the start", A().action(A::STRING_EXTRACT), { "hello", -4, 2 }, { "'he'" }, "" },
        { "extract past the end", A().action(A::STRING_EXTRACT), { "hello", 9, 2 }, { "''" }, "" },
        { "extract with a negative count", A().action(A::STRING_EXTRACT), { "hello", 1, -1 }, { "''" }, "" },
        { "char to ascii reads a signed byte", A().action(A::CHAR_TO_ASCII), { "\xE9t" }, { "-23" }, "" },
        { "char to ascii of the empty string", A().action(A::CHAR_TO_ASCII), { "" }, { "0" }, "" },
        { "ascii to char takes the low byte", A().action(A::ASCII_TO_CHAR), { 321 }, { "'A'" }, "" },
        { "ascii to char of 0", A().action(A::ASCII_TO_CHAR), { 0 }, { "''" }, "" },
        { "type of",
          A().action(A::TYPE_OF).pushUndefined().action(A::TYPE_OF),
          { null_value },
          { "'null'", "'undefined'" },
          "" },
    });
}

// Compares allocation counts rather than capacities: if each join copied the text into a new
// block, four joins would cost more than one.
TEST_F(ActionTableTest, AJoinedTextTakesMoreJoinsInItsOwnBlock)
{
    // The first join makes the text's own block (23 bytes, past what a
    // string holds inline); later joins append in it while it has room.
    const auto joins = [](int count) {
        // The text so far stays the lower operand of each ADD2, so it is the side that can be
        // appended to.
        A code;
        code.pushString("a text of twenty bytes");
        for (int i = 0; i < count; ++i)
            code.pushString("!").action(A::ADD2);
        return block_of(code.end());
    };
    // Returns how many allocations one execution makes. The stack is emptied before counting
    // starts, and the difference of a running total is taken, so blocks freed during the run don't
    // lower the result.
    const auto allocations = [this](swfplayer::action_buffer& block) {
        env()->set_stack_size(0);
        const long before = testsupport::SwfAllocCounter::totalAllocations();
        block.execute(env());
        return testsupport::SwfAllocCounter::totalAllocations() - before;
    };
    swfplayer::action_buffer one = joins(1);
    swfplayer::action_buffer four = joins(4);
    // This count is dropped on purpose: things made only once, such as room on the stack, are paid
    // for here and not in the two runs that are compared.
    allocations(four);
    const long one_join = allocations(one);
    // The longer block runs last because the stack check below reads the text it leaves.
    const long four_joins = allocations(four);
    EXPECT_EQ(one_join, four_joins);
    EXPECT_EQ((std::vector<std::string>{ "'a text of twenty bytes!!!!'" }), stack_of(env()));
}

// Mixes records made by the builder with hand-written ones, since the builder calls can't express
// a cut or malformed push.
TEST_F(ActionTableTest, StackAndPush)
{
    // A push record is a row of type bytes, each followed by its data: 5 and 0 give false, then 7
    // with the four bytes 9, 0, 0, 0 gives 9, low byte first. Type 10 takes no data, so the 7
    // after it is read as the next type. A number with only its first byte left still reads as 1.
    // A pool of three has indexes 0 to 2, so 3 and 5 push 0 with a message. A second pool replaces
    // the first, and index 299 doesn't fit in one byte.
    check({
        { "every push type",
          A().pushFloat(1.5f).pushNull().pushUndefined().pushBool(true).pushDouble(2.25).pushInt(-3),
          {},
          { "1.5", "null", "undefined", "true", "2.25", "-3" },
          "" },
        { "several values in one push", A().action(A::PUSH, { 5, 0, 7, 9, 0, 0, 0 }), {}, { "false", "9" }, "" },
        { "a type above 9 pushes nothing", A().action(A::PUSH, { 10, 7, 1, 0, 0, 0 }), {}, { "1" }, "" },
        { "a text without terminator ends with its record",
          A().action(A::PUSH, { 0, 'a', 'b' }).pushInt(1),
          {},
          { "'ab'", "1" },
          "" },
        { "a number cut by its record", A().action(A::PUSH, { 7, 1 }), {}, { "1" }, "" },
        { "swap and duplicate", A().action(A::STACK_SWAP).action(A::PUSH_DUPLICATE), { 1, 2 }, { "2", "1", "1" }, "" },
        { "pop on an empty stack", A().pop(), {}, {}, "E:error: empty stack\n" },
        { "a dictionary index out of range",
          A().constantPool({ "a", "b", "c" }).pushConstant(5),
          {},
          { "0" },
          "E:error: dict_lookup(5) is out of bounds!\n" },
        { "the index just past the pool",
          A().constantPool({ "a", "b", "c" }).pushConstant(3),
          {},
          { "0" },
          "E:error: dict_lookup(3) is out of bounds!\n" },
        { "two pools in one block",
          A().constantPool({ "x" }).pushConstant(0).constantPool({ "y", "z" }).pushConstant(1),
          {},
          { "'x'", "'z'" },
          "" },
        { "a long pool index",
          A().constantPool(std::vector<std::string>(300, "p")).pushConstant(299),
          {},
          { "'p'" },
          "" },
    });
}

// These rows change registers or the place of execution, so what follows a branch, a return or an
// End shows whether it was reached.
TEST_F(ActionTableTest, RegistersBranchesAndSkippedCodes)
{
    // Storing leaves the value on the stack, and registers run from 0 to 3. In the row past the
    // end the push and the IF take 5 bytes each, so the branch counts from 10 and 100 more gives
    // 110; the 8-byte push and the End bring the block to 19. The loop raises its counter before
    // the test, so it stops when 3 is not less than 3. The return takes the 2 and leaves the 1.
    // The second TRACE finds an empty stack, which gives the E: after the traced text.
    check({
        { "store registers 2 and 4",
          A().pushString("x").storeRegister(2).storeRegister(4).pushRegister(2),
          {},
          { "'x'", "'x'" },
          "E:store_register[4] -- register out of bounds!",
          { "undefined", "undefined", "'x'", "undefined" } },
        { "push register 4",
          A().pushRegister(4),
          {},
          { "undefined" },
          "E:push register[4] -- register out of bounds!\n" },
        { "store register on an empty stack",
          A().storeRegister(0),
          {},
          { "undefined" },
          "1 of its 1 operands are missing" },
        { "if onto the end", A().pushBool(true).ifTrue("end").pushInt(5).end().label("end"), {}, {}, "" },
        { "if past the end",
          A().pushBool(true).action(A::IF, { 100, 0 }).pushInt(5),
          {},
          {},
          "branch to offset 110 -- this section only runs to 19\n" },
        { "if not taken", A().pushBool(false).ifTrue("over").pushInt(5).label("over"), {}, { "5" }, "" },
        { "a loop counting to 3",
          A().pushInt(0)
              .label("top")
              .action(A::INCREMENT)
              .action(A::PUSH_DUPLICATE)
              .pushInt(3)
              .action(A::LESS)
              .ifTrue("top"),
          {},
          { "3" },
          "" },
        { "return at the top level pops its value and ends the run",
          A().pushInt(1).pushInt(2).ret().pushInt(3),
          {},
          { "1" },
          "" },
        { "jump past the end", A().action(A::JUMP, { 50, 0 }).pushInt(1), {}, {}, "" },
        { "skipped codes",
          A().action(A::WAIT_FOR_FRAME, { 1, 5 }).action(A::MB_CHAR_TO_ASCII).action(0x7F).pushInt(1),
          {},
          { "1" },
          "" },
        { "todo opcodes keep the stack",
          A().action(A::TOGGLE_QUALITY).action(A::THROW),
          { 1 },
          { "1" },
          "E:todo opcode: 2A\n" },
        { "wait for frame 2 takes its frame", A().action(A::WAIT_FOR_FRAME2, { 3 }).pushInt(1), { 9 }, { "1" }, "" },
        { "try runs try and finally, not catch",
          A().tryBlock()
              .pushString("try")
              .catchBlock()
              .pushString("catch")
              .finallyBlock()
              .pushString("finally")
              .endTry(),
          {},
          { "'try'", "'finally'" },
          "" },
        { "a try without catch",
          A().tryBlock().pushString("try").finallyBlock().pushString("finally").endTry().pushString("after"),
          {},
          { "'try'", "'finally'", "'after'" },
          "" },
        { "an End ends the run", A().pushInt(1).end().pushInt(2), {}, { "1" }, "" },
        { "define local and read it",
          A().pushString("v").pushInt(4).action(A::DEFINE_LOCAL).pushString("v").getVariable(),
          {},
          { "4" },
          "" },
        { "set and get a variable",
          A().pushString("v").pushInt(4).setVariable().pushString("v").getVariable(),
          {},
          { "4" },
          "" },
        { "trace", A().pushString("hello").action(A::TRACE).action(A::TRACE), {}, {}, "M:hello\nE:" },
    });
}

// There is nothing to compare: the test holds when all 510 runs, 255 codes on two stacks, come
// back.
TEST_F(ActionTableTest, EveryActionStaysInsideAShortStack)
{
    // Every code, its record empty when it has one, on an empty stack and
    // on one value: operands the stack lacks read as undefined.
    for (int code = 1; code < 256; ++code) {
        for (int values = 0; values < 2; ++values) {
            SCOPED_TRACE(code);
            // A new clip for each run, since the codes include ones that change the clip, its
            // target or its variables.
            smart_ptr<ascore::TestClip> clip = new ascore::TestClip(player(), nullptr, 16385);
            if (values)
                clip->get_environment()->push(as_value(1));
            run(A().action(uint8_t(code)).end(), clip->get_environment());
        }
    }
}

// The variable's name and its value both come from the pool, and the value is too long to be held
// inline, so a reference into the block would show once the block is gone.
TEST_F(ActionTableTest, PoolTextsOutliveTheirBlock)
{
    {
        const action_buffer block = block_of(A().constantPool({ "kept", "a text longer than the inline buffer" })
                                                 .pushConstant(0)
                                                 .pushConstant(1)
                                                 .setVariable()
                                                 .end());
        // A temporary copy is run, so the copy ends with this statement and the block with the
        // scope, both before the member is read.
        action_buffer(block).execute(env());
    }
    EXPECT_EQ("'a text longer than the inline buffer'", member(m_clip.get_ptr(), "kept"));
}

// Each scope is told by a name that only its own object has, so a lookup shows whether that scope
// is open.
TEST_F(ActionTableTest, ANinthWithIsRefusedButItsBodyRuns)
{
    // Nine objects, each with a member of its own; the ninth scope is refused.
    A code;
    for (int i = 0; i < 9; ++i) {
        as_object* scope = make_object();
        scope->set_member(("w" + std::to_string(i)).c_str(), as_value(i));
        // The objects hang on the global object so that their names are still found from inside
        // the scopes already open.
        global()->set_member(("o" + std::to_string(i)).c_str(), as_value(scope));
        code.pushString("o" + std::to_string(i)).getVariable().with();
    }
    // Read in the innermost body: w0 and w7 belong to the first and eighth scopes and give 0 and
    // 7, while w8 would need the ninth and reads undefined.
    code.pushString("w0").getVariable().pushString("w7").getVariable().pushString("w8").getVariable();
    for (int i = 0; i < 9; ++i)
        code.endWith();
    // After the nine ends w0 reads undefined too, so the scopes that did open are closed again.
    code.pushString("w0").getVariable();
    EXPECT_EQ((std::vector<std::string>{ "0", "7", "undefined", "undefined" }), stack_after(code.end()));
}

// Which clip receives a variable shows which target was in force at that moment.
TEST_F(ActionTableTest, SetTargetLastsPastEndButNotPastAFunctionBody)
{
    smart_ptr<ascore::TestClip> child = m_clip->add_child("child");
    run(A().setTarget("child").end());
    EXPECT_EQ(child.get_ptr(), env()->get_target()) << "End leaves the target set";

    // Set back by hand, because the End of the run above has left the child as target.
    env()->set_target(m_clip.get_ptr());
    // The body ends by running out of actions, without an End of its own. The 0 is the argument
    // count, and the pop takes off the call's result.
    run(A().defineFunction("f", {})
            .setTarget("child")
            .endFunction()
            .pushInt(0)
            .pushString("f")
            .action(A::CALL_FUNCTION)
            .pop()
            .end());
    EXPECT_EQ(m_clip.get_ptr(), env()->get_target()) << "a body without End sets it back";

    // The first variable is set while the failed target is in force, the second after the empty
    // path; both must land in the fixture's clip.
    run(A().setTarget("missing")
            .pushString("x")
            .pushInt(1)
            .setVariable()
            .setTarget("")
            .pushString("y")
            .pushInt(2)
            .setVariable()
            .end());
    EXPECT_EQ("1", member(m_clip.get_ptr(), "x")) << "an unknown path keeps the target";
    EXPECT_EQ("2", member(m_clip.get_ptr(), "y"));
    // Emptied so that the size checked at the end speaks only of the next run, where SET_TARGET2
    // must take its path off the stack.
    env()->set_stack_size(0);
    run(A().pushString("child").action(A::SET_TARGET2).pushString("z").pushInt(3).setVariable().end());
    EXPECT_EQ("3", member(child.get_ptr(), "z"));
    EXPECT_EQ(0, env()->get_stack_size());
}

// The function raises depth before it calls itself, so the variable counts the bodies that really
// ran.
TEST_F(ActionTableTest, RunsNestAtMostTheLimitDeep)
{
    const A recursive = A().defineFunction("f", {})
                            .pushString("depth")
                            .pushString("depth")
                            .getVariable()
                            .action(A::INCREMENT)
                            .setVariable()
                            .pushInt(0)
                            .pushString("f")
                            .action(A::CALL_FUNCTION)
                            .endFunction()
                            .pushString("depth")
                            .pushInt(0)
                            .setVariable()
                            .pushInt(0)
                            .pushString("f")
                            .action(A::CALL_FUNCTION)
                            .end();
    run(recursive);
    // The top-level block is itself one of the 200 runs, which leaves 199 for the function.
    EXPECT_EQ("199", member(m_clip.get_ptr(), "depth"));
    EXPECT_TRUE(logged("error: action runs nest deeper than 200; this one is skipped\n"));
}

// Uses blocks that can't end by themselves, so that returning from run() is already part of the
// result.
TEST_F(ActionTableTest, TheActionLimitEndsEachTopLevelRunWithWhatItCalls)
{
    player()->set_action_limit(1000);
    run(A().label("loop").jump("loop").end());
    // One line in total: the spent limit is reported once and not for each action refused.
    EXPECT_EQ(1u, ascore::LogRecorder::lines().size());
    EXPECT_TRUE(logged("the action limit of 1000 is spent"));

    // A function looping for ever stops its caller too.
    run(A().defineFunction("spin", {})
            .label("loop")
            .jump("loop")
            .endFunction()
            .pushInt(0)
            .pushString("spin")
            .action(A::CALL_FUNCTION)
            .pushString("after")
            .end());
    // The push after the call must not have run; otherwise 'after' would be on top.
    EXPECT_NE("'after'", interp::describe(env()->top(0)));

    // Each top-level run has the whole limit; a push pays per value.
    A counting;
    // 300 pushes and 300 pops with the End make 601 actions. One run fits into 1000 but two
    // together don't, so the second run passes only if the limit starts anew.
    for (int i = 0; i < 300; ++i)
        counting.pushInt(i).pop();
    env()->set_stack_size(0);
    ascore::LogRecorder::lines().clear();
    run(counting.end());
    // The block was closed by end() in the run before, so it is run again as it is.
    run(counting);
    EXPECT_TRUE(ascore::LogRecorder::lines().empty());
    // One record with 2000 one-byte values. If a push cost one action whatever its length, all
    // 2000 would arrive instead of 1000.
    run(A().action(A::PUSH, std::vector<uint8_t>(2000, 3)).end());
    EXPECT_EQ(1000, env()->get_stack_size());
    EXPECT_TRUE(logged("the action limit"));
}

// Covers single actions whose work grows with their operands, which a plain count of actions would
// not bound.
TEST_F(ActionTableTest, WhatARunMakesInBulkPaysFromItsLimit)
{
    player()->set_action_limit(100);
    env()->set_stack_size(0);
    run(A().pushInt(500).pushInt(1).pushString("Array").action(A::NEW_OBJECT).end());
    // The constructor still leaves one object when it can't pay, so the stack stays balanced; the
    // object is empty, not partly filled.
    ASSERT_EQ(1, env()->get_stack_size());
    EXPECT_STREQ("", env()->top(0).to_string()) << "500 elements cost more than the limit";
    EXPECT_TRUE(logged("the action limit of 100 is spent"));
    const as_value count(3);
    // The run above has spent the limit, yet this direct call still gets its three elements.
    EXPECT_STREQ("undefined,undefined,undefined", call_method(env(), nullptr, "Array", &count, 1).c_str())
        << "outside a run nothing pays";

    // A doubling text reaches 64 KiB in 15 turns; each turn past that costs 64 actions.
    ascore::LogRecorder::lines().clear();
    env()->set_stack_size(0);
    // Fifteen turns of three actions after the first push use 46 of the 100. The remaining 54
    // would allow about 18 more turns at three actions each, and each would log a cut, so a count
    // of at most 2 shows that long joins cost more.
    run(A().pushString("ab").label("top").action(A::PUSH_DUPLICATE).action(A::STRING_ADD).jump("top").end());
    int cuts = 0;
    for (const std::string& line : ascore::LogRecorder::lines())
        cuts += line.find("is cut to 65536") != std::string::npos;
    EXPECT_LE(cuts, 2);
}

// The time in microseconds that test_clock() reports; it stands outside the test because a plain
// function has no state of its own.
int64_t s_clock_us = 0;
int64_t test_clock()
{
    return s_clock_us;
}

// The clock starts at 5 seconds and not at 0, so a time counted from the clock's zero would read
// 6234 instead of 1234.
TEST_F(ActionTableTest, GetTimeCountsFromThePlayersStart)
{
    s_clock_us = 5000000;
    // Must come before the player is made, as the player's start is taken from this clock.
    tu_timer::set_clock_source(test_clock);
    smart_ptr<swfplayer::player> started = new swfplayer::player(nullptr);
    as_environment clock_env(started.get_ptr());
    s_clock_us += 1234000;
    run(A().action(A::GET_TIME).end(), &clock_env);
    // Taken out again before the result is compared, so that later tests don't read the frozen
    // time.
    tu_timer::set_clock_source(nullptr);
    EXPECT_EQ((std::vector<std::string>{ "1234" }), stack_of(&clock_env));
}

} // namespace
