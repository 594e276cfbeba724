// The bytecode interpreter: operations, comparisons, calls and the end of code.

#include "ScriptTestSupport.h"

#include "Game/automat/Bytecode.h"
#include "support/CapturedLog.h"

#include <cmath>
#include <limits>

namespace {

using B = Bytecode::Op;

// Runs short pieces of compiled code on a script object and checks the number they leave. A Code
// value only describes operations; Eval compiles it into the condition of a throwaway automat and
// executes that on m_object, which supplies the value stack, the variables and the script
// functions. Operations are checked from a table, the rest in tests of their own. The call tests
// also read the compiled words back, because a call by name changes its own code when it runs.
struct OpCase
{
    const char* name;
    Code code;
    float expected;
};

Code N(float value)
{
    return Code::Number(value);
}

Code S(const char* text)
{
    return Code::Text(text);
}

class BytecodeTest : public ScriptTest
{
protected:
    // Each call compiles under a new resource id, so a call rewritten by one run does not show in
    // the next Eval. Tests that inspect the code or run it twice keep the Instruction from Compile
    // instead.
    Token Eval(const Code& code) { return m_object.Execute(Compile(code)); }

    TestObject m_object;
};

TEST_F(BytecodeTest, OperationsPopAFirstAndPushOneNumber)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Logic, bit and mod operations cut their operands to integers, while division and comparisons
    // do not: 7.9 mod -3 is 7 % -3 = 1, and a divisor of 0.5 becomes 0, for which the result is 0.
    // The lowest int by -1 is listed because that quotient overflows an int. 1e30 is held at the
    // largest int, which as a float rounds to 2147483648.
    const OpCase cases[] = {
        { "add", Code::Binary(B::kAdd, N(2), N(3.5f)), 5.5f },
        { "sub is A-B", Code::Binary(B::kSub, N(10), N(4)), 6 },
        { "mul", Code::Binary(B::kMul, N(2.5f), N(4)), 10 },
        { "div is A/B in float", Code::Binary(B::kDiv, N(1), N(4)), 0.25f },
        { "mod takes the sign of A", Code::Binary(B::kMod, N(-7), N(3)), -1 },
        { "mod truncates", Code::Binary(B::kMod, N(7.9f), N(-3)), 1 },
        { "mod by zero", Code::Binary(B::kMod, N(7), N(0.5f)), 0 },
        { "mod of the lowest int by -1", Code::Binary(B::kMod, N(-2147483648.0f), N(-1)), 0 },
        { "not truncates", Code::Unary(B::kNot, N(0.5f)), 1 },
        { "not", Code::Unary(B::kNot, N(2)), 0 },
        { "not of NaN", Code::Unary(B::kNot, N(nan)), 1 },
        { "and truncates A", Code::Binary(B::kAnd, N(0.5f), N(1)), 0 },
        { "and truncates B", Code::Binary(B::kAnd, N(1), N(0.9f)), 0 },
        { "and", Code::Binary(B::kAnd, N(1), N(-2)), 1 },
        { "or truncates", Code::Binary(B::kOr, N(0.5f), N(-0.5f)), 0 },
        { "or", Code::Binary(B::kOr, N(0), N(3)), 1 },
        { "bit and", Code::Binary(B::kBitAnd, N(12), N(10)), 8 },
        { "bit or", Code::Binary(B::kBitOr, N(12), N(10)), 14 },
        { "bit xor", Code::Binary(B::kBitXor, N(12), N(10)), 6 },
        { "bit or saturates huge values", Code::Binary(B::kBitOr, N(1e30f), N(0)), 2147483647.0f },
        { "negate", Code::Unary(B::kNeg, N(3)), -3 },
        { "numbers compare as floats", Code::Binary(B::kLess, N(1), N(1.5f)), 1 },
        { "greater", Code::Binary(B::kGreater, N(1), N(1.5f)), 0 },
        { "less or equal", Code::Binary(B::kLessEqual, N(2), N(2)), 1 },
        { "greater or equal", Code::Binary(B::kGreaterEqual, N(1), N(2)), 0 },
        { "NaN differs", Code::Binary(B::kNotEqual, N(nan), N(nan)), 1 },
        { "texts ignore case", Code::Binary(B::kEqual, S("Entry"), S("eNTRY")), 1 },
        { "texts order ignoring case", Code::Binary(B::kLess, S("abc"), S("ABD")), 1 },
        { "texts differ", Code::Binary(B::kNotEqual, S("a"), S("b")), 1 },
        { "number and text never equal", Code::Binary(B::kEqual, N(0), S("")), 0 },
        { "number and text never differ", Code::Binary(B::kNotEqual, N(1), S("x")), 0 },
        { "argument names never compare", Code::Binary(B::kEqual, Code().ArgName("a"), Code().ArgName("a")), 0 },
        { "objects by address", Code::Binary(B::kEqual, Code::Fn("GetThis"), Code::Fn("GetThis")), 1 },
        { "unknown operations are skipped", N(7).Op(99).Op(13), 7 },
        { "result is the top of the stack", N(1).Num(2), 2 },
        { "empty code gives 0", Code(), 0 },
    };
    for (const OpCase& c : cases) {
        const Token result = Eval(c.code);
        EXPECT_EQ(Token::kNumber, result.m_type) << c.name;
        EXPECT_EQ(c.expected, result.AsFloat()) << c.name;
        EXPECT_TRUE(m_object.Stack().Empty()) << c.name;
    }
}

