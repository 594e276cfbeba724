/*
 * The entry observer prints each entry and re-arms the ready line, which frameDone then prints at
 * most once per entry.
 */
#include "StateLog.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "StateMachine/StateBase.h"
#include "StateMachine/StateMachine.h"

StateLog::StateLog()
{
    StateMachine::SetEntryObserver([this](const StateBase& state) {
        Logs::infof("state %s", state.GetName());
        m_readyTold = false;
    });
}

StateLog::~StateLog()
{
    // The observer captures this, so it must not outlive the object.
    StateMachine::SetEntryObserver(nullptr);
}

void StateLog::frameDone()
{
    const StateMachine* machine = Application::GetInstance().m_stateMachine;
    const StateBase* top = machine ? machine->getTop() : nullptr;
    // The flag starts true, so nothing is reported ready before the first observed entry.
    if (m_readyTold || !top || !top->IsReady())
        return;
    m_readyTold = true;
    Logs::infof("state %s ready", top->GetName());
}
