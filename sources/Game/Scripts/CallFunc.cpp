/*
 * Holds the arguments popped for one script call and reads them back by position, by name, or by
 * both in a chosen order. The Add methods fill two separate arrays up to a fixed limit. The
 * readers first pick a token pointer, null for a missing argument, and pass it to one of three
 * converters that supply the default. Argument names are kept as pointers, so their text has to
 * outlive the pack.
 */
#include "Game/Scripts/CallFunc.h"

#include "Core/Logs.h"

#include <strings.h>

namespace {

// Returns false so that both Add methods can hand its result straight on.
bool RefuseArgument(const char* function, const char* kind)
{
    Logs::errorf("script: %.64s called with more than %d %s arguments", function, CallFunc::kMaxArgs, kind);
    return false;
}

float NumberOf(const Token* token, float dflt)
{
    // A token that is present gives its AsFloat whatever its type; the default stands in only for
    // a missing one.
    return token ? token->AsFloat() : dflt;
}

const char* StringOf(const Token* token, const char* dflt)
{
    const char* text = token ? token->AsString() : nullptr;
    return text ? text : dflt;
}

Scriptable* PtrOf(const Token* token, Scriptable* dflt)
{
    Scriptable* object = token ? token->AsObject() : nullptr;
    return object ? object : dflt;
}

} // namespace

bool CallFunc::AddPositional(const Token& value)
{
    if (m_numArgs >= kMaxArgs)
        return RefuseArgument(m_function, "positional");
    m_args[m_numArgs++] = value;
    return true;
}

bool CallFunc::AddNamed(const char* name, const Token& value)
{
    if (m_numNamed >= kMaxArgs)
        return RefuseArgument(m_function, "named");
    m_namedNames[m_numNamed] = name;
    m_namedArgs[m_numNamed++] = value;
    return true;
}

bool CallFunc::GetToken(int i, Token& token) const
{
    const Token* found = Positional(i);
    // The output is overwritten even on failure, so no value from an earlier use survives in it.
    token = found ? *found : Token();
    return found != nullptr;
}

const Token* CallFunc::FindNamed(const char* name) const
{
    for (int i = 0; i < m_numNamed; ++i) {
        // When a name was given twice, the first one added wins.
        if (m_namedNames[i] && strcasecmp(m_namedNames[i], name) == 0)
            return &m_namedArgs[i];
    }
    return nullptr;
}

float CallFunc::GetNumber(int i, float dflt) const
{
    return NumberOf(Positional(i), dflt);
}
const char* CallFunc::GetString(int i, const char* dflt) const
{
    return StringOf(Positional(i), dflt);
}
Scriptable* CallFunc::GetPtr(int i, Scriptable* dflt) const
{
    return PtrOf(Positional(i), dflt);
}
float CallFunc::GetNumber(const char* name, float dflt) const
{
    return NumberOf(FindNamed(name), dflt);
}
const char* CallFunc::GetString(const char* name, const char* dflt) const
{
    return StringOf(FindNamed(name), dflt);
}
Scriptable* CallFunc::GetPtr(const char* name, Scriptable* dflt) const
{
    return PtrOf(FindNamed(name), dflt);
}

// Presence decides, not content: with a number at position 0, GetString(0, "state", dflt) gives
// dflt even if a named "state" holds text.
const Token* CallFunc::PositionalElseNamed(int i, const char* name) const
{
    const Token* found = Positional(i);
    return found ? found : FindNamed(name);
}

const Token* CallFunc::NamedElsePositional(const char* name, int i) const
{
    const Token* found = FindNamed(name);
    return found ? found : Positional(i);
}

float CallFunc::GetNumber(int i, const char* name, float dflt) const
{
    return NumberOf(PositionalElseNamed(i, name), dflt);
}

const char* CallFunc::GetString(int i, const char* name, const char* dflt) const
{
    return StringOf(PositionalElseNamed(i, name), dflt);
}

Scriptable* CallFunc::GetPtr(int i, const char* name, Scriptable* dflt) const
{
    return PtrOf(PositionalElseNamed(i, name), dflt);
}

float CallFunc::GetNumber(const char* name, int i, float dflt) const
{
    return NumberOf(NamedElsePositional(name, i), dflt);
}

const char* CallFunc::GetString(const char* name, int i, const char* dflt) const
{
    return StringOf(NamedElsePositional(name, i), dflt);
}
