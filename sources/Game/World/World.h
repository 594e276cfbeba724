#pragma once
// The player's choice for the next level: character, game mode and stance.
// The menus write it before a level loads; the world and the skater read it.

#include <cstdint>

class World
{
public:
    enum GameMode
    {
        MODE_FREE_RIDE = 1,
        MODE_CAREER = 2,
    };

    // The one record, made on first use with character 0, career, regular stance.
    static World& GetInstance();

    virtual ~World() = default;

    int32_t m_characterIndex = 0; // a row of the skater resource table
    int32_t m_gameMode = MODE_CAREER;
    bool m_goofy = false;
};
