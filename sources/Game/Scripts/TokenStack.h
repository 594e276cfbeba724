#pragma once
// The fixed value stack of a script object. Pushing onto a full stack or
// popping an empty one is refused with a logged error: the push is dropped
// and the pop gives an empty token.

#include "Game/automat/Token.h"
#include "EngineTypes.h"

class TokenStack
{
public:
    static constexpr int kCapacity = 64;

    void Push(const Token& token);
    Token Pop();
    void Clear() { m_top = 0; }

    engine::s32 Top() const { return m_top; }
    bool Empty() const { return m_top == 0; }
    const Token& At(int i) const { return m_tokens[i]; }
    // Drops the tokens from `top` upward.
    void Truncate(engine::s32 top) { m_top = top < m_top ? top : m_top; }

private:
    Token m_tokens[kCapacity];
    engine::s32 m_top = 0;
};
