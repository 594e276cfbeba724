/*
 * Runs the automats of a script object and the bytecode in their states. Update advances timers
 * and runs the top of the automat stack until it rests; RunAutomat executes the actions of each
 * state it enters and searches its transitions for the next. Actions and conditions go through
 * Execute, which works on the object's value stack and sends calls through HandleFunc to the
 * FunctionCall of the target. Results come back on that stack. Scripts can change the automat
 * stack while it runs, so run numbers tell a live automat from a reused pool slot.
 */
#include "Game/Scripts/Scriptable.h"

#include "Core/Logs.h"
#include "Game/ResManager/FileManager.h"
#include "Game/Scripts/Random.h"
#include "Game/Scripts/ScriptFormatter.h"
#include "Game/automat/AutomatData.h"
#include "Game/automat/AutomatState.h"
#include "Game/automat/Bytecode.h"
#include "Game/automat/Instruction.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <iterator>
#include <strings.h>

// The row order is the dispatch order: the constructor registers the rows in sequence and a call
// is mapped back by its distance from row 0. The bound has to equal the number of rows, since a
// row left without initializers would register a null name.
const ScriptFunctionEntry<Scriptable> Scriptable::s_functions[20] = {
    { "Scriptabledummy_fn", &Scriptable::script_dummy_fn },
    { "RunAutomat", &Scriptable::script_RunAutomat },
    { "Print", &Scriptable::script_Print },
    { "GetThis", &Scriptable::script_GetThis },
    { "HasEnteredState", &Scriptable::script_HasEnteredState },
    { "HasLeftState", &Scriptable::script_HasLeftState },
    { "Set", &Scriptable::script_Set },
    { "Unset", &Scriptable::script_Unset },
    { "Get", &Scriptable::script_Get },
    { "Inc", &Scriptable::script_Inc },
    { "Dec", &Scriptable::script_Dec },
    { "SetStr", &Scriptable::script_SetStr },
    { "GetStr", &Scriptable::script_GetStr },
    { "TimerGet", &Scriptable::script_TimerGet },
    { "TimerSet", &Scriptable::script_TimerSet },
    { "TimerSetUpdateRate", &Scriptable::script_TimerSetUpdateRate },
    { "GetStateName", &Scriptable::script_GetStateName },
    { "IsInState", &Scriptable::script_IsInState },
    { "Rand", &Scriptable::script_Rand },
    { "GetStateTime", &Scriptable::script_GetStateTime },
};

namespace {

// The automat that takes over an object whose automats enter too many states
// in one update.
const char* const kFallbackAutomat = "Player.graphml";
// Registry names carry this ending where a file name has ".graphml"; AutomatIdFromName makes the
// change.
const char* const kGraphSuffix = "_graphml";

// Script truth values are plain numbers, so a comparison can be used in arithmetic as well as in a
// condition.
float Truth(bool value)
{
    return value ? 1.0f : 0.0f;
}

// Comparison operation `op` of A with B.
template <class T>
bool Relation(engine::s32 op, T a, T b)
{
    switch (op) {
    case Bytecode::kEqual:
        return a == b;
    case Bytecode::kNotEqual:
        return a != b;
    case Bytecode::kLess:
        return a < b;
    case Bytecode::kGreater:
        return a > b;
    case Bytecode::kLessEqual:
        return a <= b;
    case Bytecode::kGreaterEqual:
        return a >= b;
    default:
        return false;
    }
}

} // namespace

// The function map has to be filled with -1 before registration writes into it. Constructors of
// derived classes run after this one, so functions they register get higher local indices than the
// built-ins.
Scriptable::Scriptable()
{
    for (engine::s32& local : m_functionMap)
        local = -1;
    // The free list is used as a stack, so the last pool slot is handed out first.
    for (int i = 0; i < kMaxAutomats; ++i)
        m_freeAutomats[i] = &m_automatPool[i];
    m_numFreeAutomats = kMaxAutomats;
    m_firstFunction = RegisterScriptFunctions(*this, s_functions);
}

Scriptable::~Scriptable()
{
    UnloadAutomat();
}

