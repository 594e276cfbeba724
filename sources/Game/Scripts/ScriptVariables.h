#pragma once
// The variables of a script object: sixteen numbered ones selected by a number
// and sixty-four named ones selected by a string. A named slot keeps the
// caller's name pointer (names live in the loaded automats), not a copy.

#include "Game/automat/Token.h"
#include "EngineTypes.h"

class ScriptVariables
{
public:
    static constexpr int kNumNumbered = 16;
    static constexpr int kNumNamed = 64;

    // The variable that `variable` selects (a number: numbered slot int(n); a
    // string: the named variable), or null when it selects none: another
    // type, an index outside 0 to 15, or a name not in use.
    Token* Find(const Token& variable);
    const Token* FindNamed(const char* name) const;

    // Stores `value`; a new name takes the lowest free slot. False when
    // nothing could be stored (no variable selected, or every slot in use).
    bool Set(const Token& variable, const Token& value);
    // Empties a numbered variable or frees a named one.
    void Unset(const Token& variable);
    // Frees the named variable in the lowest used slot.
    void UnsetFirstNamed();

private:
    int NamedSlot(const char* name) const;
    int FreeSlot() const;

    Token m_numbered[kNumNumbered];
    const char* m_names[kNumNamed] = {};
    Token m_values[kNumNamed];
};
