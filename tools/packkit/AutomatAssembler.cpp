/*
 * Composes bytecode for a stack machine and lays out state graphs that carry it. Code appends
 * operations to one byte sequence, and its static builders push operands in reverse so that the
 * first is popped first. AutomatAssembler keeps states in the order they are added; the index
 * State() returns is what Action() and Transition() take, so a state must exist before it is given
 * either. Build() then writes the whole graph in one pass.
 */
#include "packkit/AutomatAssembler.h"

#include <cstring>

namespace packkit {

ByteWriter& AutomatAssembler::WriteString(ByteWriter& out, const char* text)
{
    // "ab" is written as length 3 and the bytes a, b, 0. The explicit length in the string
    // constructor is what keeps the terminator.
    const size_t length = std::strlen(text) + 1;
    return out.int32(static_cast<int32_t>(length)).raw(std::string(text, length));
}

ByteWriter& AutomatAssembler::WriteFloat(ByteWriter& out, float value)
{
    // Goes through the bit pattern so that the float gets the same byte order as the integers.
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return out.int32(bits);
}

Code& Code::Op(int32_t op)
{
    m_bytes.int32(op);
    return *this;
}

Code& Code::Num(float value)
{
    AutomatAssembler::WriteFloat(m_bytes.int32(kOpPushNumber), value);
    return *this;
}

Code& Code::Str(const char* text)
{
    AutomatAssembler::WriteString(m_bytes.int32(kOpPushString), text);
    return *this;
}

Code& Code::ArgName(const char* name)
{
    AutomatAssembler::WriteString(m_bytes.int32(kOpPushArgName), name);
    return *this;
}

Code& Code::Call(const char* name, int32_t count)
{
    AutomatAssembler::WriteString(m_bytes.int32(kOpCallByName).int32(0).int32(count), name);
    return *this;
}

Code& Code::CallIndex(int32_t index, const char* name, int32_t count)
{
    AutomatAssembler::WriteString(m_bytes.int32(kOpCallByIndex).int32(index).int32(count), name);
    return *this;
}

Code& Code::Then(const Code& more)
{
    m_bytes.raw(more.Bytes());
    return *this;
}

// Named arguments deepest, each value before its name; then the positional
// ones, last first, so that popping meets them in order.
Code Code::Arguments(std::initializer_list<Code> positional, std::initializer_list<std::pair<const char*, Code>> named)
{
    Code code;
    for (const auto& argument : named)
        code.Then(argument.second).ArgName(argument.first);
    for (auto it = positional.end(); it != positional.begin();)
        code.Then(*--it);
    return code;
}

Code Code::Fn(const char* name, std::initializer_list<Code> positional,
              std::initializer_list<std::pair<const char*, Code>> named)
{
    // A named argument takes two stack tokens, its value and its name: two positional and one
    // named give 2 + 2 = 4.
    const auto count = static_cast<int32_t>(positional.size() + 2 * named.size());
    return Arguments(positional, named).Call(name, count);
}

Code Code::Method(const Code& object, const char* name, std::initializer_list<Code> positional)
{
    const std::string target = std::string("_") + name;
    // The object counts as a token too, so a method without arguments passes 1.
    const auto count = static_cast<int32_t>(positional.size() + 1);
    return Arguments(positional, {}).Then(object).Call(target.c_str(), count);
}

Code Code::Binary(int32_t op, const Code& a, const Code& b)
{
    // B is pushed first, which leaves A on top.
    return Code().Then(b).Then(a).Op(op);
}

Code Code::Unary(int32_t op, const Code& a)
{
    return Code().Then(a).Op(op);
}

int AutomatAssembler::State(const char* name, Kind kind)
{
    m_states.push_back(StateRecord{ name, kind, {}, {} });
    return static_cast<int>(m_states.size()) - 1;
}

AutomatAssembler& AutomatAssembler::Action(int state, const Code& code)
{
    m_states[static_cast<size_t>(state)].m_actions.push_back(code);
    return *this;
}

AutomatAssembler& AutomatAssembler::Transition(int from, int to, const Code& condition)
{
    // The target is stored unchecked and may name a state that is added later.
    m_states[static_cast<size_t>(from)].m_transitions.push_back(TransitionRecord{ to, condition });
    return *this;
}

AutomatAssembler& AutomatAssembler::Always(int from, int to)
{
    return Transition(from, to, Code::Number(1.0f));
}

void AutomatAssembler::WriteInstruction(ByteWriter& out, const Code& code)
{
    // The size is in bytes, not operations.
    out.int32(static_cast<int32_t>(code.Bytes().size())).raw(code.Bytes());
    out.int32(0); // no extra block
}

std::vector<uint8_t> AutomatAssembler::Build() const
{
    ByteWriter out;
    WriteString(out.int32(1).int32(0), m_name.c_str()).int32(static_cast<int32_t>(m_states.size()));
    for (const StateRecord& state : m_states) {
        WriteString(out, state.m_name.c_str()).int32(state.m_kind);
        out.int32(static_cast<int32_t>(state.m_actions.size()));
        for (const Code& action : state.m_actions)
            WriteInstruction(out, action);
        out.int32(static_cast<int32_t>(state.m_transitions.size()));
        for (const TransitionRecord& transition : state.m_transitions) {
            out.int32(transition.m_target);
            WriteInstruction(out, transition.m_condition);
        }
    }
    return out.bytes();
}

} // namespace packkit
