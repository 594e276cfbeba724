#pragma once
// A game state. Every operation receives the state machine that holds it, so
// a state can switch to the next one from inside its own update; such a state
// is deleted during the switch and must return at once.

class GameMenu;
class StateMachine;

class StateBase
{
public:
    virtual ~StateBase() = default;
    // Entry work, when the state becomes active.
    virtual void ctor(const StateMachine*) { }
    // Exit work, just before the state is deleted.
    virtual void dtor(const StateMachine*) { }
    // Another state is pushed over this one.
    virtual void pause(const StateMachine*) { }
    // This state is on top again.
    virtual void resume(const StateMachine*) { }
    virtual void update(StateMachine*) { }
    virtual void draw(const StateMachine*) { }
    virtual void Draw2D(const StateMachine*) { }
    virtual void sleep(const StateMachine*) { }
    virtual void wakeup(const StateMachine*) { }

    // What the shell reports and scripts wait for: the state's class name,
    // and whether it has finished loading.
    virtual const char* GetName() const { return "StateBase"; }
    virtual bool IsReady() const { return true; }
    // The menu whose movie is on screen, for scripted taps; null for none.
    virtual GameMenu* GetShownMenu() const { return nullptr; }
};