// Joins two numberings: the program-wide id that bytecode calls carry and the index local to this
// object.
int Scriptable::AddFunction(const char* name)
{
    const int global = Automat::RegisterFunction(name);
    // The local index advances even when the global id does not fit the map. Otherwise the rows of
    // a table would no longer lie at consecutive indices and DispatchScriptFunction would pick the
    // wrong one.
    const int local = m_numFunctions++;
    // If a global id is registered again on the same object, the later local index replaces the
    // earlier one.
    if (global >= 0 && global < kFunctionMapSize)
        m_functionMap[global] = local;
    return local;
}

void Scriptable::FunctionCall(const CallFunc& call, int local)
{
    if (!DispatchScriptFunction(*this, s_functions, m_firstFunction, call, local))
        ScriptDummy::FunctionCall(call, local);
}

// Calls a built-in by name straight from the table, without the global ids or the virtual
// FunctionCall. Functions of derived classes are therefore not found here. Results stay on this
// object's stack for the caller to take.
bool Scriptable::CallScriptFn(const CallFunc& call)
{
    // Entry 0 is no built-in.
    for (const ScriptFunctionEntry<Scriptable>& entry : s_functions) {
        if (&entry != s_functions && strcasecmp(call.m_function, entry.m_name) == 0) {
            const auto function = entry.m_function;
            (this->*function)(call);
            return true;
        }
    }
    return false;
}

// Hook around state changes, empty here. An override has to accept a null state with kLeave,
// because RunAutomat passes the current state even when the automat has none yet.
void Scriptable::UpdateState(AutomatState*, UpdateMode) { }

int Scriptable::GetType()
{
    return -2;
}

// The value is stored as a float, so integers beyond 16777216 may be rounded: 16777217 becomes
// 16777216. For a new variable the name pointer itself is kept, so it must stay valid while the
// variable is in use.
void Scriptable::SetAutomatVariable(const char* name, int value)
{
    m_variables.Set(Token::String(name), Token::Number(static_cast<float>(value)));
}

// ---------------------------------------------------------------------------
// Automat stack and runner

bool Scriptable::StartAutomat(engine::s32 id, bool replace)
{
    // Loaded before anything is unloaded, so a refused id leaves the running
    // automats alone.
    Automat loaded;
    if (id < 0) {
        Logs::errorf("script: no automat to start (unknown name)");
        return false;
    }
    if (!loaded.Load(id))
        return false;
    // Unloading returns every pool slot, so a replacement cannot fail on a full stack below.
    if (replace)
        UnloadAutomat();
    if (m_numFreeAutomats == 0) {
        Logs::errorf("script: automat stack full, automat not started");
        return false;
    }
    Automat* automat = m_freeAutomats[--m_numFreeAutomats];
    *automat = loaded;
    // Each start gets a new run number, even in a pool slot used before. Zero is kept for free
    // slots.
    m_automatRun[automat - m_automatPool] = ++m_lastRun;
    m_automatStack[m_automatDepth++] = automat;
    assert(AutomatPoolIsSound());
    return true;
}

// Returns the slot to the free list but leaves the stack to the caller. Clearing the run number is
// what makes a RunAutomat still active on this automat notice that it is gone.
void Scriptable::FreeAutomat(Automat* automat)
{
    assert(RunOf(*automat) != 0 && m_numFreeAutomats < kMaxAutomats && "an automat is freed once");
    m_automatRun[automat - m_automatPool] = 0;
    m_freeAutomats[m_numFreeAutomats++] = automat;
}

// The pointer's distance from the start of the pool is the index of its run number, so a pointer
// from elsewhere is not allowed.
engine::u32 Scriptable::RunOf(const Automat& automat) const
{
    assert(&automat >= m_automatPool && &automat < m_automatPool + kMaxAutomats && "an automat of this pool");
    return m_automatRun[&automat - m_automatPool];
}

// Checks that each pool slot is either on the stack with a run number or on the free list without
// one, and appears exactly once in the two together.
bool Scriptable::AutomatPoolIsSound() const
{
    if (m_automatDepth < 0 || m_numFreeAutomats < 0 || m_automatDepth + m_numFreeAutomats != kMaxAutomats)
        return false;
    int seen[kMaxAutomats] = {};
    for (engine::s32 i = 0; i < m_automatDepth; ++i) {
        if (RunOf(*m_automatStack[i]) == 0)
            return false;
        ++seen[m_automatStack[i] - m_automatPool];
    }
    for (engine::s32 i = 0; i < m_numFreeAutomats; ++i) {
        if (RunOf(*m_freeAutomats[i]) != 0)
            return false;
        ++seen[m_freeAutomats[i] - m_automatPool];
    }
    return std::all_of(std::begin(seen), std::end(seen), [](int count) { return count == 1; });
}

