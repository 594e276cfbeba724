/*
 * Holds script values in an array where m_top is the next free slot: Push writes, then raises it;
 * Pop lowers it, then reads.
 */
#include "Game/Scripts/TokenStack.h"

#include "Core/Logs.h"

void TokenStack::Push(const Token& token)
{
    if (m_top >= kCapacity) {
        Logs::errorf("script: value stack full, value dropped");
        return;
    }
    m_tokens[m_top++] = token;
}

Token TokenStack::Pop()
{
    if (m_top == 0) {
        Logs::errorf("script: value stack empty");
        return Token();
    }
    return m_tokens[--m_top];
}
