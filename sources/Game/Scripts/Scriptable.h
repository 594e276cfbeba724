#pragma once
// Base of every object that behaves through automats: a stack of running
// automats, the bytecode interpreter on a value stack, the binding of
// script-function names to member functions, and the script-visible state
// (variables, timers, text slots, the states entered and left).
//
// Every piece of storage is fixed-size and inside the object, so running the
// automats allocates nothing.

#include "Game/Scripts/CallFunc.h"
#include "Game/Scripts/ScriptDummy.h"
#include "Game/Scripts/ScriptFunctionTable.h"
#include "Game/Scripts/ScriptVariables.h"
#include "Game/Scripts/StateChangeLog.h"
#include "Game/Scripts/TokenStack.h"
#include "Game/automat/Automat.h"
#include "Game/automat/Token.h"
#include "EngineTypes.h"

class AutomatState;
class Instruction;

class Scriptable : public ScriptDummy
{
public:
    enum UpdateMode
    {
        kUpdate = 0,
        kEnter = 1,
        kLeave = 2,
    };

    static constexpr int kMaxAutomats = 12;
    static constexpr int kNumTimers = 2;
    static constexpr int kNumStrings = 32;
    static constexpr int kStringSize = 128;
    static constexpr int kFunctionMapSize = 256;
    // Transient states one transition search may pass through: bounds the
    // search through cycles of junctions and switches.
    static constexpr int kMaxTransientStates = 64;

    Scriptable();
    ~Scriptable() override;
    Scriptable(const Scriptable&) = delete;
    Scriptable& operator=(const Scriptable&) = delete;

    // Runs the automats for one fixed step of `ms` milliseconds.
    void Update(int ms);

    // Starts the automat of resource `id`: with `replace` in place of every
    // running one (unless the variable "IgnoreRunAutomat" is a non-zero
    // number), else pushed on top of them. An id that names no loadable
    // automat is refused, logged, and the running automats stay.
    void LoadAutomat(engine::s32 id, bool replace);
    void UnloadAutomat();

    // Runs one instruction on the value stack and returns its result: the top
    // token, or the number 0 when the stack is empty. The stack is emptied.
    Token Execute(Instruction& instruction);
    // Performs one call of the bytecode: pops the call's `n` tokens and calls
    // global function `index` (-1: nothing) on the target.
    void HandleFunc(const char* name, int n, int index);

    // Binds `name` to the next local function index of this object.
    int AddFunction(const char* name);

    void PushNumber(float value) { m_stack.Push(Token::Number(value)); }
    void PushString(const char* text) { m_stack.Push(Token::String(text)); }
    void PushPtr(Scriptable* object) { m_stack.Push(Token::Object(object)); }

    // Sets the named variable `name` (the pointer is kept) to a number.
    void SetAutomatVariable(const char* name, int value);

    void FunctionCall(const CallFunc& call, int local) override;
    // Performs the built-in that the pack's name names (ignoring case); false
    // when no built-in has that name.
    virtual bool CallScriptFn(const CallFunc& call);
    // Called when a state is left, entered, and on every step that tests the
    // transitions of a resting state.
    virtual void UpdateState(AutomatState* state, UpdateMode mode);
    virtual int GetType();

    engine::s32 AutomatDepth() const { return m_automatDepth; }
    Automat* TopAutomat() { return m_automatDepth > 0 ? m_automatStack[m_automatDepth - 1] : nullptr; }
    engine::s32 PendingAutomat() const { return m_pendingAutomat; }
    const TokenStack& Stack() const { return m_stack; }
    const ScriptVariables& Variables() const { return m_variables; }
    const StateChangeLog& StateChanges() const { return m_stateChanges; }
    const char* LastEnteredName() const { return m_lastEnteredName; }
    bool LastGetFound() const { return m_lastGetFound != 0; }
    const char* Text(int slot) const { return IsTextSlot(slot) ? m_strings[slot] : nullptr; }
    float TimerTime(int index) const { return IsTimer(index) ? m_timers[index].m_time : 0.0f; }
    engine::s32 StateTime() const { return m_stateTime; }

