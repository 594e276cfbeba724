#pragma once
// The first game state, entered when the application has started.

#include "StateMachine/StateBase.h"

class GSSplash : public StateBase
{
};
