/*
 * Walks from the state machine to its top state, that state's menu and its movie on every call,
 * caching nothing; a null link gives null.
 */
#include "ShownMovie.h"

#include "Core/Application.h"
#include "Game/Menus/GameMenu.h"
#include "StateMachine/StateBase.h"
#include "StateMachine/StateMachine.h"

RenderFX* ShownMovie::Get()
{
    const StateMachine* machine = Application::GetInstance().m_stateMachine;
    const StateBase* top = machine ? machine->getTop() : nullptr;
    GameMenu* menu = top ? top->GetShownMenu() : nullptr;
    return menu ? menu->GetMovie() : nullptr;
}