TEST_F(BytecodeTest, ToNumberKeepsTheValueWord)
{
    // kToNumber changes the type of the top token and nothing else. The value word of a text is
    // the address of its characters, so that address remains.
    Instruction& code = Compile(Code::Unary(B::kToNumber, S("x")));
    const Token number = m_object.Execute(code);
    EXPECT_EQ(Token::kNumber, number.m_type);
    // The text sits after the operation and length words.
    EXPECT_EQ(reinterpret_cast<engine::u64>(code.Code() + 8), number.m_value);
}

TEST_F(BytecodeTest, ArithmeticOnAnEmptyStackIsRefused)
{
    testsupport::CaptureLog();
    // kAdd finds no operand at all; the run still ends normally, with 0 as its result.
    const Token result = Eval(Code().Op(B::kAdd));
    EXPECT_NE(std::string::npos, testsupport::CapturedLog().find("value stack empty"));
    EXPECT_EQ(0.0f, result.AsFloat());
}

TEST_F(BytecodeTest, PushingPastTheStackIsRefused)
{
    Code code;
    // The values 0 to kCapacity - 1 fit and the last five pushes are dropped, so kCapacity - 1
    // stays on top.
    for (int i = 0; i < TokenStack::kCapacity + 5; ++i)
        code.Num(static_cast<float>(i));
    testsupport::CaptureLog();
    const Token result = Eval(code);
    EXPECT_NE(std::string::npos, testsupport::CapturedLog().find("value stack full"));
    EXPECT_EQ(TokenStack::kCapacity - 1, result.AsFloat());
}

TEST_F(BytecodeTest, CallByNameResolvesOnceAndRewritesItself)
{
    // Each number push takes 8 bytes, an operation word and a value word, so the call starts at
    // byte 16 and its index word at 20. Echo leaves 5 above 4 and kSub takes the top as A: 5 - 4 =
    // 1.
    Instruction& code = Compile(Code::Fn("echo", { N(4), N(5) }).Op(B::kSub));
    EXPECT_EQ(1.0f, m_object.Execute(code).AsFloat());
    EXPECT_EQ(B::kCallByIndex, Bytecode::ReadWord(code.Code() + 2 * 8));
    EXPECT_EQ(Automat::FindFunction("Echo"), Bytecode::ReadWord(code.Code() + 2 * 8 + 4));
    // Another object running the shared code executes the rewritten call.
    TestObject other;
    EXPECT_EQ(1.0f, other.Execute(code).AsFloat());
}