// The automat may lie below the top: one that reaches "exit" can have started another on the way.
// The entries above it move down to close the gap, and an automat not on the stack is ignored.
void Scriptable::ReleaseAutomat(Automat* automat)
{
    for (engine::s32 i = 0; i < m_automatDepth; ++i) {
        if (m_automatStack[i] != automat)
            continue;
        for (engine::s32 j = i + 1; j < m_automatDepth; ++j)
            m_automatStack[j - 1] = m_automatStack[j];
        --m_automatDepth;
        FreeAutomat(automat);
        assert(AutomatPoolIsSound());
        return;
    }
}

void Scriptable::UnloadAutomat()
{
    while (m_automatDepth > 0)
        FreeAutomat(m_automatStack[--m_automatDepth]);
    assert(AutomatPoolIsSound());
}

// Takes effect at once, unlike a replacement asked for by a script. The ignore variable blocks
// replacements only; stacking a further automat still works.
void Scriptable::LoadAutomat(engine::s32 id, bool replace)
{
    if (replace && IgnoresRunAutomat())
        return;
    StartAutomat(id, replace);
}

// The variable counts only as a number other than 0; a text such as "1" does not block anything.
bool Scriptable::IgnoresRunAutomat() const
{
    const Token* ignore = m_variables.FindNamed("IgnoreRunAutomat");
    return ignore && ignore->m_type == Token::kNumber && ignore->AsFloat() != 0.0f;
}

bool Scriptable::IsTop(const Automat& automat) const
{
    return m_automatDepth > 0 && m_automatStack[m_automatDepth - 1] == &automat;
}

// The last entered name and id are refreshed only here, so script_IsInState sees the situation at
// the last swap and not the changes made since.
void Scriptable::SwapStateChanges()
{
    m_stateChanges.Swap();
    m_stateChanges.LastEntered(m_lastEnteredName, m_lastEnteredId);
}

void Scriptable::Update(int ms)
{
    SwapStateChanges();
    // Each timer runs at its own speed: 20 ms at rate 0.5 add 10, rate 0 halts it and a negative
    // rate counts down.
    for (Timer& timer : m_timers)
        timer.m_time += static_cast<float>(ms) * timer.m_rate;
    m_stateTime += ms;

    // A finished automat is removed and the one below goes on in the same update. A result of -1
    // removes nothing and starts over with whatever is on top now; 0 ends the loop.
    while (m_automatDepth > 0) {
        Automat* top = m_automatStack[m_automatDepth - 1];
        const int result = RunAutomat(*top);
        if (result == 1)
            ReleaseAutomat(top);
        else if (result == 0)
            break;
    }
    if (m_automatDepth == 0 || m_pendingAutomat == -1)
        return;

    // The replacement waits until no RunAutomat is active, so the automat that asked for it is not
    // unloaded in the middle of its own actions.
    if (!IgnoresRunAutomat())
        StartAutomat(m_pendingAutomat, true);
    // Cleared even when the request was ignored or the load failed, so it is not tried again at
    // every update.
    m_pendingAutomat = -1;
    SwapStateChanges();
}

// Makes the pending state current and logs both sides of the change. The hook comes last, so an
// override already finds the new state in place.
void Scriptable::EnterNextState(Automat& automat)
{
    AutomatState* next = automat.m_nextState;
    AutomatState* left = automat.m_currentState;
    // Transitions point into their automat's state list; a state of another
    // automat would run that automat's actions under this one's name.
    assert(automat.m_data && automat.m_data->Holds(next) && "entered state is not one of the automat's states");
    m_stateChanges.AddEntered(next->Name(), next->m_automatId);
    m_stateTime = 0;
    if (left)
        m_stateChanges.AddLeft(left->Name(), left->m_automatId);
    automat.m_currentState = next;
    // A null next state tells RunAutomat that nothing is waiting to be entered.
    automat.m_nextState = nullptr;
    UpdateState(next, kEnter);
}

