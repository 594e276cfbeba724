#pragma once
// The game-state stack: owns its states and forwards the frame to the top one.
// The game only ever replaces the whole stack, so one state is active at a
// time; pushing and popping keep the stack's general behaviour.
//
// The stack owns each state once: a state already on it is refused when
// pushed or switched to (logged), since it would be deleted twice.

#include "Core/IDrawable.h"
#include "Core/ISleepable.h"
#include "Core/IUpdatable.h"

#include <functional>
#include <vector>

class StateBase;

class StateMachine : public IUpdatable, public IDrawable, public ISleepable
{
public:
    StateMachine() = default;
    ~StateMachine() override;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    void update(double dt) override;
    void draw() const override;
    void Draw2D() const override;
    int getDrawingLayer() const override { return -1; }
    // Every state, from the top down.
    void sleep() override;
    // Every state, from the bottom up.
    void wakeup() override;

    // Pauses the current top, then enters `state` (owned from now on).
    void _pushState(StateBase* state);
    // Ends and deletes every state, then enters `state`.
    void _switchState(StateBase* state);
    // Ends and deletes the top, then resumes the state below it.
    void popState();

    // Told of each state that any machine enters, before its entry work (so
    // before it can switch on): the shell reports the states through it.
    // An empty function for none.
    using EntryObserver = std::function<void(const StateBase& state)>;
    static void SetEntryObserver(EntryObserver observer) { s_entryObserver = std::move(observer); }

    bool isEmpty() const { return m_states.empty(); }
    StateBase* getTop() const { return m_states.empty() ? nullptr : m_states.back(); }

private:
    // Ends, deletes and removes the top state.
    void removeTop();
    // True, logged, when `state` is on the stack already.
    bool refusesOwned(const StateBase* state) const;

    std::vector<StateBase*> m_states;
    static EntryObserver s_entryObserver;
};
