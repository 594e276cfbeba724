#include "support/AutomatAssembler.h"

#include "Game/automat/Automat.h"
#include "Game/automat/Bytecode.h"

#include <cstring>

ByteWriter& ByteWriter::Int(engine::s32 value)
{
    engine::u8 word[4];
    Bytecode::WriteWord(word, value);
    m_bytes.insert(m_bytes.end(), word, word + 4);
    return *this;
}

ByteWriter& ByteWriter::Float(float value)
{
    engine::s32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return Int(bits);
}

ByteWriter& ByteWriter::String(const char* text)
{
    const size_t length = std::strlen(text) + 1;
    Int(static_cast<engine::s32>(length));
    m_bytes.insert(m_bytes.end(), text, text + length);
    return *this;
}

ByteWriter& ByteWriter::Bytes(const std::vector<engine::u8>& bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

Code& Code::Op(engine::s32 op)
{
    m_bytes.Int(op);
    return *this;
}

Code& Code::Num(float value)
{
    m_bytes.Int(Bytecode::kPushNumber).Float(value);
    return *this;
}

Code& Code::Str(const char* text)
{
    m_bytes.Int(Bytecode::kPushString).String(text);
    return *this;
}

Code& Code::ArgName(const char* name)
{
    m_bytes.Int(Bytecode::kPushArgName).String(name);
    return *this;
}

Code& Code::Call(const char* name, engine::s32 count)
{
    m_bytes.Int(Bytecode::kCallByName).Int(0).Int(count).String(name);
    return *this;
}

Code& Code::CallIndex(engine::s32 index, const char* name, engine::s32 count)
{
    m_bytes.Int(Bytecode::kCallByIndex).Int(index).Int(count).String(name);
    return *this;
}

Code& Code::Then(const Code& more)
{
    m_bytes.Bytes(more.Bytes());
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
    for (auto it = positional.end(); it != positional.begin();)
        code.Then(*--it);
    return code;
}

Code Code::Fn(const char* name, std::initializer_list<Code> positional,
              std::initializer_list<std::pair<const char*, Code>> named)
{
    const auto count = static_cast<engine::s32>(positional.size() + 2 * named.size());
    return Arguments(positional, named).Call(name, count);
}

Code Code::Method(const Code& object, const char* name, std::initializer_list<Code> positional)
{
    const std::string target = std::string("_") + name;
    const auto count = static_cast<engine::s32>(positional.size() + 1);
    return Arguments(positional, {}).Then(object).Call(target.c_str(), count);
}

Code Code::Binary(engine::s32 op, const Code& a, const Code& b)
{
    return Code().Then(b).Then(a).Op(op);
}

Code Code::Unary(engine::s32 op, const Code& a)
{
    return Code().Then(a).Op(op);
}

int AutomatAssembler::State(const char* name, Kind kind)
{
    m_states.push_back(StateRecord{name, kind, {}, {}});
    return static_cast<int>(m_states.size()) - 1;
}

AutomatAssembler& AutomatAssembler::Action(int state, const Code& code)
{
    m_states[static_cast<size_t>(state)].m_actions.push_back(code);
    return *this;
}

AutomatAssembler& AutomatAssembler::Transition(int from, int to, const Code& condition)
{
    m_states[static_cast<size_t>(from)].m_transitions.push_back(TransitionRecord{to, condition});
    return *this;
}

AutomatAssembler& AutomatAssembler::Always(int from, int to)
{
    return Transition(from, to, Code::Number(1.0f));
}

void AutomatAssembler::WriteInstruction(ByteWriter& out, const Code& code)
{
    out.Int(static_cast<engine::s32>(code.Bytes().size())).Bytes(code.Bytes());
    out.Int(0); // no extra block
}

std::vector<engine::u8> AutomatAssembler::Build() const
{
    ByteWriter out;
    out.Int(1).Int(0).String(m_name.c_str()).Int(static_cast<engine::s32>(m_states.size()));
    for (const StateRecord& state : m_states) {
        out.String(state.m_name.c_str()).Int(state.m_kind);
        out.Int(static_cast<engine::s32>(state.m_actions.size()));
        for (const Code& action : state.m_actions)
            WriteInstruction(out, action);
        out.Int(static_cast<engine::s32>(state.m_transitions.size()));
        for (const TransitionRecord& transition : state.m_transitions) {
            out.Int(transition.m_target);
            WriteInstruction(out, transition.m_condition);
        }
    }
    return out.Data();
}

AutomatData* AutomatAssembler::Install(engine::s32 id) const
{
    const std::vector<engine::u8> bytes = Build();
    return Automat::AddData(id, bytes.data(), static_cast<int>(bytes.size()));
}