// 1: the automat reached "exit"; -1: the automat stack changed under it;
// 0: it came to rest. Script functions may replace or unload the running
// automat from its actions and conditions, and the pool may hand the same
// object straight to the replacement: its run number tells the two apart.
int Scriptable::RunAutomat(Automat& automat)
{
    const engine::u32 run = RunOf(automat);
    for (;;) {
        if (automat.m_nextState) {
            // The actions belong to the state being entered but run before it becomes current, so
            // GetStateName called from one of them still gives the old state.
            UpdateState(automat.m_currentState, kLeave);
            for (Instruction& action : automat.m_nextState->m_instructions)
                Execute(action);
            // An action may have unloaded this automat; nothing of it may be changed after that.
            if (RunOf(automat) != run)
                return -1;
            // The log's capacity also bounds this loop: two states whose transitions are always
            // true would otherwise alternate forever. Returning 0 lets Update go on to the pending
            // fallback.
            if (m_stateChanges.IsEnteredFull()) {
                Logs::errorf("script: too many states entered in one update, starting %s", kFallbackAutomat);
                m_pendingAutomat = AutomatIdFromName(kFallbackAutomat);
                return 0;
            }
            EnterNextState(automat);
        }
        AutomatState* current = automat.m_currentState;
        // Tested before the check for the top, so an automat that reached "exit" is released even
        // if it started another one on the way.
        if (current && current->IsNamed("exit"))
            return 1;
        // With another automat on top this one pauses in its current state, and continues from
        // there once those above are gone.
        if (!IsTop(automat) || RunOf(automat) != run)
            return -1;
        if (!current)
            return 0;
        UpdateState(current, kUpdate);
        // Every search starts with a full budget, shared by all the branches it tries.
        int budget = kMaxTransientStates;
        AutomatState* next = TestTransitions(*current, budget);
        // Conditions can call script functions too, so the automat is checked again before the
        // result is stored in it.
        if (RunOf(automat) != run)
            return -1;
        automat.m_nextState = next;
        if (!next)
            return 0;
    }
}

// Turns the target of a transition into a state to rest in. A transient state is only passed
// through, by searching its own transitions in turn. A null result sends the caller on to its next
// transition.
AutomatState* Scriptable::TakeTarget(AutomatState* target, int& budget)
{
    if (!target->IsTransient())
        return target;
    // The budget goes below 0 once spent, so the search is reported once.
    if (budget < 0)
        return nullptr;
    // Without a limit, transient states that lead to each other would recurse until the call stack
    // is exhausted.
    if (budget == 0) {
        Logs::errorf("script: transition search through %s passes too many junctions", target->Name());
        budget = -1;
        return nullptr;
    }
    --budget;
    return TestTransitions(*target, budget);
}

// Finds the state to enter next, trying the transitions in order and stopping at the first that
// leads to one. A transition that matches but ends in a junction without a way out does not end
// the search.
AutomatState* Scriptable::TestTransitions(AutomatState& state, int& budget)
{
    if (state.IsSwitch()) {
        // The last instruction of the switch supplies the value; a switch without instructions
        // compares as -1.
        engine::u64 switchValue = Token::Number(-1.0f).m_value;
        for (Instruction& instruction : state.m_instructions)
            switchValue = Execute(instruction).m_value;
        for (AutomatTransition& transition : state.m_transitions) {
            // Only the raw values are compared, not the types. A switch that yields 2 takes the
            // first transition whose expression gives 2 and leads to a state.
            if (Execute(transition.m_condition).m_value != switchValue)
                continue;
            if (AutomatState* found = TakeTarget(transition.m_target, budget))
                return found;
        }
        return nullptr;
    }
    for (AutomatTransition& transition : state.m_transitions) {
        if (Execute(transition.m_condition).m_value == 0)
            continue;
        if (AutomatState* found = TakeTarget(transition.m_target, budget))
            return found;
    }
    return nullptr;
}

