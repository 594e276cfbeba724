#pragma once
// Root of the script objects: the end of every function-call dispatch chain.

class CallFunc;

class ScriptDummy
{
public:
    virtual ~ScriptDummy() = default;
    // A local index that no class along the chain owns ends here: no call.
    virtual void FunctionCall(const CallFunc& call, int local);
};
