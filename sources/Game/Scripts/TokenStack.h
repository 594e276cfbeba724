#pragma once
// The fixed value stack of a script object. Pushing onto a full stack or
// popping an empty one is refused with a logged error: the push is dropped
// and the pop gives an empty token. The top stays within 0..kCapacity;
// At reads only below it.

#include "Game/automat/Token.h"
#include "EngineTypes.h"

#include <cassert>

class TokenStack
{
public:
    static constexpr int kCapacity = 64;

    void Push(const Token& token);
    Token Pop();
    void Clear() { m_top = 0; }

    engine::s32 Top() const { return m_top; }
    bool Empty() const { return m_top == 0; }
    const Token& At(int i) const
    {
        assert(i >= 0 && i < m_top && "a value below the top");
        return m_tokens[i];
    }
    // Drops the tokens from `top` upward.
    void Truncate(engine::s32 top)
    {
        assert(top >= 0 && "a top within the stack");
        m_top = top < m_top ? top : m_top;
    }

private:
    Token m_tokens[kCapacity];
    engine::s32 m_top = 0;
};
