#pragma once
// Fixture and script objects shared by the automat tests.

#include "Game/Scripts/Random.h"
#include "Game/Scripts/Scriptable.h"
#include "Game/automat/AutomatData.h"
#include "Game/automat/Automat.h"
#include "Game/automat/Instruction.h"
#include "packkit/AutomatAssembler.h"
#include "support/InstallAutomat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using packkit::AutomatAssembler;
using packkit::Code;

// A script object with two functions of its own: "Echo" pushes its
// positional arguments back in order; "Note" keeps the pack it was given.
// "Replace" starts the automat of the id it is given in place of the running
// ones, as the game's objects do from their own script functions. It records
// the states it enters.
class TestObject : public Scriptable
{
public:
    TestObject() { m_firstTestFunction = RegisterScriptFunctions(*this, s_functions); }

    void FunctionCall(const CallFunc& call, int local) override
    {
        if (!DispatchScriptFunction(*this, s_functions, m_firstTestFunction, call, local))
            Scriptable::FunctionCall(call, local);
    }

    void UpdateState(AutomatState* state, UpdateMode mode) override
    {
        if (mode == kEnter)
            m_entered.emplace_back(state->Name());
    }

    std::vector<std::string> m_entered;
    CallFunc m_noted;
    int m_notes = 0;

private:
    void script_dummy_fn(const CallFunc&) { }
    void script_Echo(const CallFunc& call)
    {
        for (int i = 0; i < call.m_numArgs; ++i)
            Push(call.m_args[i]);
    }
    void script_Note(const CallFunc& call)
    {
        m_noted = call;
        ++m_notes;
    }
    void script_Replace(const CallFunc& call) { LoadAutomat(static_cast<engine::s32>(call.GetNumber(0)), true); }
    void Push(const Token& token)
    {
        if (token.m_type == Token::kObject)
            PushPtr(token.AsObject());
        else if (token.m_type == Token::kString)
            PushString(token.AsString());
        else
            PushNumber(token.AsFloat());
    }

    static inline const ScriptFunctionEntry<TestObject> s_functions[] = {
        { "TestObjectdummy_fn", &TestObject::script_dummy_fn },
        { "Echo", &TestObject::script_Echo },
        { "Note", &TestObject::script_Note },
        { "Replace", &TestObject::script_Replace },
    };
    int m_firstTestFunction;
};

class ScriptTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        Automat::DestroyMgr();
        Random::s_seed = 0;
    }

    // Installs `automat` under a fresh resource id and returns the id.
    engine::s32 Install(const AutomatAssembler& automat)
    {
        const engine::s32 id = m_nextId++;
        EXPECT_NE(nullptr, testsupport::InstallAutomat(id, automat));
        return id;
    }

    // The instruction that `code` compiles to, kept in the automat cache.
    Instruction& Compile(const Code& code)
    {
        AutomatAssembler automat;
        const int state = automat.State("entry");
        automat.Transition(state, state, code);
        Automat probe;
        probe.Load(Install(automat));
        return probe.m_data->m_states[0].m_transitions[0].m_condition;
    }

    engine::s32 m_nextId = 1000;
};