    // The resource id of an automat named as the scripts name it: every "."
    // becomes "_" and "_graphml" is appended unless present; -1 when unknown
    // or too long.
    static engine::s32 AutomatIdFromName(const char* name);

protected:
    engine::s32 m_numFunctions = 0;
    engine::s32 m_firstFunction;

private:
    struct Timer
    {
        float m_rate = 1.0f;
        float m_time = 0.0f;
    };

    static bool IsTextSlot(int slot) { return slot >= 0 && slot < kNumStrings; }
    static bool IsTimer(int index) { return index >= 0 && index < kNumTimers; }

    // The runner.
    void SwapStateChanges();
    int RunAutomat(Automat& automat);
    void EnterNextState(Automat& automat);
    AutomatState* TestTransitions(AutomatState& state, int& budget);
    AutomatState* TakeTarget(AutomatState* target, int& budget);
    bool StartAutomat(engine::s32 id, bool replace);
    void FreeAutomat(Automat* automat);
    engine::u32 RunOf(const Automat& automat) const;
    void ReleaseAutomat(Automat* automat);
    bool IsTop(const Automat& automat) const;
    bool IgnoresRunAutomat() const;
    // The pool's contract, walked whole.
    bool AutomatPoolIsSound() const;

    // The interpreter.
    void BinaryOp(engine::s32 op);
    void Compare(engine::s32 op);
    int Call(engine::u8* operands, bool byName);
    void MoveResults(Scriptable& target, engine::s32 top);

    Timer* TimerArg(const CallFunc& call);
    static engine::s32 AutomatFilter(const CallFunc& call);

    // Built-ins.
    void script_dummy_fn(const CallFunc& call);
    void script_RunAutomat(const CallFunc& call);
    void script_Print(const CallFunc& call);
    void script_GetThis(const CallFunc& call);
    void script_HasEnteredState(const CallFunc& call);
    void script_HasLeftState(const CallFunc& call);
    void script_Set(const CallFunc& call);
    void script_Unset(const CallFunc& call);
    void script_Get(const CallFunc& call);
    void script_Inc(const CallFunc& call);
    void script_Dec(const CallFunc& call);
    void script_SetStr(const CallFunc& call);
    void script_GetStr(const CallFunc& call);
    void script_TimerGet(const CallFunc& call);
    void script_TimerSet(const CallFunc& call);
    void script_TimerSetUpdateRate(const CallFunc& call);
    void script_GetStateName(const CallFunc& call);
    void script_IsInState(const CallFunc& call);
    void script_Rand(const CallFunc& call);
    void script_GetStateTime(const CallFunc& call);

    void AddToVariable(const CallFunc& call, float sign);

    static const ScriptFunctionEntry<Scriptable> s_functions[20];

    engine::u8 m_lastGetFound = 0;
    StateChangeLog m_stateChanges;
    const char* m_lastEnteredName = nullptr;
    engine::s32 m_lastEnteredId = -1;

    // Every pool automat is either on the stack, with a run number, or on
    // the free list, with none; never both, never twice (AutomatPoolIsSound,
    // asserted after each change in Debug builds).
    Automat m_automatPool[kMaxAutomats];
    Automat* m_automatStack[kMaxAutomats] = {};
    engine::s32 m_automatDepth = 0;
    Automat* m_freeAutomats[kMaxAutomats] = {};
    engine::s32 m_numFreeAutomats = 0;
    // Numbers each start of a pool automat (0 while it is free).
    engine::u32 m_automatRun[kMaxAutomats] = {};
    engine::u32 m_lastRun = 0;

    TokenStack m_stack;
    ScriptVariables m_variables;
    Timer m_timers[kNumTimers];
    char m_strings[kNumStrings][kStringSize] = {};
    engine::s32 m_stateTime = 0;
    engine::s32 m_pendingAutomat = -1;
    engine::s32 m_functionMap[kFunctionMapSize];
};