// Builds the registry name of an automat: both "Player" and "Player.graphml" become
// "Player_graphml". A name the registry lacks gives -1, which StartAutomat refuses.
engine::s32 Scriptable::AutomatIdFromName(const char* name)
{
    static const size_t kCapacity = 64;
    static const size_t kSuffixLength = std::strlen(kGraphSuffix);
    const size_t length = name ? std::strlen(name) : 0;
    char resource[kCapacity];
    // The buffer includes the terminator, so the name itself may have at most 63 characters.
    if (length >= kCapacity) {
        Logs::errorf("script: automat name too long: %.64s", name);
        return -1;
    }
    std::memcpy(resource, name, length + 1);
    for (char* c = resource; *c; ++c) {
        if (*c == '.')
            *c = '_';
    }
    if (!std::strstr(resource, kGraphSuffix)) {
        // The suffix takes 8 characters, so a name without it may have at most 55.
        if (length + kSuffixLength >= kCapacity) {
            Logs::errorf("script: automat name too long: %.64s", name);
            return -1;
        }
        std::memcpy(resource + length, kGraphSuffix, kSuffixLength + 1);
    }
    return FileManager::_GetId(resource);
}

// ---------------------------------------------------------------------------
// Interpreter

Token Scriptable::Execute(Instruction& instruction)
{
    engine::u8* code = instruction.Code();
    const int size = instruction.Size();
    int pos = 0;
    while (pos < size) {
        // Code is a sequence of operation words, each followed directly by its operands; every
        // case has to move pos past exactly the operands it used.
        const engine::s32 op = Bytecode::ReadWord(code + pos);
        engine::u8* operands = code + pos + Bytecode::kWordSize;
        pos += Bytecode::kWordSize;
        switch (op) {
        case Bytecode::kCallByName:
        case Bytecode::kCallByIndex:
            pos += Call(operands, op == Bytecode::kCallByName);
            break;
        case Bytecode::kPushNumber:
            // The operand holds the bits of the float, so they are taken over unchanged and not
            // converted from an integer.
            m_stack.Push(Token::NumberBits(static_cast<engine::u32>(Bytecode::ReadWord(operands))));
            pos += Bytecode::kWordSize;
            break;
        case Bytecode::kPushString:
        case Bytecode::kPushArgName: {
            // A length word precedes the text and serves to step over it.
            const char* text = reinterpret_cast<const char*>(operands + Bytecode::kWordSize);
            m_stack.Push(op == Bytecode::kPushString ? Token::String(text) : Token::ArgName(text));
            pos += Bytecode::kWordSize + Bytecode::ReadWord(operands);
            break;
        }
        default:
            // These operations have no operands in the code and work on the stack alone. The range
            // tests rely on the comparison and the arithmetic codes each being consecutive.
            if (op >= Bytecode::kEqual && op <= Bytecode::kGreaterEqual)
                Compare(op);
            else if (op >= Bytecode::kAdd && op <= Bytecode::kNeg)
                BinaryOp(op);
            break;
        }
    }
    // The loader checked that every operation's operands fit the code.
    assert(pos == size && "an instruction ends with its last operation");
    // The topmost value is the result. An instruction that leaves nothing, such as a call without
    // results, counts as 0 and so as a false condition.
    const Token result = m_stack.Empty() ? Token::Number(0.0f) : m_stack.Pop();
    // Values left below the result are dropped, so that the next instruction does not take them
    // for its own arguments.
    m_stack.Clear();
    return result;
}

void Scriptable::BinaryOp(engine::s32 op)
{
    // The left operand is on top, pushed last: pushing 2, then 10, then subtracting gives 8.
    const Token a = m_stack.Pop();
    // Only the type changes here: the raw value is taken as the bits of a number, and a text is
    // not parsed.
    if (op == Bytecode::kToNumber) {
        m_stack.Push(Token::NumberBits(a.m_value));
        return;
    }
    const float fa = a.AsFloat();
    const engine::s32 ia = TruncateToInt(fa);
    // The unary operations return before the second pop, which would take a value belonging to an
    // enclosing expression.
    if (op == Bytecode::kNot || op == Bytecode::kNeg) {
        // Logical not works on the truncated number, so not 0.5 is 1.
        PushNumber(op == Bytecode::kNot ? Truth(ia == 0) : -fa);
        return;
    }
    const float fb = m_stack.Pop().AsFloat();
    const engine::s32 ib = TruncateToInt(fb);
    float result = 0.0f;
    switch (op) {
    case Bytecode::kAdd:
        result = fa + fb;
        break;
    case Bytecode::kSub:
        result = fa - fb;
        break;
    case Bytecode::kMul:
        result = fa * fb;
        break;
    case Bytecode::kDiv:
        result = fa / fb;
        break;
    // No remainder by 0; by -1 it is always 0 (and INT_MIN % -1 would trap).
    case Bytecode::kMod:
        // Both operands are truncated first and the sign follows the left one: 7.9 mod 3 is 1, -7
        // mod 3 is -1.
        result = (ib == 0 || ib == -1) ? 0.0f : static_cast<float>(ia % ib);
        break;
    case Bytecode::kAnd:
        // Truncated values count here as well: 0.5 and 1 give 0.
        result = Truth(ia != 0 && ib != 0);
        break;
    case Bytecode::kOr:
        result = Truth(ia != 0 || ib != 0);
        break;
    case Bytecode::kBitAnd:
        result = static_cast<float>(ia & ib);
        break;
    case Bytecode::kBitOr:
        result = static_cast<float>(ia | ib);
        break;
    case Bytecode::kBitXor:
        result = static_cast<float>(ia ^ ib);
        break;
    default:
        break;
    }
    PushNumber(result);
}

