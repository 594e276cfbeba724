#include "Game/automat/AutomatData.h"

#include "Game/automat/AutomatReader.h"

#include <functional>

namespace {

// A state record is at least a one-byte name with its length, the kind and
// two counts.
constexpr int kMinStateSize = 5 + 3 * 4;

} // namespace

bool AutomatData::Load(DataStream& in)
{
    AutomatReader reader(in, m_fileName.c_str());
    engine::s32 header;
    engine::s32 count;
    if (!reader.ReadInt(header) || !reader.ReadInt(header))
        return false;
    if (!reader.ReadString(m_name, "automat name without terminator"))
        return false;
    if (!reader.ReadCount(count, kMinStateSize, "state count out of range"))
        return false;
    // Full size before the first state is read: targets may point forward.
    m_states.resize(static_cast<size_t>(count));
    for (AutomatState& state : m_states) {
        if (!state.Load(*this, reader))
            return false;
    }
    return true;
}

AutomatState* AutomatData::FindState(const char* name)
{
    for (AutomatState& state : m_states) {
        if (state.IsNamed(name))
            return &state;
    }
    return nullptr;
}

AutomatState* AutomatData::StateAt(engine::s32 index)
{
    if (index < 0 || index >= NumStates())
        return nullptr;
    return &m_states[static_cast<size_t>(index)];
}

bool AutomatData::Holds(const AutomatState* state) const
{
    const std::less<const AutomatState*> before;
    return !m_states.empty() && !before(state, m_states.data()) && before(state, m_states.data() + m_states.size());
}
