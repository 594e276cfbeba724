#pragma once
// An object that takes raw touches of the touch screen: the one touch it
// follows, its release, and whether it holds one now.

class ITouchable
{
public:
    virtual ~ITouchable() = default;

    virtual void processTouch(long id) = 0;
    virtual void processTouchRelease() = 0;
    virtual bool isUsed() const = 0;
};
