#pragma once
// The argument pack of one script-function call: positional arguments in
// popping order and named arguments (name, value).

#include "Game/automat/Token.h"
#include "EngineTypes.h"

class Scriptable;

class CallFunc
{
public:
    static constexpr int kMaxArgs = 16;

    explicit CallFunc(const char* function = "") : m_function(function) { }

    // False, logged, when the pack already holds kMaxArgs of that kind.
    bool AddPositional(const Token& value);
    bool AddNamed(const char* name, const Token& value);

    bool GetToken(int i, Token& token) const;

    // Positional readers: the value of argument i, or the default (0, null)
    // when there is no such argument. Text and object readers also give the
    // default when the token holds no text or no object.
    float GetNumber(int i, float dflt = 0.0f) const;
    const char* GetString(int i, const char* dflt = nullptr) const;
    Scriptable* GetPtr(int i, Scriptable* dflt = nullptr) const;

    // Named readers: the first named argument called `name` (ignoring case).
    float GetNumber(const char* name, float dflt) const;
    const char* GetString(const char* name, const char* dflt) const;
    Scriptable* GetPtr(const char* name, Scriptable* dflt) const;

    // Positional i when present, else the named argument, else the default.
    float GetNumber(int i, const char* name, float dflt) const;
    const char* GetString(int i, const char* name, const char* dflt) const;
    Scriptable* GetPtr(int i, const char* name, Scriptable* dflt) const;
    // The named argument when present, else positional i, else the default.
    float GetNumber(const char* name, int i, float dflt) const;
    const char* GetString(const char* name, int i, const char* dflt) const;

    bool HasPositional(int i) const { return i >= 0 && i < m_numArgs; }
    const Token* FindNamed(const char* name) const;

    const char* m_function;
    engine::s32 m_numArgs = 0;
    Token m_args[kMaxArgs];
    engine::s32 m_numNamed = 0;
    const char* m_namedNames[kMaxArgs] = {};
    Token m_namedArgs[kMaxArgs];

private:
    const Token* Positional(int i) const { return HasPositional(i) ? &m_args[i] : nullptr; }
    const Token* PositionalElseNamed(int i, const char* name) const;
    const Token* NamedElsePositional(const char* name, int i) const;
};
