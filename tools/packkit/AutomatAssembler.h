#pragma once
// Builds automat files in memory: bytecode sequences written the way the
// automat compiler writes them, and graphs of states and transitions, so that
// tests, benchmarks and the pack generator state an automat in a few lines.

#include "packkit/ByteWriter.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace packkit {

// The operations the assembler writes itself; callers give any other
// operation by number.
enum AutomatOp : int32_t
{
    kOpMul = 2,
    kOpNot = 5,
    kOpAnd = 6,
    kOpOr = 7,
    kOpEqual = 20,
    kOpGreater = 23,
    kOpCallByName = 30,
    kOpCallByIndex = 31,
    kOpPushNumber = 40,
    kOpPushString = 50,
    kOpPushArgName = 60,
};

class Code
{
public:
    Code() = default;

    Code& Op(int32_t op);
    Code& Num(float value);
    Code& Str(const char* text);
    Code& ArgName(const char* name);
    // A call by name of `count` stack tokens (operation 30, slot 0).
    Code& Call(const char* name, int32_t count);
    // A call already resolved to a global index (operation 31).
    Code& CallIndex(int32_t index, const char* name, int32_t count);
    Code& Then(const Code& more);

    // The expression name(positional..., named...) on the running object.
    static Code Fn(const char* name, std::initializer_list<Code> positional = {},
                   std::initializer_list<std::pair<const char*, Code>> named = {});
    // The expression object.name(positional...): "_name" with the object on top.
    static Code Method(const Code& object, const char* name, std::initializer_list<Code> positional = {});
    // A binary or unary operation over operands given as A (popped first) and B.
    static Code Binary(int32_t op, const Code& a, const Code& b);
    static Code Unary(int32_t op, const Code& a);
    static Code Not(const Code& a) { return Unary(kOpNot, a); }
    static Code Mul(const Code& a, const Code& b) { return Binary(kOpMul, a, b); }
    static Code And(const Code& a, const Code& b) { return Binary(kOpAnd, a, b); }
    static Code Or(const Code& a, const Code& b) { return Binary(kOpOr, a, b); }
    static Code Equal(const Code& a, const Code& b) { return Binary(kOpEqual, a, b); }
    static Code Greater(const Code& a, const Code& b) { return Binary(kOpGreater, a, b); }
    // The question GetControl().query(): the pad's buttons and stick.
    static Code Pad(const char* query) { return Method(Fn("GetControl"), query); }
    static Code Number(float value) { return Code().Num(value); }
    static Code Text(const char* text) { return Code().Str(text); }

    const std::vector<uint8_t>& Bytes() const { return m_bytes.bytes(); }

private:
    static Code Arguments(std::initializer_list<Code> positional,
                          std::initializer_list<std::pair<const char*, Code>> named);

    ByteWriter m_bytes;
};

class AutomatAssembler
{
public:
    enum Kind
    {
        kNormal = 0,
        kJunction = 1,
        kSwitch = 2,
    };

    explicit AutomatAssembler(const char* name = "test") : m_name(name) { }

    // Adds a state; returns its index.
    int State(const char* name, Kind kind = kNormal);
    // Adds an entry action (switch value, for a switch) to a state.
    AutomatAssembler& Action(int state, const Code& code);
    AutomatAssembler& Transition(int from, int to, const Code& condition);
    // A transition whose condition is the number 1.
    AutomatAssembler& Always(int from, int to);

    std::vector<uint8_t> Build() const;

    // The automat file's forms, for files laid out by hand: a string is its
    // length, terminator included, and its bytes with the terminator.
    static ByteWriter& WriteString(ByteWriter& out, const char* text);
    static ByteWriter& WriteFloat(ByteWriter& out, float value);

private:
    struct TransitionRecord
    {
        int m_target;
        Code m_condition;
    };
    struct StateRecord
    {
        std::string m_name;
        Kind m_kind;
        std::vector<Code> m_actions;
        std::vector<TransitionRecord> m_transitions;
    };

    static void WriteInstruction(ByteWriter& out, const Code& code);

    std::string m_name;
    std::vector<StateRecord> m_states;
};

} // namespace packkit
