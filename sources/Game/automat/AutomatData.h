#pragma once
// One loaded automat, shared by every object that runs it.

#include "Game/automat/AutomatState.h"
#include "EngineTypes.h"

#include <string>
#include <vector>

class DataStream;

class AutomatData
{
public:
    // `fileName` is the file the automat is read from, named in errors.
    AutomatData(engine::s32 id, const char* fileName) : m_id(id), m_fileName(fileName ? fileName : "") { }

    // Reads the automat file that the stream holds; false, with an error
    // naming the file, when it is malformed.
    bool Load(DataStream& in);

    // The first state named `name` (ignoring case), or null.
    AutomatState* FindState(const char* name);
    // The state at `index`, or null outside the state list.
    AutomatState* StateAt(engine::s32 index);

    // Whether `state` is one of this automat's states (a pointer kept from
    // another automat or from before a reload is not).
    bool Holds(const AutomatState* state) const;

    const char* Name() const { return m_name.data(); }
    engine::s32 NumStates() const { return static_cast<engine::s32>(m_states.size()); }

    engine::s32 m_id;
    std::string m_fileName;
    std::vector<char> m_name;
    std::vector<AutomatState> m_states;
};
