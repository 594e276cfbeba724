#pragma once
// The world's character set for a scope, for the tests of what a character
// owns: the character found is put back at the scope's end, so that the next
// test in the process reads the one its own fixture set.

#include "Game/World/World.h"

namespace testsupport {

class WorldCharacter
{
public:
    explicit WorldCharacter(int character) : m_found(World::GetInstance().m_characterIndex)
    {
        World::GetInstance().m_characterIndex = character;
    }
    ~WorldCharacter() { World::GetInstance().m_characterIndex = m_found; }
    WorldCharacter(const WorldCharacter&) = delete;
    WorldCharacter& operator=(const WorldCharacter&) = delete;

private:
    int m_found;
};

} // namespace testsupport
