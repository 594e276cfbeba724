#include "StateLog.h"

#include "Core/Application.h"
#include "StateMachine/StateBase.h"
#include "StateMachine/StateMachine.h"

#include <cstdio>

StateLog::StateLog()
{
    StateMachine::SetEntryObserver([this](const StateBase& state) {
        std::printf("skate: state %s\n", state.GetName());
        std::fflush(stdout);
        m_readyTold = false;
    });
}

StateLog::~StateLog()
{
    StateMachine::SetEntryObserver(nullptr);
}

void StateLog::frameDone()
{
    const StateMachine* machine = Application::GetInstance().m_stateMachine;
    const StateBase* top = machine ? machine->getTop() : nullptr;
    if (m_readyTold || !top || !top->IsReady())
        return;
    m_readyTold = true;
    std::printf("skate: state %s ready\n", top->GetName());
    std::fflush(stdout);
}
