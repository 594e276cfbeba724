#pragma once
// The player's trophy progress: every counter starts clear. The counters and
// the unlocking rules come with the game's menus.

class Trophy
{
public:
    virtual ~Trophy() = default;
};
