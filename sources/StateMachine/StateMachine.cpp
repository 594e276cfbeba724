/*
 * Runs the stack of game states: frame calls go to the top state, while sleep and wakeup reach the
 * whole stack. States enter through _pushState and leave through removeTop, which fixes the order
 * of entry work, exit work and deletion.
 */
#include "StateMachine/StateMachine.h"

#include "Core/Logs.h"
#include "StateMachine/StateBase.h"

#include <algorithm>
#include <cassert>

StateMachine::EntryObserver StateMachine::s_entryObserver;

StateMachine::~StateMachine()
{
    while (!m_states.empty())
        removeTop();
}

void StateMachine::update(double)
{
    // The state may switch, and so be deleted, inside this call.
    if (StateBase* top = getTop())
        top->update(this);
}

void StateMachine::draw() const
{
    if (StateBase* top = getTop())
        top->draw(this);
}

void StateMachine::Draw2D() const
{
    if (StateBase* top = getTop())
        top->Draw2D(this);
}

void StateMachine::sleep()
{
    for (auto it = m_states.rbegin(); it != m_states.rend(); ++it)
        (*it)->sleep(this);
}

void StateMachine::wakeup()
{
    for (StateBase* state : m_states)
        state->wakeup(this);
}

void StateMachine::_pushState(StateBase* state)
{
    // Tested before the pause, so a refused push leaves the current top running.
    if (!state || refusesOwned(state))
        return;
    if (StateBase* top = getTop())
        top->pause(this);
    m_states.push_back(state);
    if (s_entryObserver)
        s_entryObserver(*state);
    // The state is already on top and reported when its entry work runs, so getTop returns it
    // there.
    state->ctor(this);
}

void StateMachine::_switchState(StateBase* state)
{
    // Tested before the loop, which would otherwise delete the very state to be entered. Null
    // passes this test: the stack is then emptied and the push does nothing, leaving no active
    // state.
    if (refusesOwned(state))
        return;
    while (!m_states.empty())
        removeTop();
    _pushState(state);
}

void StateMachine::popState()
{
    if (m_states.empty())
        return;
    removeTop();
    if (StateBase* top = getTop())
        top->resume(this);
}

bool StateMachine::refusesOwned(const StateBase* state) const
{
    if (!state || std::find(m_states.begin(), m_states.end(), state) == m_states.end())
        return false;
    Logs::errorf("state %s is on the stack already; entering it again is refused", state->GetName());
    return true;
}

void StateMachine::removeTop()
{
    assert(!m_states.empty() && m_states.back() && "a state is removed from a stack that holds it");
    StateBase* top = m_states.back();
    // Exit work runs while the state is still on the stack and whole.
    top->dtor(this);
    // Off the stack before deletion, so that a destructor that reaches the
    // machine never finds itself on top.
    m_states.pop_back();
    delete top;
}
