// The entry object's screen stack.
#include "NEW_STYLE_Game/COrvix.h"

#include "NEW_STYLE_Game/OrvixInvitationPopup.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateDisconnect.h"

#include <algorithm>
#include <cstdio>

namespace orvix {

int COrvix::PushOrvixState(OrvixState* state)
{
    // A screen the stack holds already, or deletes at the next frame.
    if (!state || IsHeld(state))
        return 0;
    if (m_top >= kStackSlots - 1) {
        std::puts("Too more game state! Push failed!");
        // The waiting screens stay with their references.
        if (state == m_pendingInvitation || state == m_pendingDisconnect)
            return 0;
        delete state;
        // It observed the service from its construction on.
        GetCurState()->RegisterOnlineObject();
        return 0;
    }
    m_stack[++m_top] = state;
    return 1;
}

int COrvix::PopOrvixState(bool switchState)
{
    if (m_top < 1)
        return 0;
    m_popped.push_back(m_stack[m_top]);
    m_stack[m_top--] = nullptr;
    m_pendingPop = true;
    if (OrvixState* top = GetCurState()) {
        top->CancelRequest();
        top->RegisterOnlineObject();
        if (switchState)
            top->SwitchState();
    }
    return 1;
}

void COrvix::PopOrvixStateAction()
{
    // Lowest first, as the stack held them.
    while (!m_popped.empty()) {
        OrvixState* state = m_popped.back();
        m_popped.pop_back();
        delete state;
    }
    m_pendingPop = false;
}

OrvixState* COrvix::GetChatState() const
{
    for (OrvixState* state : m_stack)
        if (state && state->State() == OrvixState::STATE_CHAT)
            return state;
    return nullptr;
}

OrvixState* COrvix::GetStateAt(int slot) const
{
    return slot >= 1 && slot <= m_top ? m_stack[slot] : nullptr;
}

bool COrvix::IsHeld(const OrvixState* state) const
{
    return std::find(std::begin(m_stack), std::end(m_stack), state) != std::end(m_stack) ||
        std::find(m_popped.begin(), m_popped.end(), state) != m_popped.end();
}

} // namespace orvix
