#pragma once
// Builds automat files in memory: bytecode sequences written the way the
// automat compiler writes them, and graphs of states and transitions, so that
// tests and benchmarks state an automat in a few lines.

#include "EngineTypes.h"
#include "support/ByteWriter.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class AutomatData;

class Code
{
public:
    Code() = default;

    Code& Op(engine::s32 op);
    Code& Num(float value);
    Code& Str(const char* text);
    Code& ArgName(const char* name);
    // A call by name of `count` stack tokens (operation 30, slot 0).
    Code& Call(const char* name, engine::s32 count);
    // A call already resolved to a global index (operation 31).
    Code& CallIndex(engine::s32 index, const char* name, engine::s32 count);
    Code& Then(const Code& more);

    // The expression name(positional..., named...) on the running object.
    static Code Fn(const char* name, std::initializer_list<Code> positional = {},
                   std::initializer_list<std::pair<const char*, Code>> named = {});
    // The expression object.name(positional...): "_name" with the object on top.
    static Code Method(const Code& object, const char* name, std::initializer_list<Code> positional = {});
    // A binary or unary operation over operands given as A (popped first) and B.
    static Code Binary(engine::s32 op, const Code& a, const Code& b);
    static Code Unary(engine::s32 op, const Code& a);
    static Code Number(float value) { return Code().Num(value); }
    static Code Text(const char* text) { return Code().Str(text); }

    const std::vector<engine::u8>& Bytes() const { return m_bytes.bytes(); }

private:
    static Code Arguments(std::initializer_list<Code> positional,
                          std::initializer_list<std::pair<const char*, Code>> named);

    testsupport::ByteWriter m_bytes;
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

    explicit AutomatAssembler(const char* name = "test") : m_name(name) {}

    // Adds a state; returns its index.
    int State(const char* name, Kind kind = kNormal);
    // Adds an entry action (switch value, for a switch) to a state.
    AutomatAssembler& Action(int state, const Code& code);
    AutomatAssembler& Transition(int from, int to, const Code& condition);
    // A transition whose condition is the number 1.
    AutomatAssembler& Always(int from, int to);

    std::vector<engine::u8> Build() const;

    // The automat file's forms, for files laid out by hand: a string is its
    // length, terminator included, and its bytes with the terminator.
    static testsupport::ByteWriter& WriteString(testsupport::ByteWriter& out, const char* text);
    static testsupport::ByteWriter& WriteFloat(testsupport::ByteWriter& out, float value);
    // Builds and caches the automat under resource id `id`.
    AutomatData* Install(engine::s32 id) const;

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

    static void WriteInstruction(testsupport::ByteWriter& out, const Code& code);

    std::string m_name;
    std::vector<StateRecord> m_states;
};