// As in BinaryOp, the top of the stack is the left side. Texts are compared ignoring case, by the
// sign of strcasecmp against 0, and objects by their raw value.
void Scriptable::Compare(engine::s32 op)
{
    const Token a = m_stack.Pop();
    const Token b = m_stack.Pop();
    bool result = false;
    // This holds for "not equal" too: a number and a text give 0 for it.
    if (a.m_type != b.m_type)
        result = false; // different types never compare
    else if (a.m_type == Token::kNumber)
        result = Relation(op, a.AsFloat(), b.AsFloat());
    else if (a.m_type == Token::kString && a.AsString() && b.AsString())
        result = Relation(op, strcasecmp(a.AsString(), b.AsString()), 0);
    else if (a.m_type == Token::kObject)
        result = Relation(op, a.m_value, b.m_value);
    PushNumber(Truth(result));
}

// Operands: slot or index, argument count, name. A call by name resolves its
// name once and rewrites itself into a call by index for every later run.
int Scriptable::Call(engine::u8* operands, bool byName)
{
    const engine::s32 count = Bytecode::ReadWord(operands + Bytecode::kWordSize);
    const engine::s32 nameLength = Bytecode::ReadWord(operands + 2 * Bytecode::kWordSize);
    const char* name = reinterpret_cast<const char*>(operands + Bytecode::kCallHeaderSize);
    engine::s32 index;
    if (byName) {
        // A leading '_' marks a call on an object taken from the stack and is not part of the
        // registered name.
        index = Automat::FindFunction(name[0] == '_' ? name + 1 : name);
        // A name not found is left as it is, so a later run looks it up again.
        if (index >= 0) {
            Bytecode::WriteWord(operands, index);
            // The operation word lies just before the operands; the index has to go in with it,
            // since the next run reads both.
            Bytecode::WriteWord(operands - Bytecode::kWordSize, Bytecode::kCallByIndex);
        }
    } else {
        index = Bytecode::ReadWord(operands);
    }
    // Called even for an unknown function, so that its arguments still leave the stack.
    HandleFunc(name, count, index);
    // The operand size does not depend on the kind of call, so the rewrite moves nothing in the
    // code.
    return Bytecode::kCallHeaderSize + nameLength;
}

// Collects the arguments from the stack, finds the object to call and brings its results back
// here.
void Scriptable::HandleFunc(const char* name, int n, int index)
{
    if (!name)
        return;
    CallFunc call(name);
    Scriptable* target = this;
    // The count comes from the code; limiting it to the stack's depth keeps the pops below from
    // running past the bottom.
    if (n > m_stack.Top()) {
        Logs::errorf("script: call of %.64s takes more values than the stack holds", name);
        n = m_stack.Top();
    }
    if (name[0] == '_') {
        call.m_function = name + 1;
        // The object lies above the arguments and is included in the count. If it is missing, the
        // arguments are still popped.
        target = n > 0 ? m_stack.Pop().AsObject() : nullptr;
        --n;
        if (!target)
            Logs::errorf("script: call of %.64s on something that is not an object", name);
    }
    while (n > 0) {
        // The value pushed last becomes positional 0: pushing 6, then 3, and calling Rand asks for
        // a number from 3 up to 6.
        const Token token = m_stack.Pop();
        if (const char* argName = token.AsArgName()) {
            // A name lies above its value and the pair counts as two. A name that is the last of
            // the arguments gets an empty token instead of a value from the enclosing expression.
            call.AddNamed(argName, n > 1 ? m_stack.Pop() : Token());
            n -= 2;
        } else {
            call.AddPositional(token);
            --n;
        }
    }
    // Tested only after the arguments are gone, so a call that cannot be made leaves the stack
    // like one without results.
    if (!target || index < 0 || index >= kFunctionMapSize || target->m_functionMap[index] < 0)
        return;
    // The target may have values of its own in use; only what the function pushes above this mark
    // is a result.
    const engine::s32 top = target->m_stack.Top();
    target->FunctionCall(call, target->m_functionMap[index]);
    if (target != this)
        MoveResults(*target, top);
}

