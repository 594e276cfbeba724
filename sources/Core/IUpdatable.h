#pragma once
// Something the application steps once per frame that has a fixed step due.

class IUpdatable
{
public:
    virtual ~IUpdatable() = default;
    // dt is the fixed step in milliseconds.
    virtual void update(double dt) = 0;
};
