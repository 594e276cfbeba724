#pragma once
// Something told when the game goes to sleep and wakes up again.

class ISleepable
{
public:
    virtual ~ISleepable() = default;
    virtual void sleep() = 0;
    virtual void wakeup() = 0;
};