// Copies from the mark upwards, which keeps the order of the results, and then restores the
// target's stack to its former height.
void Scriptable::MoveResults(Scriptable& target, engine::s32 top)
{
    for (engine::s32 i = top; i < target.m_stack.Top(); ++i)
        m_stack.Push(target.m_stack.At(i));
    target.m_stack.Truncate(top);
}

// ---------------------------------------------------------------------------
// Built-ins

void Scriptable::script_dummy_fn(const CallFunc&) { }

// Starts an automat on top of the running one, or, with a second positional argument other than
// the number 0, asks for a replacement that Update carries out later.
void Scriptable::script_RunAutomat(const CallFunc& call)
{
    const engine::s32 id = AutomatIdFromName(call.GetString("file", 0, ""));
    Token replace;
    if (call.GetToken(1, replace) && !(replace.m_type == Token::kNumber && replace.AsFloat() == 0.0f)) {
        // An unknown name leaves an earlier request standing; otherwise the last request wins.
        if (id != -1)
            m_pendingAutomat = id;
        return;
    }
    StartAutomat(id, false);
    // Stacking an automat cancels a replacement asked for earlier in the same update.
    m_pendingAutomat = -1;
}

// Discards its arguments, which HandleFunc has popped already.
void Scriptable::script_Print(const CallFunc&) { }

void Scriptable::script_GetThis(const CallFunc&)
{
    PushPtr(this);
}

// The automat that the state questions narrow their answer to: positional 2;
// any automat when it is missing or the empty text.
engine::s32 Scriptable::AutomatFilter(const CallFunc& call)
{
    const char* automat = call.GetString(2);
    return automat && *automat ? AutomatIdFromName(automat) : StateChangeLog::kAnyAutomat;
}

// Answers from the log of the object asked about, not of the caller. A missing object or state
// name gives 0, so a result is always pushed.
void Scriptable::script_HasEnteredState(const CallFunc& call)
{
    Scriptable* who = call.GetPtr(0, "who", nullptr);
    const char* state = call.GetString(1, "state", nullptr);
    PushNumber(Truth(who && state && who->m_stateChanges.HasEntered(state, AutomatFilter(call))));
}

void Scriptable::script_HasLeftState(const CallFunc& call)
{
    Scriptable* who = call.GetPtr(0);
    const char* state = call.GetString(1);
    PushNumber(Truth(who && state && who->m_stateChanges.HasLeft(state, AutomatFilter(call))));
}

void Scriptable::script_Set(const CallFunc& call)
{
    if (call.m_numArgs >= 2)
        m_variables.Set(call.m_args[0], call.m_args[1]);
}

// Without an argument it frees one named variable, so repeated calls empty the named ones step by
// step.
void Scriptable::script_Unset(const CallFunc& call)
{
    if (call.m_numArgs >= 1)
        m_variables.Unset(call.m_args[0]);
    else
        m_variables.UnsetFirstNamed();
}

// Pushes nothing when the variable is not found; a lone Get then yields 0 from Execute, and
// m_lastGetFound tells this from a stored 0.
void Scriptable::script_Get(const CallFunc& call)
{
    m_lastGetFound = 0;
    const Token* value = call.m_numArgs >= 1 ? m_variables.Find(call.m_args[0]) : nullptr;
    if (!value)
        return;
    m_stack.Push(*value);
    m_lastGetFound = 1;
}

