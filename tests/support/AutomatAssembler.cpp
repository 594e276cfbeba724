/*
 * Turns chained calls into the bytes of an automat file. A Code collects instructions in its own
 * byte writer, and the static builders join smaller Codes into expressions by appending their
 * bytes in the order the stack needs. AutomatAssembler keeps those Codes in its states and
 * transitions, addressed by the index State() returns. Nothing is laid out until Build(), which
 * Install() calls before handing the bytes to Automat::AddData().
 */
#include "support/AutomatAssembler.h"

#include "Game/automat/Automat.h"
#include "Game/automat/Bytecode.h"

#include <cstring>

testsupport::ByteWriter& AutomatAssembler::WriteString(testsupport::ByteWriter& out, const char* text)
{
    // The explicit length makes std::string take the terminator too: "ab" writes 3, then 'a', 'b'
    // and 0.
    const size_t length = std::strlen(text) + 1;
    return out.int32(static_cast<engine::s32>(length)).raw(std::string(text, length));
}

testsupport::ByteWriter& AutomatAssembler::WriteFloat(testsupport::ByteWriter& out, float value)
{
    engine::s32 bits;
    // Copies the bit pattern instead of converting the value, so 1.0f is written as 0x3F800000 and
    // not as 1.
    std::memcpy(&bits, &value, sizeof bits);
    return out.int32(bits);
}

Code& Code::Op(engine::s32 op)
{
    m_bytes.int32(op);
    return *this;
}

Code& Code::Num(float value)
{
    AutomatAssembler::WriteFloat(m_bytes.int32(Bytecode::kPushNumber), value);
    return *this;
}

Code& Code::Str(const char* text)
{
    AutomatAssembler::WriteString(m_bytes.int32(Bytecode::kPushString), text);
    return *this;
}

Code& Code::ArgName(const char* name)
{
    AutomatAssembler::WriteString(m_bytes.int32(Bytecode::kPushArgName), name);
    return *this;
}

Code& Code::Call(const char* name, engine::s32 count)
{
    AutomatAssembler::WriteString(m_bytes.int32(Bytecode::kCallByName).int32(0).int32(count), name);
    return *this;
}

Code& Code::CallIndex(engine::s32 index, const char* name, engine::s32 count)
{
    AutomatAssembler::WriteString(m_bytes.int32(Bytecode::kCallByIndex).int32(index).int32(count), name);
    return *this;
}

Code& Code::Then(const Code& more)
{
    m_bytes.raw(more.Bytes());
    return *this;
}

// Named arguments deepest, each value before its name; then the positional
// ones, last first, so that popping meets them in order.
Code Code::Arguments(std::initializer_list<Code> positional,
                     std::initializer_list<std::pair<const char*, Code>> named)
{
    Code code;
    for (const auto& argument : named)
        code.Then(argument.second).ArgName(argument.first);
    // Steps back before reading, so end() is never dereferenced and an empty list adds nothing.
    // For f(a, b, k=c) the order is c, the name k, b, a, which leaves a on top.
    for (auto it = positional.end(); it != positional.begin();)
        code.Then(*--it);
    return code;
}

Code Code::Fn(const char* name, std::initializer_list<Code> positional,
              std::initializer_list<std::pair<const char*, Code>> named)
{
    // A named argument takes two stack tokens, its value and its name: two positional and one
    // named give 4.
    const auto count = static_cast<engine::s32>(positional.size() + 2 * named.size());
    return Arguments(positional, named).Call(name, count);
}

Code Code::Method(const Code& object, const char* name, std::initializer_list<Code> positional)
{
    const std::string target = std::string("_") + name;
    // The object counts as one more token, and is appended after the arguments so that it ends up
    // on top.
    const auto count = static_cast<engine::s32>(positional.size() + 1);
    return Arguments(positional, {}).Then(object).Call(target.c_str(), count);
}

Code Code::Binary(engine::s32 op, const Code& a, const Code& b)
{
    // Pushes b first, so a is on top when the operation pops: operands 5 and 2 are written as 2,
    // 5, op.
    return Code().Then(b).Then(a).Op(op);
}

Code Code::Unary(engine::s32 op, const Code& a)
{
    return Code().Then(a).Op(op);
}

int AutomatAssembler::State(const char* name, Kind kind)
{
    // States are only ever appended, so a returned index stays valid and is also the state's
    // position in the file.
    m_states.push_back(StateRecord{name, kind, {}, {}});
    return static_cast<int>(m_states.size()) - 1;
}

AutomatAssembler& AutomatAssembler::Action(int state, const Code& code)
{
    // The index is not range-checked: it must be one that State() returned.
    m_states[static_cast<size_t>(state)].m_actions.push_back(code);
    return *this;
}

AutomatAssembler& AutomatAssembler::Transition(int from, int to, const Code& condition)
{
    // The target is just stored as a number, so it may name a state that is added later, before
    // Build().
    m_states[static_cast<size_t>(from)].m_transitions.push_back(TransitionRecord{to, condition});
    return *this;
}

AutomatAssembler& AutomatAssembler::Always(int from, int to)
{
    return Transition(from, to, Code::Number(1.0f));
}

void AutomatAssembler::WriteInstruction(testsupport::ByteWriter& out, const Code& code)
{
    // The length counts the code's bytes alone, without the zero after it: Number(1.0f) is 8
    // bytes, an operation and its float.
    out.int32(static_cast<engine::s32>(code.Bytes().size())).raw(code.Bytes());
    out.int32(0); // no extra block
}

std::vector<engine::u8> AutomatAssembler::Build() const
{
    // Each list is preceded by its count, and a transition's target comes before its condition.
    // States are written in index order, which is what makes the targets match.
    testsupport::ByteWriter out;
    WriteString(out.int32(1).int32(0), m_name.c_str()).int32(static_cast<engine::s32>(m_states.size()));
    for (const StateRecord& state : m_states) {
        WriteString(out, state.m_name.c_str()).int32(state.m_kind);
        out.int32(static_cast<engine::s32>(state.m_actions.size()));
        for (const Code& action : state.m_actions)
            WriteInstruction(out, action);
        out.int32(static_cast<engine::s32>(state.m_transitions.size()));
        for (const TransitionRecord& transition : state.m_transitions) {
            out.int32(transition.m_target);
            WriteInstruction(out, transition.m_condition);
        }
    }
    return out.bytes();
}

AutomatData* AutomatAssembler::Install(engine::s32 id) const
{
    // Builds from the states as they stand now, so the graph must be complete before this call.
    const std::vector<engine::u8> bytes = Build();
    return Automat::AddData(id, bytes.data(), static_cast<int>(bytes.size()));
}
