#pragma once
// The convention of script-bound classes: a static table `s_functions` of
// (script name, member function) whose entry 0 is the class name followed by
// "dummy_fn"; the constructor registers the entries in order and keeps the
// local index of entry 0; FunctionCall maps a local index back to an entry.

#include "Game/Scripts/CallFunc.h"

#include <cstddef>

template <class C>
struct ScriptFunctionEntry
{
    const char* m_name;
    void (C::*m_function)(const CallFunc&);
};

// Registers every entry of `table` on `object`; returns the local index of
// entry 0.
template <class C, size_t N>
int RegisterScriptFunctions(C& object, const ScriptFunctionEntry<C> (&table)[N])
{
    const int first = object.AddFunction(table[0].m_name);
    for (size_t i = 1; i < N; ++i)
        object.AddFunction(table[i].m_name);
    return first;
}

// Calls the entry of `table` that local index `local` names; false when the
// index lies outside the table (the base class's turn).
template <class C, size_t N>
bool DispatchScriptFunction(C& object, const ScriptFunctionEntry<C> (&table)[N], int first, const CallFunc& call,
                            int local)
{
    const int k = local - first;
    if (k < 0 || k >= static_cast<int>(N))
        return false;
    (object.*table[k].m_function)(call);
    return true;
}