// Changes only a variable that exists and holds a number; none is created.
void Scriptable::AddToVariable(const CallFunc& call, float sign)
{
    Token* value = call.m_numArgs >= 1 ? m_variables.Find(call.m_args[0]) : nullptr;
    if (!value || value->m_type != Token::kNumber)
        return;
    Token amount;
    const bool given = call.GetToken(1, amount) && amount.m_type == Token::kNumber;
    // The amount is cut to an integer but the variable keeps its fraction: 1.5 increased by 2.7
    // gives 3.5. An amount of another type counts as 1.
    const float step = given ? static_cast<float>(TruncateToInt(amount.AsFloat())) : 1.0f;
    *value = Token::Number(value->AsFloat() + sign * step);
}

void Scriptable::script_Inc(const CallFunc& call)
{
    AddToVariable(call, 1.0f);
}

void Scriptable::script_Dec(const CallFunc& call)
{
    AddToVariable(call, -1.0f);
}

// Takes the slot, the format and then the values to insert, all by position.
void Scriptable::script_SetStr(const CallFunc& call)
{
    static const int kFirstValue = 2;
    const engine::s32 slot = TruncateToInt(call.GetNumber(0));
    if (!IsTextSlot(slot))
        return;
    // Values of other types are not supplied: later ones move up.
    Token values[CallFunc::kMaxArgs];
    int count = 0;
    for (int i = kFirstValue; i < call.m_numArgs; ++i) {
        const Token& value = call.m_args[i];
        if (value.m_type == Token::kNumber || value.m_type == Token::kString || value.m_type == Token::kObject)
            values[count++] = value;
    }
    // Formatted aside: the format or a value may be this very slot's text.
    char text[kStringSize];
    ScriptFormatter::Format(text, sizeof text, call.GetString(1), values, count);
    std::memcpy(m_strings[slot], text, sizeof text);
}

void Scriptable::script_GetStr(const CallFunc& call)
{
    const engine::s32 slot = TruncateToInt(call.GetNumber(0));
    if (IsTextSlot(slot))
        PushString(m_strings[slot]);
}

// A missing index selects timer 0. For an index out of range the callers do nothing, so TimerGet
// pushes no result.
Scriptable::Timer* Scriptable::TimerArg(const CallFunc& call)
{
    const engine::s32 index = TruncateToInt(call.GetNumber(0, "index", 0.0f));
    return IsTimer(index) ? &m_timers[index] : nullptr;
}

void Scriptable::script_TimerGet(const CallFunc& call)
{
    if (Timer* timer = TimerArg(call))
        PushNumber(timer->m_time);
}

void Scriptable::script_TimerSet(const CallFunc& call)
{
    if (Timer* timer = TimerArg(call))
        timer->m_time = call.GetNumber(1, "time", 0.0f);
}

// Sets the factor Update applies to elapsed milliseconds; without an argument the timer returns to
// normal speed.
void Scriptable::script_TimerSetUpdateRate(const CallFunc& call)
{
    if (Timer* timer = TimerArg(call))
        timer->m_rate = call.GetNumber(1, "speed", 1.0f);
}

// Reads the top automat directly, so unlike IsInState it follows a change within the same update.
void Scriptable::script_GetStateName(const CallFunc&)
{
    Automat* top = TopAutomat();
    PushString(top && top->m_currentState ? top->m_currentState->Name() : "");
}

// Compares with the state last entered as of the latest swap, whichever of the object's automats
// entered it.
void Scriptable::script_IsInState(const CallFunc& call)
{
    Scriptable* who = call.GetPtr(0, "who", nullptr);
    const char* state = call.GetString(1, "state", nullptr);
    PushNumber(Truth(who && state && who->m_lastEnteredName && strcasecmp(who->m_lastEnteredName, state) == 0));
}

void Scriptable::script_Rand(const CallFunc& call)
{
    const engine::s32 min = TruncateToInt(call.GetNumber(0, "min", 0.0f));
    const engine::s32 max = TruncateToInt(call.GetNumber(1, "max", 2147483648.0f));
    // The upper bound is excluded: 3 and 6 give 3, 4 or 5. Large results are rounded when they
    // become a float.
    PushNumber(static_cast<float>(Random::Range(min, max)));
}

// The time is kept once per object: a state entered by any automat on the stack restarts it for
// the others too.
void Scriptable::script_GetStateTime(const CallFunc&)
{
    PushNumber(static_cast<float>(m_stateTime));
}
