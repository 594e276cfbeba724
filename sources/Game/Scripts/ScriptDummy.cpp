/*
 * Ends the dispatch chain: the call does nothing and pushes no result.
 */
#include "Game/Scripts/ScriptDummy.h"

void ScriptDummy::FunctionCall(const CallFunc&, int) { }