TEST_F(BytecodeTest, UnknownNameConsumesItsTokensAndResolvesOnceRegistered)
{
    // While the name is unknown, the call drops its two arguments and pushes nothing, which leaves
    // the 9. It stays kCallByName at byte 24, after 8 bytes for the 9 and 16 for the arguments, so
    // a later run can look the name up again.
    Instruction& code = Compile(N(9).Then(Code::Fn("LateFunction", { N(1), N(2) })));
    EXPECT_EQ(9.0f, m_object.Execute(code).AsFloat());
    EXPECT_EQ(B::kCallByName, Bytecode::ReadWord(code.Code() + 8 + 16));

    struct Late : Scriptable
    {
        // Registered only after the first run, and in another case than the name in the code.
        Late() { m_index = AddFunction("latefunction"); }
        void FunctionCall(const CallFunc& call, int local) override
        {
            if (local == m_index)
                PushNumber(static_cast<float>(call.m_numArgs));
            else
                Scriptable::FunctionCall(call, local);
        }
        int m_index;
    } late;
    EXPECT_EQ(2.0f, late.Execute(code).AsFloat());
    EXPECT_EQ(B::kCallByIndex, Bytecode::ReadWord(code.Code() + 8 + 16));
    // The name is bound on `late` only: the test object still calls nothing.
    EXPECT_EQ(9.0f, m_object.Execute(code).AsFloat());
}

TEST_F(BytecodeTest, CallPacksPositionalAndNamedArguments)
{
    // The second list holds the named arguments, which m_numArgs does not count. An argument may
    // itself be a call, whose result is then packed.
    Eval(Code::Fn("Note", { N(1), S("two") }, { { "speed", N(3) }, { "Who", Code::Fn("GetThis") } }));
    const CallFunc& call = m_object.m_noted;
    EXPECT_STREQ("Note", call.m_function);
    ASSERT_EQ(2, call.m_numArgs);
    EXPECT_EQ(1.0f, call.GetNumber(0));
    EXPECT_STREQ("two", call.GetString(1));
    EXPECT_EQ(3.0f, call.GetNumber("SPEED", 0.0f));
    EXPECT_EQ(&m_object, call.GetPtr("who", nullptr));
    // Typed readers never hand out a number as text or object.
    EXPECT_EQ(nullptr, call.GetString(0));
    EXPECT_EQ(nullptr, call.GetPtr(1));
    EXPECT_STREQ("dflt", call.GetString(5, "dflt"));
    EXPECT_EQ(7.0f, call.GetNumber("missing", 7.0f));
    Token token;
    EXPECT_FALSE(call.GetToken(2, token));
    EXPECT_EQ(Token::kEmpty, token.m_type);
}

TEST_F(BytecodeTest, MoreThanSixteenArgumentsAreRefusedButConsumed)
{
    Code code = N(42);
    for (int i = 0; i < 20; ++i)
        code.Num(static_cast<float>(i));
    // The count in the call decides how many tokens leave the stack: all 20 go and the 42 is on
    // top again. Note still runs, with a pack cut to kMaxArgs.
    code.Call("Note", 20);
    testsupport::CaptureLog();
    EXPECT_EQ(42.0f, Eval(code).AsFloat());
    EXPECT_NE(std::string::npos, testsupport::CapturedLog().find("more than 16"));
    EXPECT_EQ(CallFunc::kMaxArgs, m_object.m_noted.m_numArgs);
}

TEST_F(BytecodeTest, CallOnAnotherObjectReturnsItsResultsInOrder)
{
    TestObject other;
    // Hand the other object over through a numbered variable.
    CallFunc set("Set");
    set.AddPositional(Token::Number(0));
    set.AddPositional(Token::Object(&other));
    m_object.CallScriptFn(set);

    // Get runs on m_object and yields the other object. Echo runs there, and its results move to
    // the caller's stack, where kSub finds them.
    const Code target = Code::Fn("Get", { N(0) });
    // Echo(1, 3) pushes 1 then 3: A is 3, B is 1.
    EXPECT_EQ(2.0f, Eval(Code::Method(target, "Echo", { N(1), N(3) }).Op(B::kSub)).AsFloat());
    EXPECT_TRUE(other.Stack().Empty());
}

TEST_F(BytecodeTest, CallOnSomethingThatIsNoObjectIsRefused)
{
    // A number, a text and a variable that was never set. Target and argument are consumed without
    // running Note, which leaves the 5.
    for (const Code& target : { N(12345), S("text"), Code::Fn("Get", { N(3) }) }) {
        testsupport::CaptureLog();
        EXPECT_EQ(5.0f, Eval(N(5).Then(Code::Method(target, "Note", { N(1) }))).AsFloat());
        EXPECT_NE(std::string::npos, testsupport::CapturedLog().find("not an object"));
    }
    EXPECT_EQ(0, m_object.m_notes);
}

} // namespace
