/*
 * Stores script variables in two fixed arrays, one indexed by number and one searched by name.
 * Lookups and changes start from a selecting token whose type picks the array. A named slot is in
 * use exactly while its name pointer is set, so freeing a variable means clearing that pointer.
 */
#include "Game/Scripts/ScriptVariables.h"

#include "Core/Logs.h"

#include <strings.h>

namespace {

bool IsNumberedIndex(engine::s32 index)
{
    return index >= 0 && index < ScriptVariables::kNumNumbered;
}

} // namespace

int ScriptVariables::NamedSlot(const char* name) const
{
    for (int i = 0; i < kNumNamed; ++i) {
        if (m_names[i] && strcasecmp(m_names[i], name) == 0)
            return i;
    }
    return -1;
}

int ScriptVariables::FreeSlot() const
{
    for (int i = 0; i < kNumNamed; ++i) {
        if (!m_names[i])
            return i;
    }
    return -1;
}

const Token* ScriptVariables::FindNamed(const char* name) const
{
    const int slot = NamedSlot(name);
    return slot < 0 ? nullptr : &m_values[slot];
}

Token* ScriptVariables::Find(const Token& variable)
{
    if (variable.m_type == Token::kNumber) {
        // The number is cut to an integer: 2.9 selects variable 2, while 16 selects none.
        const engine::s32 index = TruncateToInt(variable.AsFloat());
        return IsNumberedIndex(index) ? &m_numbered[index] : nullptr;
    }
    const char* name = variable.AsString();
    const int slot = name ? NamedSlot(name) : -1;
    return slot < 0 ? nullptr : &m_values[slot];
}

bool ScriptVariables::Set(const Token& variable, const Token& value)
{
    if (Token* existing = Find(variable)) {
        *existing = value;
        return true;
    }
    // Nothing existing was selected, so only a token with text can go on and open a new slot.
    const char* name = variable.AsString();
    if (!name)
        return false;
    const int slot = FreeSlot();
    if (slot < 0) {
        Logs::errorf("script: every named variable is in use");
        return false;
    }
    m_names[slot] = name;
    m_values[slot] = value;
    return true;
}

void ScriptVariables::Unset(const Token& variable)
{
    if (variable.m_type == Token::kNumber) {
        if (Token* numbered = Find(variable))
            *numbered = Token();
        return;
    }
    const char* name = variable.AsString();
    const int slot = name ? NamedSlot(name) : -1;
    if (slot >= 0) {
        // Without a name the slot counts as free, and the next new name may take it.
        m_names[slot] = nullptr;
        m_values[slot] = Token();
    }
}

// The lowest slot need not be the oldest: set a and b, unset a, set c, and c sits in slot 0 and
// goes first.
void ScriptVariables::UnsetFirstNamed()
{
    for (int i = 0; i < kNumNamed; ++i) {
        if (m_names[i]) {
            m_names[i] = nullptr;
            m_values[i] = Token();
            return;
        }
    }
}
